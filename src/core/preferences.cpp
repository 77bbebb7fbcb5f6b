// Preferences: the record, its file and the values other parts read.
#include "core/preferences.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/story_settings.h"
#include "core/text_markup.h"
#include "core/user_files.h"
#include "platform/platform.h"

Preferences prefs;

namespace {

constexpr const char* kFileName = "preferences";
// Caps how much of the file ReadUserFile is asked to return.
constexpr size_t kMaxFileBytes = 4096;

// In each list, a name's index is the value stored in the record. "fast" reads as 1
// (TextSpeedFast), and "read" as 1 (SkipReadText).
const char* const kSpeedNames[] = {"normal", "fast", "fastest", "instant"};
const char* const kSkipNames[] = {"all", "read"};
const char* const kSkipSpeedNames[] = {"normal", "fast"};
const char* const kWheelUpNames[] = {"backlog", "rollback"};
const char* const kOnOff[] = {"off", "on"};
const char* const kSizeNames[] = {"normal", "large", "largest"};

struct SwitchKey {
  const char* key;
  int Preferences::*field;
};
// Member pointers let ParseLine and FormatPreferences each handle every switch in one loop. An
// entry added here is both read and written.
const SwitchKey kSwitchKeys[] = {
    {"full-screen", &Preferences::fullScreen},
    {"self-voicing", &Preferences::selfVoicing},
    {"high-contrast", &Preferences::highContrast},
    {"reduced-motion", &Preferences::reducedMotion},
};

struct NumberKey {
  const char* key;
  int Preferences::*field;
};
const NumberKey kVolumeKeys[] = {
    {"music-volume", &Preferences::musicVolume},
    {"effect-volume", &Preferences::effectVolume},
    {"voice-volume", &Preferences::voiceVolume},
};

bool ParseNumber(const std::string& word, int lo, int hi, int* out) {
  // Only up to four plain digits are accepted: no sign or space, and atoi cannot overflow. "0100"
  // reads as 100.
  if (word.empty() || word.size() > 4) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  const int v = std::atoi(word.c_str());
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

template <int N>
bool ParseName(const std::string& word, const char* const (&names)[N], int* out) {
  for (int i = 0; i < N; ++i) {
    if (word == names[i]) {
      *out = i;
      return true;
    }
  }
  return false;
}

// A key as the file writes them: lower-case letters, digits and '-'.
bool WellFormedKey(const std::string& key) {
  // Decides whether an unknown key may be skipped. "Music-Volume 50" fails this test, so
  // ParsePreferences rejects the whole file.
  if (key.empty() || key.size() > 32) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

enum LineResult { LineRead, LineBadValue, LineUnknownKey };

LineResult Checked(bool read) {
  return read ? LineRead : LineBadValue;
}

// One of the steps of `choices`, in percent.
template <int N>
bool ParseStep(const std::string& value, const int (&choices)[N], int* out) {
  int v = 0;
  // Only an exact step passes. A window opacity of "60" is rejected even though it lies within
  // 0..100.
  if (!ParseNumber(value, 0, 1000, &v)) return false;
  for (int choice : choices) {
    if (choice == v) {
      *out = v;
      return true;
    }
  }
  return false;
}

bool ParseLanguage(const std::string& value, Preferences* p) {
  // An empty language means the system's language, so "system" clears it.
  if (value == "system") {
    p->language.clear();
    return true;
  }
  if (!IsLanguageTag(value)) return false;
  p->language = value;
  return true;
}

LineResult ParseLine(const std::string& key, const std::string& value, Preferences* p) {
  for (const NumberKey& k : kVolumeKeys)
    if (key == k.key) return Checked(ParseNumber(value, 0, 100, &(p->*k.field)));
  for (const SwitchKey& k : kSwitchKeys)
    if (key == k.key) return Checked(ParseName(value, kOnOff, &(p->*k.field)));
  if (key == "text-speed") return Checked(ParseName(value, kSpeedNames, &p->textSpeed));
  if (key == "skip") return Checked(ParseName(value, kSkipNames, &p->skipMode));
  if (key == "skip-speed") return Checked(ParseName(value, kSkipSpeedNames, &p->skipSpeed));
  if (key == "wheel-up") return Checked(ParseName(value, kWheelUpNames, &p->wheelUp));
  if (key == "text-size") return Checked(ParseName(value, kSizeNames, &p->textSize));
  if (key == "language") return Checked(ParseLanguage(value, p));
  if (key == "window-opacity")
    return Checked(ParseStep(value, kWindowOpacityPercents, &p->windowOpacity));
  if (key == "auto-delay") return Checked(ParseStep(value, kAutoDelayPercents, &p->autoDelay));
  return LineUnknownKey;
}

}  // namespace

std::string FormatPreferences(const Preferences& p) {
  char text[512];
  std::snprintf(text, sizeof text,
                "# Hollowmere preferences\n"
                "music-volume %d\neffect-volume %d\nvoice-volume %d\n"
                "text-speed %s\nauto-delay %d\nskip %s\nskip-speed %s\nwindow-opacity %d\n"
                "wheel-up %s\ntext-size %s\n",
                p.musicVolume, p.effectVolume, p.voiceVolume,
                kSpeedNames[p.textSpeed >= 0 && p.textSpeed < 4 ? p.textSpeed : 0], p.autoDelay,
                kSkipNames[p.skipMode == SkipReadText ? 1 : 0],
                kSkipSpeedNames[p.skipSpeed == SkipSpeedFast ? 1 : 0], p.windowOpacity,
                kWheelUpNames[p.wheelUp == WheelUpRollback ? 1 : 0],
                kSizeNames[p.textSize >= 0 && p.textSize < 3 ? p.textSize : 0]);
  std::string out = text;
  for (const SwitchKey& k : kSwitchKeys) {
    out += k.key;
    out += ' ';
    out += kOnOff[p.*k.field != 0 ? 1 : 0];
    out += '\n';
  }
  out += "language ";
  // A language that is not a tag is written as "system". The file therefore reads back without
  // failing on that line.
  out += IsLanguageTag(p.language) ? p.language : std::string("system");
  out += '\n';
  return out;
}

bool ParsePreferences(const std::string& text, Preferences* out) {
  Preferences p;
  int seen = 0;
  size_t start = 0;
  // At most 64 lines are examined. Text left over after them is caught below and rejects the file.
  for (int lines = 0; start < text.size() && lines < 64; ++lines) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Accepts files with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // The value is everything after the first space. "music-volume  50" has the value " 50", fails
    // ParseNumber, and damages the file.
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const LineResult result =
        space == std::string::npos ? LineBadValue : ParseLine(key, line.substr(space + 1), &p);
    // A key this version does not know, written as keys are, is skipped.
    if (result == LineUnknownKey && WellFormedKey(key)) continue;
    // A bad value, a line with no space, or a malformed unknown key resets out to the defaults and
    // fails.
    if (result != LineRead) {
      *out = Preferences{};
      return false;
    }
    // Only known keys count. A file holding nothing but unknown keys leaves seen at 0 and is
    // rejected.
    ++seen;
  }
  if (start < text.size() || seen == 0) {  // too many lines, or nothing at all
    *out = Preferences{};
    return false;
  }
  *out = p;
  return true;
}

void LoadPreferences() {
  std::string text;
  // Any failed read is treated as a first start, not only a missing file.
  if (!ReadUserFile(kFileName, &text, kMaxFileBytes)) {
    // A first start follows what the system asks for.
    prefs = Preferences{};
    prefs.reducedMotion = SystemPrefersReducedMotion();
    return;
  }
  // A damaged file gives plain defaults. Only the first-start path takes reduced motion from the
  // system.
  if (!ParsePreferences(text, &prefs)) prefs = Preferences{};
}

bool SavePreferences() {
  // An empty player folder means nothing is kept, and that counts as success.
  if (PlayerFolder().empty()) return true;  // a run that keeps nothing
  return WriteUserFile(kFileName, FormatPreferences(prefs));
}

void FollowWindowMode() {
  const int on = IsFullScreen() != 0 ? 1 : 0;
  // Writes only when the window mode changes, so the per-frame call does not write the file every
  // frame.
  if (on == prefs.fullScreen) return;
  prefs.fullScreen = on;
  SavePreferences();
}

int ScaleVolume(int volume, int percent) {
  if (percent >= 100) return volume;
  if (percent <= 0) return 0;
  // Integer scaling rounds down: a level of 255 at 40 percent gives 102.
  return volume * percent / 100;
}

int NormalFramesPerChar() {
  switch (prefs.textSpeed) {
    case TextSpeedFast:
      return 2;
    case TextSpeedFastest:
    case TextSpeedInstant:
      return 1;
    default:
      // The normal speed, and any value outside the enum, types every third frame.
      return 3;
  }
}

int StoryFontSize() {
  // Any other textSize value gives the normal 18.
  return prefs.textSize == TextSizeLargest ? 26 : prefs.textSize == TextSizeLarge ? 22 : 18;
}

int FittingFontSize(const char* const* texts, int count, int room) {
  int size = StoryFontSize();
  // At the normal size, the font is neither measured nor changed.
  if (size <= 18) return 18;  // the normal size is never measured
  const int kept = GetFontSize();
  // Tries 26, 24, 22 and 20 from the largest size. When none of them fits, the loop ends at 18,
  // which is returned without being measured.
  for (; size > 18; size -= 2) {
    SetFontSize(size);
    bool fits = true;
    for (int i = 0; i < count && fits; ++i) {
      // A null entry is skipped, so it never makes a size fail.
      if (texts[i] == nullptr) continue;
      // A space at a row's end takes no room, as the rows are wrapped.
      std::string text = texts[i];
      while (!text.empty() && text.back() == ' ') text.pop_back();
      fits = MarkedTextWidth(text.c_str()) <= room;
    }
    if (fits) break;
  }
  // Restores the caller's font size whichever size was chosen.
  SetFontSize(kept);
  return size;
}

namespace {
void ApplyPreference(int handle, int percent) {
  // A handle of 0 or less is left alone, and so is a preference of 100 or more, so the game's own
  // level stays in force.
  if (handle > 0 && percent < 100) SetSoundVolume(ScaleVolume(255, percent), handle);
}
}  // namespace

void ApplyMusicPreference(int handle) {
  ApplyPreference(handle, prefs.musicVolume);
}

void ApplyEffectPreference(int handle) {
  ApplyPreference(handle, prefs.effectVolume);
}

void ApplyVoicePreference(int handle) {
  ApplyPreference(handle, prefs.voiceVolume);
}
