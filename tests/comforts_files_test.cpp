// The player's own files: where they live, the preferences file and the
// record of lines read, each read back as written and each turned back to
// defaults when damaged; writes replace the whole file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/preferences.h"
#include "core/user_files.h"
#include "scenario/read_lines.h"
#include "scenario/script_store.h"
#include "support/game_folder.h"

namespace {

TEST(PlayerFiles, FolderFollowsXdgConfigHomeThenHome) {
  const struct {
    const char* xdg;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/x/config", "/home/p", "/x/config/hollowmere"},
      {nullptr, "/home/p", "/home/p/.config/hollowmere"},
      {"", "/home/p", "/home/p/.config/hollowmere"},
      {"relative/dir", "/home/p", "/home/p/.config/hollowmere"},  // not absolute: ignored
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(PlayerConfigFolder(c.xdg, c.home), c.folder);
  }
  // A story with its own id keeps its own folder beside Hollowmere's.
  EXPECT_EQ(PlayerConfigFolder("/x/config", "/home/p", "org.example.Snow"),
            "/x/config/org.example.Snow");
  EXPECT_EQ(PlayerConfigFolder(nullptr, "/home/p", "org.example.Snow"),
            "/home/p/.config/org.example.Snow");
}

// Screenshots go to the pictures folder user-dirs.dirs names, else ~/Pictures.
TEST(PlayerFiles, PicturesFolderFollowsUserDirsThenHome) {
  const struct {
    const char* userDirs;
    const char* home;
    const char* folder;
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p",
       "/home/p/Bilder/Hollowmere"},
      {"XDG_PICTURES_DIR=\"/srv/pics\"\n", "/home/p", "/srv/pics/Hollowmere"},
      {"# XDG_PICTURES_DIR=\"/not/this\"\n", "/home/p", "/home/p/Pictures/Hollowmere"},
      {"XDG_PICTURES_DIR=\"relative\"\n", "/home/p", "/home/p/Pictures/Hollowmere"},
      {"XDG_PICTURES_DIR=\"$HOME/unterminated", "/home/p", "/home/p/Pictures/Hollowmere"},
      {nullptr, "/home/p", "/home/p/Pictures/Hollowmere"},
      {nullptr, nullptr, ""},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.userDirs ? c.userDirs : "(none)") + " " +
                 (c.home ? c.home : "(unset)"));
    EXPECT_EQ(PlayerPicturesFolder(c.userDirs, c.home), c.folder);
  }
  // An author's story keeps its screenshots apart from the engine's own story's.
  EXPECT_EQ(PlayerPicturesFolder(nullptr, "/home/p", "org.example.Frostbell"),
            "/home/p/Pictures/org.example.Frostbell");
}

TEST(PlayerFiles, WritesReplaceTheFileAndCreateTheFolder) {
  GameFolder folder;
  SetPlayerFolder(folder.path() + "/deep/er/hollowmere");
  ASSERT_TRUE(WriteUserFile("preferences", "first version, longer than the second\n"));
  ASSERT_TRUE(WriteUserFile("preferences", "second\n"));
  std::string text;
  ASSERT_TRUE(ReadUserFile("preferences", &text, 4096));
  EXPECT_EQ(text, "second\n");
  EXPECT_FALSE(folder.Exists("deep/er/hollowmere/preferences.tmp"));
  EXPECT_TRUE(ReadUserFile("preferences", &text, 3));  // bounded read
  EXPECT_EQ(text, "sec");
  // No folder: nothing is read or written.
  SetPlayerFolder("");
  EXPECT_FALSE(WriteUserFile("preferences", "x"));
  EXPECT_FALSE(ReadUserFile("preferences", &text, 4096));
}

// A pipe under the file's name is refused at once (reading it would wait for
// a writer without end), and a link planted at the temporary name is replaced,
// never written through.
TEST(PlayerFiles, PipesAreRefusedAndLinksAreNeverWrittenThrough) {
  GameFolder folder;
  SetPlayerFolder(folder.path());
  ASSERT_EQ(mkfifo((folder.path() + "/preferences").c_str(), 0644), 0);
  std::string text = "left over";
  EXPECT_FALSE(ReadUserFile("preferences", &text, 4096));
  EXPECT_EQ(text, "");
  ASSERT_EQ(unlink((folder.path() + "/preferences").c_str()), 0);

  folder.WriteFile("outside", "must stay");
  ASSERT_EQ(
      symlink((folder.path() + "/outside").c_str(), (folder.path() + "/preferences.tmp").c_str()),
      0);
  ASSERT_TRUE(WriteUserFile("preferences", "new\n"));
  ASSERT_TRUE(ReadUserFile("preferences", &text, 4096));
  EXPECT_EQ(text, "new\n");
  ASSERT_TRUE(ReadUserFile("outside", &text, 4096));
  EXPECT_EQ(text, "must stay");
  SetPlayerFolder("");
}

TEST(Preferences, FileRoundTripsEveryValue) {
  Preferences p;
  p.musicVolume = 0;
  p.effectVolume = 55;
  p.voiceVolume = 100;
  p.textSpeed = TextSpeedInstant;
  p.autoDelay = 150;
  p.skipMode = SkipReadText;
  p.skipSpeed = SkipSpeedFast;
  p.windowOpacity = 25;
  p.fullScreen = 1;
  p.selfVoicing = 1;
  p.textSize = TextSizeLargest;
  p.highContrast = 1;
  p.reducedMotion = 1;
  Preferences back;
  ASSERT_TRUE(ParsePreferences(FormatPreferences(p), &back));
  EXPECT_EQ(FormatPreferences(back), FormatPreferences(p));
  EXPECT_EQ(back.effectVolume, 55);
  EXPECT_EQ(back.textSpeed, TextSpeedInstant);
  EXPECT_EQ(back.autoDelay, 150);
  EXPECT_EQ(back.skipMode, SkipReadText);
  EXPECT_EQ(back.skipSpeed, SkipSpeedFast);
  EXPECT_EQ(back.windowOpacity, 25);
  EXPECT_EQ(back.fullScreen, 1);
  EXPECT_EQ(back.selfVoicing, 1);
  EXPECT_EQ(back.textSize, TextSizeLargest);
  EXPECT_EQ(back.highContrast, 1);
  EXPECT_EQ(back.reducedMotion, 1);
}

TEST(Preferences, DamagedFilesMeanDefaults) {
  const std::string defaults = FormatPreferences(Preferences{});
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"", false},
      {"# only a comment\n", false},
      {"music-volume 101\n", false},
      {"music-volume -1\n", false},
      {"music-volume fifty\n", false},
      {"music-volume\n", false},
      {"auto-delay 60\n", false},  // not one of the choices
      {"text-speed warp\n", false},
      {"skip-speed warp\n", false},
      {"window-opacity 30\n", false},  // not one of the steps
      {"window-opacity 101\n", false},
      {"skip-speed fast\nwindow-opacity 0\n", true},
      {"text-size huge\n", false},
      {"self-voicing yes\n", false},
      {"colour blue\n", false},                   // nothing this version reads
      {"music-volume 40\nColour blue\n", false},  // no key as the file writes them
      {"music-volume 40\ncolour\n", false},
      {"music-volume 50\n\x01\x02garbage", false},
      {"music-volume 50\r\nskip read\r\n", true},  // CR LF line ends
      {"voice-volume 20\n", true},                 // the rest stays default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Preferences p;
    p.musicVolume = 7;  // overwritten either way
    EXPECT_EQ(ParsePreferences(c.text, &p), c.ok);
    if (!c.ok) {
      EXPECT_EQ(FormatPreferences(p), defaults);
    }
  }
  // A file of endless lines is refused, not read for ever.
  std::string endless;
  for (int i = 0; i < 1000; ++i) endless += "music-volume 50\n";
  Preferences p;
  EXPECT_FALSE(ParsePreferences(endless, &p));
}

// A file an earlier version wrote (without the later keys) loads with the
// later preferences at their defaults; one a later version wrote loads with
// the keys this version does not know skipped.
TEST(Preferences, EarlierAndLaterFilesLoad) {
  const std::string earlier =
      "# Hollowmere preferences\nmusic-volume 40\neffect-volume 100\nvoice-volume 100\n"
      "text-speed fast\nauto-delay 150\nskip read\ntext-size large\nfull-screen off\n"
      "self-voicing off\nhigh-contrast on\nreduced-motion off\nlanguage system\n";
  const std::string later =
      "# Hollowmere preferences\nmusic-volume 40\nrollback-side left\nwindow-opacity 50\n"
      "skip-speed fast\nvoice-sync 3\nauto-delay 150\n";
  Preferences p;
  ASSERT_TRUE(ParsePreferences(earlier, &p));
  EXPECT_EQ(p.musicVolume, 40);
  EXPECT_EQ(p.textSpeed, TextSpeedFast);
  EXPECT_EQ(p.skipMode, SkipReadText);
  EXPECT_EQ(p.textSize, TextSizeLarge);
  EXPECT_EQ(p.highContrast, 1);
  EXPECT_EQ(p.skipSpeed, SkipSpeedNormal);
  EXPECT_EQ(p.windowOpacity, 100);
  ASSERT_TRUE(ParsePreferences(later, &p));
  EXPECT_EQ(p.musicVolume, 40);
  EXPECT_EQ(p.windowOpacity, 50);
  EXPECT_EQ(p.skipSpeed, SkipSpeedFast);
  EXPECT_EQ(p.autoDelay, 150);
}

TEST(Preferences, VolumeScaling) {
  EXPECT_EQ(ScaleVolume(255, 100), 255);
  EXPECT_EQ(ScaleVolume(200, 50), 100);
  EXPECT_EQ(ScaleVolume(255, 0), 0);
  EXPECT_EQ(ScaleVolume(255, -5), 0);
}

void LoadLines(const char* name, const std::vector<const char*>& lines) {
  script = ScriptStore{};
  snprintf(script.currentScriptName, sizeof script.currentScriptName, "%s", name);
  for (size_t i = 0; i < lines.size(); ++i) snprintf(script.lines[i], kLineBytes, "%s", lines[i]);
  NoteScriptLoaded();
}

TEST(ReadLineRecord, MarksSurviveTheFileAndAnUnchangedScriptOnly) {
  readLines = ReadLineRecord{};
  LoadLines("text0", {"one", "two", "three"});
  MarkLineRead(0);
  MarkLineRead(2);
  MarkLineRead(999);
  MarkLineRead(1000);  // outside the store: ignored
  LoadLines("text1", {"other"});
  MarkLineRead(0);
  const std::string file = FormatReadLines(readLines);

  ASSERT_TRUE(ParseReadLines(file, &readLines));
  LoadLines("text0", {"one", "two", "three"});
  EXPECT_TRUE(LineRead(0));
  EXPECT_FALSE(LineRead(1));
  EXPECT_TRUE(LineRead(2));
  EXPECT_TRUE(LineRead(999));
  // The same name with other lines is another script: nothing read.
  LoadLines("text0", {"one", "two changed", "three"});
  EXPECT_FALSE(LineRead(0));
  LoadLines("text1", {"other"});
  EXPECT_TRUE(LineRead(0));
}

TEST(ReadLineRecord, DamagedFilesReadAsNothingRead) {
  const std::string bits(2 * kReadBitBytes, 'f');
  const std::string good = "7465787430 0a0b0c0d " + bits + "\n";
  ReadLineRecord r;
  ASSERT_TRUE(ParseReadLines(good, &r));
  EXPECT_STREQ(r.scripts[0].name, "text0");
  EXPECT_EQ(r.scripts[0].fingerprint, 0x0a0b0c0du);
  const std::string bad[] = {
      "7465787430 0a0b0c0d " + bits.substr(1) + "\n",    // short bits
      "7465787430 0a0b0c0g " + bits + "\n",              // not hex
      "74657874 30 0a0b0c0d\n",                          // fields out of place
      "74006574 0a0b0c0d " + bits + "\n",                // a zero byte in the name
      "7465787430746578743074 0a0b0c0d " + bits + "\n",  // name too long
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_FALSE(ParseReadLines(text, &r));
    EXPECT_EQ(r.scripts[0].name[0], 0);
  }
}

TEST(ReadLineRecord, KeepsABoundedNumberOfScriptsDroppingTheOldest) {
  readLines = ReadLineRecord{};
  char name[10];
  for (int i = 0; i < kReadScripts + 5; ++i) {
    snprintf(name, sizeof name, "s%d", i);
    LoadLines(name, {"line"});
    MarkLineRead(0);
  }
  LoadLines("s0", {"line"});  // among the oldest: forgotten
  EXPECT_FALSE(LineRead(0));
  snprintf(name, sizeof name, "s%d", kReadScripts + 4);
  LoadLines(name, {"line"});
  EXPECT_TRUE(LineRead(0));
}

}  // namespace
