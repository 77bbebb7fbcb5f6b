// Characters frame by frame: showing and removing, fades, slides, moves with
// their transfers between slots, hops, overlays and their cross-fades, and a
// click finishing everything at once.
#include <string>

#include "stage_fixture.h"

namespace stage_test {
namespace {

// Fixture for the character layer; Body draws from chara and Face from chara2, and the tests
// expect home positions of x 20, 270 and 520 for slots 0 to 2, all at y 40.
class CharacterTest : public StageTest {
 protected:
  // Update before draw, so the lines of frame k show the state after that frame's step.
  void Frame(int k) {
    SetTraceFrame(k);
    UpdateCharacters();
    DrawCharacters();
  }
  // Runs frames from `first` until the motion count drops to 0; the frame it
  // did, or 0.
  int FramesUntilReleased(int first, int limit) {
    for (int k = first; k <= limit; k++) {
      Frame(k);
      if (Motion() == 0) return k;
    }
    return 0;
  }
  // Counts the characters still in motion: two simultaneous moves make it 2, and each finished
  // motion lowers it by one.
  int& Motion() { return interp.waitFlags[WaitFlagMotion]; }
  static std::string Body(const char* name, int x, int y, int alpha) {
    return std::string("DrawImage resource/img/chara/ch") + name + ".png " + std::to_string(x) +
           " " + std::to_string(y) + " t=1 blend=alpha:" + std::to_string(alpha);
  }
  static std::string Face(const char* name, int x, int y, int alpha) {
    return std::string("DrawImage resource/img/chara2/ch") + name + ".png " + std::to_string(x) +
           " " + std::to_string(y) + " t=1 blend=alpha:" + std::to_string(alpha);
  }
  using Lines_ = std::vector<std::string>;
};

// Mode 0 shows a character at once without a hold. An empty name with mode 5 removes it and
// releases the handle immediately, still traced as frame 1, so the next frame draws nothing.
TEST_F(CharacterTest, ShowDrawsAtHomeFromTheNextFrameAndRemoveHidesAtOnce) {
  const struct { int slot, x; } cases[] = {{0, 20}, {1, 270}, {2, 520}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    trace.clear();
    SetCharacter("A", c.slot, 0, 0);
    EXPECT_EQ(Motion(), 0);
    Frame(1);
    EXPECT_EQ(Lines(1, "Draw"), Lines_{Body("A", c.x, 40, 255)});
    SetCharacter("", c.slot, 5, 0);
    EXPECT_EQ(Lines(1, "DeleteHandle"), Lines_{"DeleteHandle resource/img/chara/chA.png"});
    Frame(2);
    EXPECT_TRUE(Lines(2, "Draw").empty());
  }
}

// A fade-in adds 8 alpha per frame, reaching 248 in frame 31; frame 32 ends at 255, releases the
// hold and returns the slot to CharIdle.
TEST_F(CharacterTest, FadeInHolds32FramesAndAClickFinishesIt) {
  SetCharacter("A", 1, 1, 0);
  EXPECT_EQ(Motion(), 1);
  for (int k = 1; k <= 31; k++) {
    Frame(k);
    ASSERT_EQ(Lines(k, "Draw"), Lines_{Body("A", 270, 40, 8 * k)}) << k;
    ASSERT_EQ(Motion(), 1);
  }
  Frame(32);
  EXPECT_EQ(Motion(), 0);
  EXPECT_EQ(characters.slots[1].state, CharIdle);
  EXPECT_EQ(Lines(32, "Draw"), Lines_{Body("A", 270, 40, 255)});

  // Clicked in the middle: fully opaque in the next frame, the script goes on.
  characters = Characters{};
  SetCharacter("A", 1, 1, 0);
  for (int k = 101; k <= 110; k++) Frame(k);
  interp.finishPage = 1;
  Frame(111);
  EXPECT_EQ(Lines(111, "Draw"), Lines_{Body("A", 270, 40, 255)});
  EXPECT_EQ(Motion(), 0);
  EXPECT_EQ(characters.slots[1].state, CharIdle);
}

// Mode 6 fades body and overlay together by 8 per frame; frame 32 hides both and releases both
// cache rows.
TEST_F(CharacterTest, FadeOutHidesAndReleasesBothPictures) {
  SetCharacter("A", 2, 0, 0);
  SetOverlay("E1", 2, 0);
  SetCharacter("", 2, 6, 0);
  EXPECT_EQ(Motion(), 1);
  for (int k = 1; k <= 31; k++) {
    Frame(k);
    ASSERT_EQ(Lines(k, "Draw"),
              (Lines_{Body("A", 520, 40, 255 - 8 * k), Face("E1", 520, 40, 255 - 8 * k)}));
  }
  Frame(32);
  EXPECT_TRUE(Lines(32, "Draw").empty());
  EXPECT_EQ(Lines(32, "DeleteHandle").size(), 2u);
  EXPECT_EQ(TakenRows(), 0);
  EXPECT_EQ(Motion(), 0);
}

// A slide-in starts 260 px from home, left of it for slot 0 and right of it for slots 1 and 2, and
// moves 5 px per frame; after 51 frames it is 5 px short, and frame 52 snaps to home and ends the
// motion.
TEST_F(CharacterTest, SlideInEntersFromTheEdgeIn52Frames) {
  const struct { int slot, startX, homeX; } cases[] = {{0, -240, 20}, {1, 530, 270}, {2, 780, 520}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    characters = Characters{};
    trace.clear();
    SetCharacter("B", c.slot, 2, 0);
    EXPECT_EQ(Motion(), 1);
    const int step = c.startX < c.homeX ? 5 : -5;
    for (int k = 1; k <= 51; k++) {
      Frame(k);
      ASSERT_EQ(Lines(k, "Draw"), Lines_{Body("B", c.startX + step * k, 40, 255)}) << k;
      ASSERT_EQ(Motion(), 1);
    }
    Frame(52);
    EXPECT_EQ(Lines(52, "Draw"), Lines_{Body("B", c.homeX, 40, 255)});
    EXPECT_EQ(Motion(), 0);
    EXPECT_EQ(characters.slots[c.slot].state, CharIdle);
  }
}

// A slide-out moves 5 px per frame, slot 0 leftwards to -545 and the others rightwards to 785: 565
// px in 113 frames, 515 in 103 and 265 in 53. The frame after the last step hides the character
// and releases both pictures.
TEST_F(CharacterTest, SlideOutLeavesTheScreenAndReleasesBothPictures) {
  const struct { int slot, frames, lastX; } cases[] = {{0, 114, -545}, {1, 104, 785}, {2, 54, 785}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    characters = Characters{};
    ForgetCache();
    trace.clear();
    SetCharacter("C", c.slot, 0, 0);
    SetOverlay("E2", c.slot, 0);
    SetCharacter("", c.slot, 7, 0);
    EXPECT_EQ(Motion(), 1);
    EXPECT_EQ(FramesUntilReleased(1, 200), c.frames);
    EXPECT_EQ(Lines(c.frames - 1, "Draw"),
              (Lines_{Body("C", c.lastX, 40, 255), Face("E2", c.lastX, 40, 255)}));
    EXPECT_TRUE(Lines(c.frames, "Draw").empty());
    EXPECT_EQ(Lines(c.frames, "DeleteHandle").size(), 2u);
    EXPECT_EQ(TakenRows(), 0);
    EXPECT_EQ(characters.slots[c.slot].visible, 0);
  }
}

// A position code of distance × 10 + slot picks the character, mode 3 moves right and mode 4 left,
// at 5 px per frame to start ± 250 × distance + 20; right by one from slot 0 goes 20 → 290 in 54
// frames, left by one from slot 1 goes 270 → 40 in 46.
TEST_F(CharacterTest, MovesTransferTheCharacterToTheSlotItTravelsTo) {
  const struct {
    const char* what;
    int from, positionCode, mode, frames, to, x;
  } cases[] = {
      {"right by one", 0, 10, 3, 54, 1, 290},
      {"right by two", 0, 20, 3, 104, 2, 540},
      {"right by one from the middle", 1, 11, 3, 54, 2, 540},
      {"left by one", 1, 11, 4, 46, 0, 40},
      {"left by two", 2, 22, 4, 96, 0, 40},
      {"left by one from the right", 2, 12, 4, 46, 1, 290},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    characters = Characters{};
    ForgetCache();
    trace.clear();
    SetCharacter("A", c.from, 0, 0);
    SetOverlay("E1", c.from, 0);
    // The name is empty, and the slot argument carries the position code.
    SetCharacter("", c.positionCode, c.mode, 0);
    EXPECT_EQ(Motion(), 1);
    EXPECT_EQ(FramesUntilReleased(1, 200), c.frames);
    // When the move ends, the record, its picture and its overlay belong to the destination slot,
    // and the source slot is emptied.
    EXPECT_EQ(characters.slots[c.from].visible, 0);
    EXPECT_EQ(characters.slots[c.from].image, 0);
    EXPECT_EQ(characters.overlays[c.from].visible, 0);
    const CharacterRecord& moved = characters.slots[c.to];
    EXPECT_EQ(moved.visible, 1);
    EXPECT_EQ(moved.x, c.x);
    EXPECT_EQ(moved.y, 40);
    EXPECT_EQ(moved.target, -1);
    EXPECT_STREQ(FindImagePath(moved.image), "resource/img/chara/chA.png");
    EXPECT_EQ(characters.overlays[c.to].visible, 1);
    Frame(500);
    EXPECT_EQ(Lines(500, "Draw"), (Lines_{Body("A", c.x, 40, 255), Face("E1", c.x, 40, 255)}));
    // Changing slot releases and reloads no picture.
    EXPECT_EQ(Count("DeleteHandle"), 0) << "the pictures moved with the character";
  }
}

// When distance 0 or a screen edge leaves no slot to reach, the target is -1 from the start and
// the character keeps its slot after the same travel: slot 2 right by one ends at 790, slot 2 left
// by three at 520 - 750 + 20 = -210. The largest code travels 250020 px in 50004 frames, which
// fits a distance of 1000.
TEST_F(CharacterTest, MovesThatNameNoOtherSlotEndInPlace) {
  const struct {
    const char* what;
    int slot, positionCode, mode, frames, x;
  } cases[] = {
      {"right off the right slot", 2, 12, 3, 54, 790},
      {"left off the left slot", 0, 10, 4, 46, -210},
      {"right by none", 1, 1, 3, 4, 290},
      {"left by none", 1, 1, 4, 4, 290},
      {"left by three", 2, 32, 4, 146, -210},
      {"right as far as a number goes", 0, 2147483640, 3, 50004, 250040},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    characters = Characters{};
    SetCharacter("A", c.slot, 0, 0);
    SetCharacter("", c.positionCode, c.mode, 0);
    EXPECT_EQ(characters.slots[c.slot].target, -1);
    // The 60000-frame limit covers the 50004 frames of the largest case.
    EXPECT_EQ(FramesUntilReleased(1, 60000), c.frames);
    EXPECT_EQ(characters.slots[c.slot].visible, 1);
    EXPECT_EQ(characters.slots[c.slot].x, c.x);
    EXPECT_EQ(characters.slots[c.slot].state, CharIdle);
  }
}

// A right move from slot 0 and a left move from slot 1 swap the two characters. The run takes 54
// frames because the longer move, 270 px, decides; a click finishes both moves in one frame with
// the same outcome.
TEST_F(CharacterTest, TwoCharactersMovingIntoEachOthersSlotsSwap) {
  const struct {
    const char* what;
    bool click;
  } cases[] = {{"run to the end", false}, {"clicked at once", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    characters = Characters{};
    interp = Interpreter{};
    SetCharacter("A", 0, 0, 0);
    SetCharacter("B", 1, 0, 0);
    SetCharacter("", 10, 3, 0);  // A right by one
    SetCharacter("", 11, 4, 0);  // B left by one
    EXPECT_EQ(Motion(), 2);
    if (c.click) {
      interp.finishPage = 1;
      Frame(1);
      EXPECT_EQ(Motion(), 0);
    } else {
      EXPECT_EQ(FramesUntilReleased(1, 200), 54);
    }
    EXPECT_STREQ(FindImagePath(characters.slots[0].image), "resource/img/chara/chB.png");
    EXPECT_STREQ(FindImagePath(characters.slots[1].image), "resource/img/chara/chA.png");
    EXPECT_EQ(characters.slots[0].x, 40);
    EXPECT_EQ(characters.slots[1].x, 290);
    for (const CharacterRecord& slot : characters.slots) EXPECT_EQ(slot.target, -1);
    EXPECT_EQ(characters.slots[0].state, CharIdle);
    EXPECT_EQ(characters.slots[1].state, CharIdle);
  }
}

// ResolveMoves runs directly on target patterns with cycles, several slots aiming at one,
// self-targets and out-of-range numbers. Afterwards every target is cleared, at least one
// character is still shown, and the held pictures equal the cache's reference total.
TEST_F(CharacterTest, ResolveMovesEndsForEveryPatternOfTargets) {
  // Targets of slots 0, 1, 2 (-1 none); every slot holds a character.
  const int patterns[][3] = {{1, 2, -1}, {1, 2, 0}, {2, 0, 1}, {1, 0, -1}, {-1, 2, 1},
                             {1, 2, 1},  {2, 2, 0}, {0, 1, 2}, {5, -7, 9}, {1, 1, 1}};
  for (const auto& targets : patterns) {
    SCOPED_TRACE(::testing::Message() << targets[0] << "," << targets[1] << "," << targets[2]);
    ClearCharacters();
    ForgetCache();
    const char* names[] = {"A", "B", "C"};
    for (int s = 0; s < 3; s++) {
      SetCharacter(names[s], s, 0, 1);
      characters.slots[s].target = targets[s];
    }
    ResolveMoves();
    int visible = 0;
    for (const CharacterRecord& slot : characters.slots) {
      EXPECT_EQ(slot.target, -1);
      visible += slot.visible;
    }
    // Every picture is held by a slot or has been given back.
    int held = 0;
    // A positive image counts as one held picture.
    for (const CharacterRecord& slot : characters.slots) held += slot.image > 0 ? 1 : 0;
    int counted = 0;
    for (const ImageCacheEntry& row : imageCache.rows) counted += row.refCount;
    EXPECT_EQ(held, counted);
    EXPECT_GE(visible, 1);
  }
}

// Slot 0 aims at 1 and slot 1 at the empty slot 2, so B lands in slot 2 and A in slot 1, leaving
// slot 0 empty with no picture lost.
TEST_F(CharacterTest, AChainResolvesInOrder) {
  SetCharacter("A", 0, 0, 1);
  SetCharacter("B", 1, 0, 1);
  characters.slots[0].target = 1;
  characters.slots[1].target = 2;
  ResolveMoves();
  EXPECT_EQ(characters.slots[0].visible, 0);
  EXPECT_STREQ(FindImagePath(characters.slots[1].image), "resource/img/chara/chA.png");
  EXPECT_STREQ(FindImagePath(characters.slots[2].image), "resource/img/chara/chB.png");
}

// Mode 100 is a hop: y goes down 3 px per frame for 14 frames, from 40 to 82, then back up over 14
// frames. From frame 28 it stays at 40, with the hop flag and the hold cleared.
TEST_F(CharacterTest, HopDipsAndComesBackIn28Frames) {
  SetCharacter("A", 1, 100, 1);
  std::vector<int> ys;
  for (int k = 1; k <= 30; k++) {
    Frame(k);
    ys.push_back(characters.slots[1].y);
  }
  std::vector<int> expected;
  for (int k = 1; k <= 14; k++) expected.push_back(40 + 3 * k);
  for (int k = 1; k <= 14; k++) expected.push_back(82 - 3 * k);
  expected.push_back(40);
  expected.push_back(40);
  EXPECT_EQ(ys, expected);
  EXPECT_EQ(Lines(14, "Draw"), Lines_{Body("A", 270, 82, 255)});
  EXPECT_EQ(characters.slots[1].hop, 0);
  EXPECT_EQ(Motion(), 0);
}

// With mode 101 the fade-in reaches 255 within 100 frames, yet the slot stays CharFadingIn with
// the hop flag set; only the click makes it idle, drawn at y 40.
TEST_F(CharacterTest, HopDuringAFadeKeepsHoppingUntilAClick) {
  SetCharacter("A", 0, 101, 0);
  for (int k = 1; k <= 100; k++) Frame(k);
  EXPECT_EQ(characters.slots[0].alpha, 255);
  EXPECT_EQ(characters.slots[0].hop, 1);
  EXPECT_EQ(characters.slots[0].state, CharFadingIn);
  interp.finishPage = 1;
  Frame(101);
  EXPECT_EQ(characters.slots[0].state, CharIdle);
  EXPECT_EQ(Lines(101, "Draw"), Lines_{Body("A", 20, 40, 255)});
  interp.finishPage = 0;
  Frame(102);
  EXPECT_EQ(characters.slots[0].y, 40);
}

// Even with the hop, the motion counter ends at 0 after 40 frames and never below it.
TEST_F(CharacterTest, ShowWithHopNeverLeavesTheCountBelowZero) {
  SetCharacter("A", 1, 100, 0);
  for (int k = 1; k <= 40; k++) Frame(k);
  EXPECT_EQ(Motion(), 0);
}

// A thousands digit of 1 or 2 adds a fade-in or fade-out to the mode in the lower digits. With no
// length given, it completes in one frame and clears fadeKind, and the visible count shows whether
// the character ended up shown or hidden.
TEST_F(CharacterTest, FadeDigitWithoutALengthFadesInOneFrame) {
  const struct {
    const char* what;
    int positionCode, mode;
    int visibleAfter;
  } cases[] = {{"show fading in", 1, 1000, 1},
               {"show fading out", 1, 2000, 0},
               {"move right fading out", 11, 2003, 0},
               {"move left fading in", 11, 1004, 1},
               {"remove fading in", 1, 1005, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearCharacters();
    interp = Interpreter{};
    SetCharacter("A", 1, 0, 1);
    SetCharacter("A", c.positionCode, c.mode, 1);
    Frame(1);
    EXPECT_EQ(characters.slots[1].fadeKind, 0);
    int visible = 0;
    for (const CharacterRecord& slot : characters.slots) visible += slot.visible;
    EXPECT_EQ(visible, c.visibleAfter);
  }
}

// Slot 0's fade-in completes in frame 32, and in that same frame slot 2's slide stays at 780 - 155
// = 625; it moves on only in frame 33.
TEST_F(CharacterTest, FadeCompletionStopsTheRestOfThatFrame) {
  SetCharacter("A", 0, 1, 0);
  SetCharacter("B", 2, 2, 1);
  for (int k = 1; k <= 31; k++) Frame(k);
  EXPECT_EQ(characters.slots[2].x, 780 - 5 * 31);
  Frame(32);
  EXPECT_EQ(characters.slots[0].alpha, 255);
  EXPECT_EQ(characters.slots[2].x, 780 - 5 * 31) << "slot 2 is not advanced in that frame";
  Frame(33);
  EXPECT_EQ(characters.slots[2].x, 780 - 5 * 32);
}

// A second overlay cross-fades over the first at 8 alpha per frame. Starting a third mid-fade
// releases the half-faded one at once and restarts from 0, so E3 reads 8 × (k - 1) from frame 2;
// when it completes in frame 33, E1 is released too.
TEST_F(CharacterTest, OverlayCrossFadesKeepOnlyTheLastPicture) {
  SetCharacter("A", 0, 0, 0);
  SetOverlay("E1", 0, 0);
  SetOverlay("E2", 0, 1);
  Frame(1);
  EXPECT_EQ(Lines(1, "Draw"),
            (Lines_{Body("A", 20, 40, 255), Face("E1", 20, 40, 255), Face("E2", 20, 40, 8)}));
  SetOverlay("E3", 0, 1);
  EXPECT_EQ(Lines(1, "DeleteHandle"), Lines_{"DeleteHandle resource/img/chara2/chE2.png"});
  // The second cross-fade starts over: 32 frames from frame 2.
  for (int k = 2; k <= 33; k++) {
    Frame(k);
    if (k < 33) {
      ASSERT_EQ(Lines(k, "chE3"), Lines_{Face("E3", 20, 40, 8 * (k - 1))}) << k;
    }
  }
  EXPECT_EQ(Lines(33, "Draw"), (Lines_{Body("A", 20, 40, 255), Face("E3", 20, 40, 255)}));
  EXPECT_EQ(Lines(33, "DeleteHandle"), Lines_{"DeleteHandle resource/img/chara2/chE1.png"});
  EXPECT_EQ(Row("resource/img/chara2/chE2.png"), nullptr);
  EXPECT_EQ(Row("resource/img/chara2/chE3.png")->refCount, 1);
}

// An overlay with no body is not drawn. Bad slot numbers for overlays and characters change no
// byte of the characters state, take no cache row beyond the first E1 and start no motion.
TEST_F(CharacterTest, OverlayWithoutABodyIsNotDrawnAndBadSlotsDoNothing) {
  SetOverlay("E1", 1, 0);
  Frame(1);
  EXPECT_TRUE(Lines(1, "Draw").empty());
  const Characters before = characters;
  const int badSlots[] = {-1, 3, 12};
  for (int slot : badSlots) SetOverlay("E1", slot, 0);
  SetCharacter("A", 3, 0, 0);
  SetCharacter("A", 19, 0, 0);
  SetCharacter("A", -1, 0, 0);
  EXPECT_EQ(std::memcmp(&before, &characters, sizeof characters), 0);
  EXPECT_EQ(TakenRows(), 1);
  EXPECT_EQ(Motion(), 0);
}

// A shake of -4, 17 moves both body and overlay from 270, 40 to 266, 57.
TEST_F(CharacterTest, ShakeMovesTheCharacters) {
  SetCharacter("A", 1, 0, 0);
  SetOverlay("E1", 1, 0);
  effects.shakeX = -4;
  effects.shakeY = 17;
  Frame(1);
  EXPECT_EQ(Lines(1, "Draw"), (Lines_{Body("A", 266, 57, 255), Face("E1", 266, 57, 255)}));
}

// Clearing releases every row and resets every target to -1; B's unfinished fade-in leaves the
// motion counter at 1.
TEST_F(CharacterTest, ClearReleasesEveryPicture) {
  SetCharacter("A", 0, 0, 0);
  SetCharacter("B", 1, 1, 0);
  SetOverlay("E1", 0, 0);
  SetOverlay("E2", 0, 1);
  ClearCharacters();
  EXPECT_EQ(TakenRows(), 0);
  EXPECT_EQ(Motion(), 1) << "the wait is left alone";
  for (const CharacterRecord& slot : characters.slots) EXPECT_EQ(slot.target, -1);
  Frame(1);
  EXPECT_TRUE(Lines(1, "Draw").empty());
}

// Restored paths are shown in full at home from the next frame, and the slot is marked noWait.
TEST_F(CharacterTest, RestoredPathsShowAtHome) {
  ShowCharacterPath(2, "resource/img/chara/chC.png");
  ShowOverlayPath(2, "resource/img/chara2/chE3.png");
  Frame(1);
  EXPECT_EQ(Lines(1, "Draw"), (Lines_{Body("C", 520, 40, 255), Face("E3", 520, 40, 255)}));
  EXPECT_EQ(characters.slots[2].noWait, 1);
}

}  // namespace
}  // namespace stage_test
