// Ruby and coloured words through the replay program's trace: the reading
// drawn small and centred over its word, appearing with the word as the
// typewriter types it; a coloured span drawn in its colour with the rest of
// the line in white; the row made room for from its first character; and the
// page the same in the backlog, after a return to it and after a quick load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/text_markup.h"
#include "platform/platform.h"
#include "platform/text_measure.h"
#include "support/game_folder.h"

namespace {

// A drawn text of the trace: where, how large, in what colour.
struct Drawn {
  int x = 0, y = 0, size = 0;
  std::string colour, text;
  bool operator<(const Drawn& o) const {
    return std::tie(y, x, size, colour, text) < std::tie(o.y, o.x, o.size, o.colour, o.text);
  }
  bool operator==(const Drawn& o) const {
    return x == o.x && y == o.y && size == o.size && colour == o.colour && text == o.text;
  }
};

// The texts a frame draws at or below `top` (the text window, or the
// backlog's bottom entry).
std::vector<Drawn> TextsDrawn(const ReplayResult& run, int frame, int top) {
  std::vector<Drawn> out;
  for (const std::string& line : run.frame(frame)) {
    const size_t at = line.find("DrawText ");
    if (at == std::string::npos) continue;
    Drawn d;
    char colour[32] = {};
    int used = 0;
    if (sscanf(line.c_str() + at, "DrawText %d %d size=%d color=%31s %n", &d.x, &d.y, &d.size,
               colour, &used) != 4)
      continue;
    d.colour = colour;
    const std::string quoted = line.substr(at + static_cast<size_t>(used));
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
      if (quoted[i] == '\\' && i + 2 < quoted.size()) ++i;
      d.text += quoted[i];
    }
    if (d.y >= top && d.x >= 80 && !d.text.empty()) out.push_back(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

const Drawn* Find(const std::vector<Drawn>& texts, const std::string& text) {
  for (const Drawn& d : texts)
    if (d.text == text) return &d;
  return nullptr;
}

// Widths as the game measures a Shift-JIS story's text with its fonts.
int Width(const std::string& utf8, int size) {
  WorkingFolderScope scope(std::string(HOLLOWMERE_BINARY_DIR) + "/game");
  int w = 0, h = 0;
  EXPECT_TRUE(MeasureText(ToSjis(utf8).c_str(), size, &w, &h));
  return w;
}

class MarkupReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteShippedFonts();
    folder.WriteScript("text0", {"#W,0,0", "ここで{漢字|かんじ}を{color=ff8800|赤く}読む#w", "#e",
                                 "つぎの{頁|ページ}#w"});
    folder.WriteScript("text1", {"#W,0,0"});
  }
  GameFolder folder;
};

constexpr int kTextTop = 440;
const char* const kWhite = "255,255,255";

TEST_F(MarkupReplay, TheReadingAppearsCentredOverItsWordAsTheWordIsTyped) {
  const ReplayResult run = folder.Replay("10 click 500 300\n100 close\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  // The page typed whole: the row stands 8 pixels lower than a row without
  // ruby (476, not 468), the reading 11 px high just above its word.
  const std::vector<Drawn> page = TextsDrawn(run, 90, kTextTop);
  const Drawn* before = Find(page, "ここで");
  const Drawn* word = Find(page, "漢字");
  const Drawn* reading = Find(page, "かんじ");
  const Drawn* red = Find(page, "赤く");
  const Drawn* after = Find(page, "を");
  const Drawn* last = Find(page, "読む");
  ASSERT_TRUE(before && word && reading && red && after && last) << run.trace;
  EXPECT_EQ(before->x, 80);
  for (const Drawn* d : {before, word, red, after, last}) {
    EXPECT_EQ(d->y, 476) << d->text;
    EXPECT_EQ(d->size, 18) << d->text;
  }
  EXPECT_EQ(reading->size, 11);
  EXPECT_EQ(reading->y, 466);
  for (const Drawn* d : {before, word, reading, after, last})
    EXPECT_EQ(d->colour, kWhite) << d->text;
  EXPECT_EQ(red->colour, "255,136,0");

  // The word and its reading share one place as wide as the wider of them,
  // each centred in it; the rest of the row goes on after it.
  const int start = 80 + Width("ここで", 18);
  const int wordWidth = Width("漢字", 18), readingWidth = Width("かんじ", RubyFontSize(18));
  const int unit = std::max(wordWidth, readingWidth);
  EXPECT_EQ(word->x, start + (unit - wordWidth) / 2);
  EXPECT_EQ(reading->x, start + (unit - readingWidth) / 2);
  EXPECT_EQ(after->x, start + unit);
  EXPECT_EQ(red->x, after->x + Width("を", 18));
  EXPECT_EQ(last->x, red->x + Width("赤く", 18));

  // Typing: the row is at 476 from its first character; nothing of the
  // reading is drawn before its word starts; each part of the word and of
  // the reading is drawn where the whole one stands.
  std::vector<std::string> words, readings, reds;
  for (int f = 11; f <= 90; ++f) {
    const std::vector<Drawn> texts = TextsDrawn(run, f, kTextTop);
    bool wordShown = false, readingShown = false;
    for (const Drawn& d : texts) {
      EXPECT_EQ(d.y == 476 || d.y == 466, true) << "frame " << f << ": " << d.text;
      if (d.size == 11) {
        readingShown = true;
        EXPECT_EQ(d.x, reading->x) << "frame " << f;
        if (readings.empty() || readings.back() != d.text) readings.push_back(d.text);
      } else if (d.text.rfind("漢", 0) == 0) {
        wordShown = true;
        EXPECT_EQ(d.x, word->x) << "frame " << f;
        if (words.empty() || words.back() != d.text) words.push_back(d.text);
      } else if (d.colour != kWhite) {
        EXPECT_EQ(d.x, red->x) << "frame " << f;
        if (reds.empty() || reds.back() != d.text) reds.push_back(d.text);
      }
    }
    EXPECT_EQ(readingShown, wordShown) << "frame " << f;
  }
  EXPECT_EQ(words, (std::vector<std::string>{"漢", "漢字"}));
  EXPECT_EQ(readings, (std::vector<std::string>{"かん", "かんじ"}));
  EXPECT_EQ(reds, (std::vector<std::string>{"赤", "赤く"}));
}

TEST_F(MarkupReplay, SelfVoicingSaysTheWordsWithoutTheirMarkupOrReadings) {
  folder.WriteFile("config/preferences", "self-voicing on\n");
  const ReplayResult run =
      folder.Replay("10 click 500 300\n100 close\n", {"--config", folder.path() + "/config"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.grep("Speak \"ここで漢字を赤く読む\"").size(), 1u) << run.trace;
  for (const std::string& line : run.grep("Speak "))
    EXPECT_EQ(line.find_first_of("{|}"), std::string::npos) << line;
  for (const std::string& line : run.grep("Speak "))
    EXPECT_EQ(line.find("かんじ"), std::string::npos) << line;
}

TEST_F(MarkupReplay, ThePageIsTheSameInTheBacklogAfterAReturnAndAfterALoad) {
  // The page waits from about frame 45; F5 saves it; the click passes it;
  // the wheel opens the backlog over the next page; Backspace returns to it.
  const ReplayResult run = folder.Replay(
      "10 click 500 300\n80 press f5\n100 click 400 300\n200 wheel 1\n210 press backspace\n"
      "260 close\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::vector<Drawn> page = TextsDrawn(run, 90, kTextTop);
  ASSERT_EQ(page.size(), 6u) << run.trace;

  // The backlog's newest entry ends at its bottom: its row with the room for
  // ruby above it, each text where the page had it, 52 pixels lower.
  std::vector<Drawn> lowered = page;
  for (Drawn& d : lowered) d.y += 52;
  const std::vector<Drawn> backlog = TextsDrawn(run, 205, 500);
  for (const Drawn& d : lowered)
    EXPECT_NE(std::find(backlog.begin(), backlog.end(), d), backlog.end())
        << d.text << " at " << d.x << "," << d.y << "\n"
        << run.trace;

  // Returned to, the page is drawn as it was.
  EXPECT_EQ(TextsDrawn(run, 250, kTextTop), page) << run.trace;

  // Loaded from the quick save, too.
  const ReplayResult loaded = folder.Replay("20 press f9\n80 close\n");
  ASSERT_EQ(loaded.exitCode, 0) << loaded.stderrText;
  EXPECT_EQ(TextsDrawn(loaded, 70, kTextTop), page) << loaded.trace;
}

// A quick save made while a span at a line's start is half typed: the load
// shows the line once, whole, and goes on with the next line (as a save made
// in the middle of any line does).
TEST_F(MarkupReplay, ASaveMadeWhileASpanTypesLoadsTheLineOnce) {
  folder.WriteScript("text0", {"#W,0,0", "{漢字|かんじ}を読む", "つづき#w", "#e", "おわり#w"});
  const ReplayResult typed = folder.Replay("10 click 500 300\n60 close\n");
  ASSERT_EQ(typed.exitCode, 0) << typed.stderrText;
  std::vector<int> half;
  for (int f = 11; f < 60; ++f) {
    const std::vector<Drawn> texts = TextsDrawn(typed, f, kTextTop);
    if (Find(texts, "漢") != nullptr) half.push_back(f);
  }
  ASSERT_GE(half.size(), 2u) << typed.trace;
  folder.RemoveSaves();
  const ReplayResult saved =
      folder.Replay("10 click 500 300\n" + std::to_string(half[1]) + " press f5\n100 close\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.stderrText;
  ASSERT_TRUE(folder.Exists("savedata/quick.dat"));
  // A loaded page waits for a click, then the story goes on.
  const ReplayResult loaded = folder.Replay("20 press f9\n100 click 400 300\n200 close\n");
  ASSERT_EQ(loaded.exitCode, 0) << loaded.stderrText;
  const std::vector<Drawn> page = TextsDrawn(loaded, 190, kTextTop);
  std::vector<std::string> texts;
  for (const Drawn& d : page) texts.push_back(d.text);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"かんじ", "つづき", "を読む", "漢字"}))
      << loaded.trace;
}

}  // namespace
