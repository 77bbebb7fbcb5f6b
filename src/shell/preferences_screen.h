// The preferences screen: F2 (or a controller's Start) on the title and
// wherever the system menu may open; Escape, the right button or F2 close it.
// Each change takes effect at once and is written to the preferences file.
// The rows stand on pages of kRowsPerPage: the sound and the text first, then
// what helps a player see and hear, with the text window's opacity, the
// skip's speed and what the wheel does, then the language; the cursor passes
// from page to page, and the page shown is the cursor's.
#pragma once

enum PreferenceRow {
  RowMusic = 0,
  RowEffects,
  RowVoice,
  RowTextSpeed,
  RowAutoDelay,
  RowSkip,
  RowFullScreen,  // the first page's last row: its names are the story's picture
  RowSelfVoicing,
  RowTextSize,
  RowHighContrast,
  RowReducedMotion,
  RowWindowOpacity,
  RowSkipSpeed,
  RowWheelUp,
  RowLanguage,  // the languages the story can be shown in
  PreferenceRowCount
};
constexpr int kRowsPerPage = 7;
constexpr int kLanguageChoices = 4;  // as many as the row has room for
constexpr int kLanguageTagBytes = 16;
constexpr int kPreferencePages = (PreferenceRowCount + kRowsPerPage - 1) / kRowsPerPage;

// Opened by RunPreferencesScreen on F2; the pictures live while it is open.
struct PreferencesScreen {
  int open = 0;
  int row = 0;
  int overStory = 0;  // opened at a click wait: the script is held meanwhile
  int baseImage = 0, bannerImage = 0, labelsImage = 0, trackImage = 0, knobImage = 0;
  int saveFailed = 0;  // the last change could not be written: the screen says so
  // The languages the story can be shown in, read as the screen opens.
  char languages[kLanguageChoices][kLanguageTagBytes] = {};
  int languageCount = 0;
  int voicedPage = -1;  // the page self-voicing last named (-1: none yet)
};
extern PreferencesScreen prefsScreen;

// One frame: opens the screen on F2 where it may open, and while it is open
// runs its keys and mouse and draws it over the scene.
void RunPreferencesScreen();
void OpenPreferencesScreen();
void ClosePreferencesScreen();
// Changes one row's value by `step` choices (volumes by 10 %).
void ChangePreference(int row, int step);
