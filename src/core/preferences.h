// The player's preferences: volumes, text speed, auto-advance delay, skip
// mode and full screen. Read once at start-up from the user's folder
// (core/user_files.h) and written whenever the preferences screen changes
// them. The defaults are the game as it plays without preferences, so a
// player who never opens the screen hears and sees exactly that.
#pragma once
#include <string>

enum TextSpeed {
  TextSpeedNormal = 0,
  TextSpeedFast = 1,
  TextSpeedFastest = 2,
  TextSpeedInstant = 3
};
enum SkipMode { SkipAllText = 0, SkipReadText = 1 };
// Fast: while skipping, a line's text shows whole at once (a page every few frames).
enum SkipSpeed { SkipSpeedNormal = 0, SkipSpeedFast = 1 };
// What the mouse wheel turned up does on the story's page: open the backlog,
// or return to the page before (the wheel turned down goes forward again).
enum WheelUp { WheelUpBacklog = 0, WheelUpRollback = 1 };
enum TextSize { TextSizeNormal = 0, TextSizeLarge = 1, TextSizeLargest = 2 };

constexpr int kAutoDelayChoices = 5;
// Auto-advance delays in percent of the standard delay, shortest first.
constexpr int kAutoDelayPercents[kAutoDelayChoices] = {50, 75, 100, 150, 200};
constexpr int kWindowOpacityChoices = 5;
// The text window's opacities in percent; 100 draws its picture as it is.
constexpr int kWindowOpacityPercents[kWindowOpacityChoices] = {0, 25, 50, 75, 100};

struct Preferences {
  int musicVolume = 100;  // percent, 0..100, of the level the game sets
  int effectVolume = 100;
  int voiceVolume = 100;
  int textSpeed = TextSpeedNormal;
  int autoDelay = 100;  // one of kAutoDelayPercents
  int skipMode = SkipAllText;
  int skipSpeed = SkipSpeedNormal;
  int windowOpacity = 100;  // one of kWindowOpacityPercents
  int wheelUp = WheelUpBacklog;
  int fullScreen = 0;
  // Accessibility.
  int selfVoicing = 0;  // texts read aloud by the system's speech service
  int textSize = TextSizeNormal;
  int highContrast = 0;   // an opaque text window with brighter text
  int reducedMotion = 0;  // no shaking, softened flashes, light snow
  // The language the story is shown in, as a tag; empty: the system's.
  std::string language;
};
extern Preferences prefs;

// The file's text: one "key value" line per preference.
std::string FormatPreferences(const Preferences& p);
// Parses a file's text. A preference missing keeps its default; a line of a
// key this version does not know (one a later version wrote) is skipped. A
// known key's value out of range, or a line that is no "key value", makes the
// whole file count as damaged: false, and out holds the defaults; so does a
// file with no preference this version knows.
bool ParsePreferences(const std::string& text, Preferences* out);

// Reads the preferences file (defaults when missing, empty or damaged).
void LoadPreferences();
// Writes the preferences file; false when it could not be written (a run
// without a player folder keeps nothing, and that is no failure).
bool SavePreferences();
// Full screen switched by the window's own keys (F11, Alt+Enter) is a
// preference too: once a frame, a window mode that differs from the
// preference becomes the preference and is written.
void FollowWindowMode();

// A sound level scaled by a preference percentage (100 leaves it as it is).
int ScaleVolume(int volume, int percent);
// For sounds the game plays at full level (title, menu and table music, the
// system sounds, the voice): sets the handle's level to the preference, and
// does nothing at 100 %.
void ApplyMusicPreference(int handle);
void ApplyEffectPreference(int handle);
void ApplyVoicePreference(int handle);
// Story text at the chosen text size: the font size of the text window's,
// the backlog's and the choices' rows (18 pixels at the normal size, then 22
// and 26), and the distance from one row to the next at a font size.
int StoryFontSize();
inline int StoryRowHeight(int fontSize) {
  return fontSize + 10;
}
// The largest font size from StoryFontSize() down to the normal size, in
// steps of 2, at which every one of the texts is at most `room` pixels wide
// (the normal size when none is; spaces at a text's end take no room). The
// font size in force is kept.
int FittingFontSize(const char* const* texts, int count, int room);
// Frames between two typed characters at the chosen text speed (the instant
// speed types as the fastest and fills whole blocks at once).
int NormalFramesPerChar();
