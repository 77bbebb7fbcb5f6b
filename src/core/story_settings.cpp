// The story settings file: parsing (shared with the story tools) and loading.
#include "core/story_settings.h"

#include <cstdio>
#include <vector>

#include "platform/cp932.h"
#include "platform/platform.h"

StorySettings storySettings;

namespace {

// The error notes below name 500 lines and 200 bytes, so these limits and those texts change
// together.
constexpr int kMaxLines = 500;
constexpr size_t kMaxValueBytes = 200;

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// Only spaces and tabs are trimmed; a line's '\r' is removed before this in ParseStorySettings.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool IsValidUtf8(const std::string& s) {
  const unsigned char* p = (const unsigned char*)s.data();
  size_t i = 0;
  while (i < s.size()) {
    uint32_t cp = 0;
    const int n = DecodeUtf8(p + i, s.size() - i, &cp);
    // A zero length marks a bad sequence and ends the check, since the loop could not advance past
    // it.
    if (n == 0 || cp < 0x20) return false;  // control characters too (a tab is trimmed first)
    i += (size_t)n;
  }
  return true;
}

bool Lower(char c) {
  return c >= 'a' && c <= 'z';
}
bool Alnum(char c) {
  return Lower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

using Notes = std::vector<SettingsNote>;

// notes may be null, as ReadStorySettingsIn passes, and then nothing is recorded.
void Note(Notes* notes, int line, int kind, const std::string& message) {
  if (notes) notes->push_back(SettingsNote{line, kind, message});
}

// Each key: how its value is read. False with *why when the value is refused.
bool ReadEncoding(const std::string& v, StorySettings* s, std::string* why) {
  // The spellings are matched exactly, so "UTF-8" or "Shift-JIS" in capitals is refused.
  if (v == "shift-jis" || v == "shift_jis" || v == "cp932") {
    s->encoding = StoryShiftJis;
    return true;
  }
  if (v == "utf-8" || v == "utf8") {
    s->encoding = StoryUtf8;
    return true;
  }
  *why = "encoding must be shift-jis or utf-8";
  return false;
}

bool ReadLanguage(const std::string& v, StorySettings* s, std::string* why) {
  if (!IsLanguageTag(v)) {
    *why = "language must be a language tag such as ja, en or pt-BR";
    return false;
  }
  s->language = v;
  return true;
}

bool ReadFontPath(const std::string& v, std::string* field, std::string* why) {
  if (!IsDataPath(v.c_str())) {
    *why = "a font is a path inside the game folder, such as resource/font/story.ttf";
    return false;
  }
  *field = v;
  return true;
}

bool ReadFont(const std::string& v, StorySettings* s, std::string* why) {
  return ReadFontPath(v, &s->font, why);
}
bool ReadFallbackFont(const std::string& v, StorySettings* s, std::string* why) {
  return ReadFontPath(v, &s->fallbackFont, why);
}

// The story's id: reverse-DNS, as desktops and app stores name programs
// ("org.example.SnowStory"): two or more parts of letters, digits and '_',
// each starting with a letter, split by dots. It names the player's own
// folders, so it must not change between versions.
bool ReadId(const std::string& v, StorySettings* s, std::string* why) {
  bool ok = v.size() <= 100;
  int parts = 0;
  // at <= size lets a trailing dot yield an empty last part, which fails: "org." is refused, while
  // "org.example.SnowStory" counts three parts.
  for (size_t at = 0; ok && at <= v.size();) {
    size_t dot = v.find('.', at);
    if (dot == std::string::npos) dot = v.size();
    const std::string part = v.substr(at, dot - at);
    ok =
        !part.empty() && ((part[0] >= 'a' && part[0] <= 'z') || (part[0] >= 'A' && part[0] <= 'Z'));
    for (char c : part) ok = ok && (Alnum(c) || c == '_');
    ++parts;
    at = dot + 1;
  }
  // A single part such as "snowstory" leaves ok true after the loop but fails here on parts < 2.
  if (!ok || parts < 2) {
    *why = "id must be reverse-DNS such as org.example.SnowStory (letters, digits, '_')";
    return false;
  }
  s->id = v;
  return true;
}

bool ReadTitle(const std::string& v, StorySettings* s, std::string*) {
  s->title = v;
  return true;
}

bool ReadVersion(const std::string& v, StorySettings* s, std::string* why) {
  // v is never empty here, because ParseStorySettings refuses an empty value before any reader
  // runs; "1.2.0+build" passes, "-1" does not.
  bool ok = Alnum(v[0]);
  for (char c : v) ok = ok && (Alnum(c) || c == '.' || c == '+' || c == '~' || c == '-');
  if (!ok) {
    *why = "version must start with a digit or letter and hold only letters, digits and . + ~ -";
    return false;
  }
  s->version = v;
  return true;
}

bool ReadAuthor(const std::string& v, StorySettings* s, std::string*) {
  s->author = v;
  return true;
}

bool ReadIcon(const std::string& v, StorySettings* s, std::string* why) {
  // The length check demands at least one byte before ".png"; the match is case-sensitive, so
  // ".PNG" is refused.
  if (!IsDataPath(v.c_str()) || v.size() < 5 || v.compare(v.size() - 4, 4, ".png") != 0) {
    *why = "icon is a PNG picture inside the game folder, such as resource/img/system/icon.png";
    return false;
  }
  s->icon = v;
  return true;
}

bool ReadSummary(const std::string& v, StorySettings* s, std::string*) {
  s->summary = v;
  return true;
}

// An SPDX licence expression: identifiers, '+', '.', '-', parentheses and the
// words AND, OR and WITH between them.
bool ReadLicense(const std::string& v, StorySettings* s, std::string* why) {
  bool ok = true;
  // Each byte is checked on its own, so the words AND, OR and WITH pass simply as letters.
  for (char c : v)
    ok = ok && (Alnum(c) || c == '.' || c == '-' || c == '+' || c == ' ' || c == '(' || c == ')');
  if (!ok) {
    *why = "license must be an SPDX licence expression such as CC-BY-4.0 or MIT";
    return false;
  }
  s->license = v;
  return true;
}

struct Key {
  const char* name;
  bool (*read)(const std::string& value, StorySettings* s, std::string* why);
};
// A key's position here is also its slot in ParseStorySettings' seen array; names are matched
// exactly.
const Key kKeys[] = {
    {"encoding", ReadEncoding},
    {"language", ReadLanguage},
    {"font", ReadFont},
    {"fallback_font", ReadFallbackFont},
    {"id", ReadId},
    {"title", ReadTitle},
    {"version", ReadVersion},
    {"author", ReadAuthor},
    {"icon", ReadIcon},
    {"summary", ReadSummary},
    {"license", ReadLicense},
};
constexpr int kKeyCount = (int)(sizeof kKeys / sizeof kKeys[0]);

}  // namespace

bool IsLanguageTag(const std::string& tag) {
  size_t i = 0;
  while (i < tag.size() && Lower(tag[i])) ++i;
  // The primary part is 2 or 3 lower-case letters: "pt-BR" gives i = 2 and rest = 2 and passes;
  // "EN" stops at i = 0 and fails.
  if (i < 2 || i > 3) return false;
  if (i == tag.size()) return true;
  if (tag[i] != '-') return false;
  const size_t rest = tag.size() - i - 1;
  if (rest < 2 || rest > 8) return false;
  // A second '-' is not alphanumeric, so only one subtag is allowed: "zh-Hant" passes,
  // "zh-Hant-TW" fails.
  for (size_t j = i + 1; j < tag.size(); ++j)
    if (!Alnum(tag[j])) return false;
  return true;
}

std::string PrimaryLanguage(const std::string& tag) {
  const size_t dash = tag.find('-');
  return dash == std::string::npos ? tag : tag.substr(0, dash);
}

bool ParseStorySettings(const std::string& text, StorySettings* out, Notes* notes) {
  *out = StorySettings{};
  if (text.size() > kMaxStorySettingsBytes) {
    Note(notes, 0, SettingsError, "the file is larger than 16 KiB; it is not read");
    return false;
  }
  bool ok = true;
  bool seen[kKeyCount] = {};
  size_t start = 0;
  // The mark is skipped only at the very start; line numbering is unaffected.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // a byte order mark
  // A last line without '\n' is still read; a final '\n' ends the loop because start then equals
  // the size.
  for (int line = 1; start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(start, end - start);
    start = end + 1;
    // Checked before blank and comment lines are skipped, so those count toward the 500 as well.
    if (line > kMaxLines) {
      Note(notes, line, SettingsError, "more than 500 lines; the rest is not read");
      return false;
    }
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string body = Trim(raw);
    // Only a whole line starting with '#' is a comment; a '#' after a value stays part of it.
    if (body.empty() || body[0] == '#') continue;
    if (!IsValidUtf8(body)) {
      Note(notes, line, SettingsError, "the line is not UTF-8 text");
      ok = false;
      continue;
    }
    // The first '=' splits, so "title = A = B" gives the title "A = B".
    const size_t eq = body.find('=');
    if (eq == std::string::npos) {
      Note(notes, line, SettingsError, "expected key = value");
      ok = false;
      continue;
    }
    const std::string key = Trim(body.substr(0, eq));
    const std::string value = Trim(body.substr(eq + 1));
    int k = 0;
    while (k < kKeyCount && key != kKeys[k].name) ++k;
    if (k == kKeyCount) {
      Note(notes, line, SettingsWarning, "unknown key '" + key + "' is ignored");
      continue;
    }
    // The later line wins because its reader overwrites the field; the earlier one only draws this
    // warning.
    if (seen[k])
      Note(notes, line, SettingsWarning, "'" + key + "' is given again; this one counts");
    seen[k] = true;
    std::string why;
    if (value.empty()) {
      why = "'" + key + "' has no value";
    } else if (value.size() > kMaxValueBytes) {
      why = "the value of '" + key + "' is longer than 200 bytes";
    } else if (kKeys[k].read(value, out, &why)) {
      continue;
    }
    Note(notes, line, SettingsError, why + "; the default is kept");
    ok = false;
  }
  // Warnings alone leave the result true; only errors clear ok.
  return ok;
}

std::string StoryFolderName(const StorySettings& settings) {
  return settings.id.empty() ? std::string("hollowmere") : settings.id;
}

StorySettings ReadStorySettingsIn(const std::string& folder) {
  StorySettings settings;
  // One byte beyond the limit, so a longer text can reach ParseStorySettings and be refused whole
  // there.
  std::vector<unsigned char> bytes(kMaxStorySettingsBytes + 1);
  const long n =
      ReadFileBounded((folder + "/" + kStorySettingsFile).c_str(), bytes.data(), bytes.size());
  if (n >= 0) {
    // Both the notes and the result are dropped; any refused key simply keeps its default.
    ParseStorySettings(std::string((const char*)bytes.data(), (size_t)n), &settings, nullptr);
  }
  return settings;
}

void LoadStorySettings() {
  storySettings = StorySettings{};
  // A missing file (or one that cannot be read) leaves the defaults.
  std::vector<unsigned char> bytes(kMaxStorySettingsBytes + 1);
  const long n = ReadFileBounded(kStorySettingsFile, bytes.data(), bytes.size());
  if (n < 0) return;
  Notes notes;
  ParseStorySettings(std::string((const char*)bytes.data(), (size_t)n), &storySettings, &notes);
  // Warnings and errors are printed alike, as file:line: message; the kind is not shown.
  for (const SettingsNote& note : notes)
    std::fprintf(stderr, "hollowmere: %s:%d: %s\n", kStorySettingsFile, note.line,
                 note.message.c_str());
}
