// Putting the story at a place, as a new game, a load and a dev reload do:
// the line's bounds, the page's rows rebuilt only from the script's own
// lines, and a script that cannot be loaded changing nothing.
#include "scenario/story_place.h"
#include "scenario_story_fixture.h"

namespace {

class StoryPlaceTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    game_.folder.WriteScript("four", {"いち", "に", "さん", "よん"});
  }
  ScopedGameFolder game_;
};

TEST_F(StoryPlaceTest, TheLineIsBoundedByTheStoreOrWithinTheScript) {
  struct Case {
    int line;
    bool withinScript;
    int placed;
  };
  const Case cases[] = {
      {2, false, 2},
      {-7, false, 0},
      {4, false, 4},  // just past the last line: where a save at the final click wait stands
      {50000, false, kScriptLines},
      {9, true, 3},
      {-1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    StoryPlace place;
    place.scriptName = "four";
    place.line = c.line;
    place.withinScript = c.withinScript;
    const PlacedStory placed = PutStoryAt(place);
    EXPECT_TRUE(placed.placed);
    EXPECT_EQ(placed.line, c.placed);
    EXPECT_EQ(interp.line, c.placed);
  }
}

TEST_F(StoryPlaceTest, RowsAreRebuiltOnlyFromTheScriptsOwnLines) {
  LoadScript("four");
  Lines({"まえのスクリプト"}, 7);  // past the script's end: an earlier script's leftover
  int sources[kPageRows];
  for (int& s : sources) s = -1;
  sources[0] = 0;
  sources[1] = -5;
  sources[2] = 2;
  sources[5] = 7;
  StoryPlace place;
  place.line = 3;
  place.page = PlacePage::FromSources;
  place.rowSources = sources;
  const PlacedStory placed = PutStoryAt(place);
  EXPECT_EQ(Row(0), "いち");
  EXPECT_EQ(page.rowSource[1], -1);
  EXPECT_EQ(Row(2), "さん");
  EXPECT_EQ(page.rowSource[5], -1);
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(placed.lastRow, 2);
  EXPECT_EQ(page.currentRow, 2);  // text goes on below the last rebuilt row
  EXPECT_EQ(page.newlinePending, 1);
}

TEST_F(StoryPlaceTest, AScriptThatCannotBeLoadedChangesNothing) {
  LoadScript("four");
  interp.line = 2;
  interp.timedWait = 30;
  snprintf(page.rows[0], sizeof page.rows[0], "%s", Sjis("いまのページ").c_str());
  StoryPlace place;
  place.scriptName = "gone";
  const PlacedStory placed = PutStoryAt(place);
  EXPECT_FALSE(placed.placed);
  EXPECT_STREQ(script.currentScriptName, "four");
  EXPECT_EQ(interp.line, 2);
  EXPECT_EQ(interp.timedWait, 30);
  EXPECT_EQ(Row(0), "いまのページ");
}

}  // namespace
