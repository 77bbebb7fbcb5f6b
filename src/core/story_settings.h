// The story's settings: the file story.ini in the game folder (beside
// resource/), UTF-8, one "key = value" a line, '#' starting a comment line.
// It declares once for the whole story how its scripts are encoded, which
// language they are written in and which fonts draw them. Without the file
// the story is read as it always was: Shift-JIS scripts in Japanese, drawn
// with the font the game carries.
//
// The game reads the file once at start-up and ignores what it does not
// understand (keeping the default for that key); the story tools read it with
// the same parser and report every note it makes.
#pragma once
#include <string>
#include <vector>

enum StoryEncoding { StoryShiftJis = 0, StoryUtf8 = 1 };

struct StorySettings {
  int encoding = StoryShiftJis;
  // A language tag: two or three lower-case letters, optionally followed by
  // '-' and a region or script ("ja", "en", "pt-BR", "zh-Hant").
  std::string language = "ja";
  // Fonts, as paths inside the game folder ("resource/font/story.ttf"). An
  // empty font is the one the game carries; the fallback draws the characters
  // the story's font lacks, and when empty the game's own fallback does.
  std::string font;
  std::string fallbackFont;
  // The story's identity: its id (reverse-DNS, "org.example.SnowStory"),
  // which names the player's folders for its saves, preferences and lines
  // read, and its desktop entry and packages; the title of its window and
  // menu entry; its version; its author ("Name <mail@example.org>"); and its
  // icon, a PNG inside the game folder. Empty: the game's own (Hollowmere's).
  // The summary (one line saying what the story is) and the licence (an SPDX
  // expression, "CC-BY-4.0") describe it in its desktop entry and packages.
  std::string id;
  std::string title;
  std::string version;
  std::string author;
  std::string icon;
  std::string summary;
  std::string license;
};

// The name of the story's own folders for the player's files: its id
// ("org.example.SnowStory"), "hollowmere" without one.
std::string StoryFolderName(const StorySettings& settings);
extern StorySettings storySettings;

// The file's name, relative to the game folder.
constexpr const char* kStorySettingsFile = "story.ini";
// Larger files are not read at all (a settings file is a few lines).
constexpr size_t kMaxStorySettingsBytes = 16 * 1024;

enum SettingsNoteKind {
  SettingsWarning,  // the game goes on as if the line were not there
  SettingsError,    // a value the game cannot use: it keeps that key's default
};
struct SettingsNote {
  int line = 0;  // from 1; 0 for the whole file
  int kind = SettingsWarning;
  std::string message;
};

// Parses the file's text into *out (which starts from the defaults). Every
// line the parser cannot use is named in *notes (when given), in file order;
// the returned value is false when any note is an error.
bool ParseStorySettings(const std::string& text, StorySettings* out,
                        std::vector<SettingsNote>* notes);

// Reads story.ini from the working folder into storySettings (defaults when
// the file is missing; the notes are printed to standard error).
void LoadStorySettings();
// The settings of the game folder `folder` (defaults when it has no readable
// file), without printing the notes: the game's start-up reads the story's
// identity before it moves into its folder.
StorySettings ReadStorySettingsIn(const std::string& folder);

// Whether a language tag is well formed (see StorySettings::language).
bool IsLanguageTag(const std::string& tag);
// The primary language of a tag: "pt" for "pt-BR".
std::string PrimaryLanguage(const std::string& tag);
