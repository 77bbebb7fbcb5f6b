// Reading the script ahead for the pictures its next lines will show: the
// paths found must be the very paths the commands load when they run, read
// in line order, each once, within the lines and the count asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "scenario/look_ahead.h"
#include "scenario/script_store.h"
#include "scenario/sound_cache.h"
#include "scenario_story_fixture.h"
#include "stage/image_cache.h"

namespace {

class LookAheadTest : public StoryTest {
 protected:
  std::vector<std::string> Found(int from, int lines) {
    PicturesAheadList list;
    FindPicturesAhead(from, lines, &list);
    std::vector<std::string> out;
    for (int i = 0; i < list.count; i++) out.push_back(list.paths[i]);
    return out;
  }
  std::vector<std::string> FoundFiles(int from, int lines) {
    FilesAheadList list;
    FindFilesAhead(from, lines, &list);
    std::vector<std::string> out;
    for (int i = 0; i < list.count; i++) out.push_back(list.paths[i]);
    return out;
  }
  static bool SoundHeld(const std::string& path) {
    if (path == sounds.voicePath) return true;
    for (const SoundSlot& slot : sounds.slots)
      if (path == slot.path) return true;
    return false;
  }
};

// Each line is run by the interpreter after it was read ahead: the picture
// the command took into the stage is the one named ahead.
TEST_F(LookAheadTest, NamesWhatTheCommandLoads) {
  struct Case {
    const char* line;
    const char* path;  // "" when the line shows no picture
  };
  const Case cases[] = {
      {"#b,0,room,0", "resource/img/bg/bgroom.png"},
      {"#b,1,hall,30/ a comment after the command", "resource/img/bg/bghall.png"},
      {"#c,girl,1,0,1", "resource/img/chara/chgirl.png"},
      {"#f,smile,0,0", "resource/img/chara2/chsmile.png"},
      {"#E,3,0,flash,1", "resource/img/bg/flash.png"},
      {"#E,5,0,hold,1", "resource/img/bg/hold.png"},
      {"「どうぞ」#c,boy,2,0,1", "resource/img/chara/chboy.png"},
      // A name longer than a field keeps its first 19 bytes, as the interpreter's fields do.
      {"#b,0,abcdefghijklmnopqrstuvwxyz,0", "resource/img/bg/bgabcdefghijklmnopqrs.png"},
      {"#E,4,0,x,1", ""},  // a shake shows no picture
      {"#M,bell.mp3,0", ""},
      {"text with no command", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGameState();
    Lines({c.line, "#w", "end"});
    interp.line = 0;
    const std::vector<std::string> found = Found(0, 1);
    if (c.path[0] == 0) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ASSERT_EQ(found, std::vector<std::string>{c.path});
    EXPECT_FALSE(ImageHeld(c.path));
    FrameWhen([] { return interp.line > 0; }, 200);
    EXPECT_TRUE(ImageHeld(c.path)) << "the command loaded another picture";
  }
}

TEST_F(LookAheadTest, ReadsInLineOrderEachOnceWithinItsBounds) {
  Lines({"#b,0,a,0", "#c,b,1,0,1", "#b,0,a,0", "text", "#f,c,0,0", "#E,3,0,d,1", "#b,0,e,0",
         "#b,0,f,0", "#b,0,g,0", "#b,0,h,0"});
  script.lineCount = 10;
  EXPECT_EQ(Found(0, 5),
            (std::vector<std::string>{"resource/img/bg/bga.png", "resource/img/chara/chb.png",
                                      "resource/img/chara2/chc.png"}));
  EXPECT_EQ(Found(4, 3),
            (std::vector<std::string>{"resource/img/chara2/chc.png", "resource/img/bg/d.png",
                                      "resource/img/bg/bge.png"}));
  // At most kMaxPicturesAhead, the nearest.
  const std::vector<std::string> all = Found(0, kScriptLines);
  ASSERT_EQ(all.size(), static_cast<size_t>(kMaxPicturesAhead));
  EXPECT_EQ(all.back(), "resource/img/bg/bgf.png");
  // Nothing past the script's last line, nor before its first.
  EXPECT_EQ(Found(9, 100), (std::vector<std::string>{"resource/img/bg/bgh.png"}));
  EXPECT_TRUE(Found(10, 100).empty());
  EXPECT_EQ(Found(-5, 1), (std::vector<std::string>{"resource/img/bg/bga.png"}));
}

TEST_F(LookAheadTest, LeavesOutPathsOutsideTheDataFolder) {
  Lines({"#b,0,../../secret,0", "#c,..\\x,1,0,1", "#b,0,ok,0"});
  script.lineCount = 3;
  EXPECT_EQ(Found(0, 3), (std::vector<std::string>{"resource/img/bg/bgok.png"}));
}

// In a UTF-8 story a command after text is found whatever bytes the text
// holds; in Shift-JIS a lead byte and its trail byte are one character.
TEST_F(LookAheadTest, FindsTheCommandAfterTextInEitherEncoding) {
  SetTextEncoding(TextUtf8);
  snprintf(script.lines[0], kLineBytes, "%s", "あ#b,0,utf,0");
  script.lineCount = 1;
  EXPECT_EQ(Found(0, 1), (std::vector<std::string>{"resource/img/bg/bgutf.png"}));
  SetTextEncoding(TextShiftJis);
  Lines({"「あ」#b,0,sjis,0"});
  EXPECT_EQ(Found(0, 1), (std::vector<std::string>{"resource/img/bg/bgsjis.png"}));
}

// The files downloaded ahead: each sound command's file is the one the
// command takes into the sound cache (or the voice) when it runs; a stop, a
// menu lock or a kind out of range names none; pictures as above.
TEST_F(LookAheadTest, NamesTheSoundTheCommandPlays) {
  struct Case {
    const char* line;
    const char* path;  // "" when the line plays no sound
  };
  const Case cases[] = {
      {"#M,bell.mp3,0", "resource/se/SEbell.mp3"},
      {"#M,01.mp3,1/ music", "resource/bgm/BGM01.mp3"},
      {"#M,mio01.mp3,4", "resource/vo/VOmio01.mp3"},
      {"#V,02.mp3,1,60", "resource/bgm/BGM02.mp3"},
      {"#V,bell.mp3,0,50", "resource/se/SEbell.mp3"},
      {"「はい」#M,yes.mp3,4", "resource/vo/VOyes.mp3"},
      {"#b,0,room,0", "resource/img/bg/bgroom.png"},
      {"#M,bell.mp3,2", ""},   // stops an effect
      {"#M,01.mp3,3", ""},     // stops the music
      {"#M,lock.mp3,30", ""},  // locks the menu
      {"#M,../../x.mp3,0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGameState();
    ReleaseAllSounds();
    Lines({c.line, "#w", "end"});
    interp.line = 0;
    const std::vector<std::string> found = FoundFiles(0, 1);
    if (c.path[0] == 0) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ASSERT_EQ(found, std::vector<std::string>{c.path});
    if (c.path[9] == 'i') continue;  // a picture: checked by NamesWhatTheCommandLoads
    EXPECT_FALSE(SoundHeld(c.path));
    FrameWhen([] { return interp.line > 0; }, 200);
    EXPECT_TRUE(SoundHeld(c.path)) << "the command played another file";
  }
}

TEST_F(LookAheadTest, FilesAheadMixPicturesAndSoundsInLineOrderWithinBounds) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; i++) lines.push_back("#M,s" + std::to_string(i) + ".mp3,0");
  lines[1] = "#b,0,a,0";
  lines[2] = "#M,s0.mp3,0";  // named once
  Lines(lines);
  script.lineCount = 20;
  const std::vector<std::string> first = FoundFiles(0, 3);
  EXPECT_EQ(first, (std::vector<std::string>{"resource/se/SEs0.mp3", "resource/img/bg/bga.png"}));
  const std::vector<std::string> all = FoundFiles(0, kScriptLines);
  ASSERT_EQ(all.size(), static_cast<size_t>(kMaxFilesAhead));
  EXPECT_EQ(all.back(), "resource/se/SEs12.mp3");
  EXPECT_EQ(FoundFiles(19, 100), (std::vector<std::string>{"resource/se/SEs19.mp3"}));
  EXPECT_TRUE(FoundFiles(20, 100).empty());
}

}  // namespace
