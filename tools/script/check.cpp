#include "script/check.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>

#include "core/story_variables.h"
#include "core/text_markup.h"
#include "platform/picture_check.h"
#include "platform/platform.h"
#include "platform/sound_check.h"
#include "platform/text_measure.h"
#include "scenario/command_table.h"
#include "script/compile.h"

namespace {

// Where the game draws text (the text window, its rows and name plate, the choice box).
constexpr int kWindowX = 40, kWindowY = 420;
constexpr int kStandardWindowWidth = 720, kStandardWindowHeight = 170;
constexpr int kRowX = 80, kRowY = 468, kRowPitch = 28, kRowFont = 18;
// The largest text size a player can choose for the story's text and choices. A
// hand-broken row or an option wider than its room at this size is drawn smaller for
// that player, so its page stays readable but not as large as asked.
constexpr int kLargestFont = 26;
constexpr int kLargestChoiceBox = 780;  // the widest a choice box grows at a larger size
constexpr int kPageRows = 3;
constexpr int kNameX = 88, kNameFont = 16;
constexpr int kNamePlateRight = kWindowX + 230;  // where the plate's straight edge ends
constexpr int kChoiceFont = 18, kChoiceTextX = 40, kChoiceRightMargin = 8, kScreenWidth = 800;
// A name reference is measured as a name of four full-width characters, the longest the
// player can type.
constexpr const char* kWidestName = "\x82\xa0\x82\xa0\x82\xa0\x82\xa0";
// In a UTF-8 story a name holds 9 bytes: three full-width characters.
constexpr const char* kWidestUtf8Name = "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82";

// Backgrounds are drawn at (-10, -20): this size covers the 800x600 screen. The game's own
// black picture, drawn over the whole screen elsewhere, leaves black bars on black.
constexpr int kBackgroundWidth = 820, kBackgroundHeight = 640;
constexpr const char* kSystemBlack = "resource/img/bg/bg_black.png";

constexpr int kFieldLimit = 19;
constexpr int kMaxFields = 5;
constexpr size_t kMaxPath = 99;

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Parent(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

std::string LastPart(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

struct Field {
  std::string text;
  int offset = 0;  // byte offset of the field's first byte in the store line
};

struct Command {
  unsigned char character = 0;
  int hashOffset = 0;
  std::vector<Field> fields;  // field 0 holds the command character
  int endOffset = 0;          // where the command ended ('/' or the end of the line)
};

// Splits a command the way the game's parser does, keeping every field whole.
Command ParseCommand(const std::string& line, int hash) {
  Command c;
  c.hashOffset = hash;
  int pos = hash + 1;
  const int len = static_cast<int>(line.size());
  c.fields.push_back(Field{"", pos});
  while (pos < len && line[pos] != '/' && line[pos] != 0) {
    c.fields.back().text.push_back(line[pos]);
    if (pos + 1 < len && line[pos + 1] == ',') {
      pos += 2;
      c.fields.push_back(Field{"", pos});
    } else {
      ++pos;
    }
  }
  c.endOffset = pos;
  c.character = c.fields[0].text.empty() ? 0 : static_cast<unsigned char>(c.fields[0].text[0]);
  return c;
}

// The game reads numbers as optional blanks, an optional sign and digits; anything else
// reads as 0 or is ignored, which is what this flags.
bool ParseNumber(const std::string& text, long* value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  size_t digits = i;
  long v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (v < 1000000000L) v = v * 10 + (text[i] - '0');
    ++i;
  }
  *value = negative ? -v : v;
  return i > digits && i == text.size();
}

bool IsLabelLine(const std::string& line, unsigned char label) {
  return line.size() > 3 && line[0] == '#' && (line[1] == 's' || line[1] == 'j') &&
         static_cast<unsigned char>(line[3]) == label;
}

std::string Show(const std::string& text) {
  return ShowScriptText(text);
}

std::string LabelText(unsigned char label) {
  return std::string(1, static_cast<char>(label));
}

class ScriptChecker {
 public:
  ScriptChecker(const ScriptFile& file, const CheckOptions& options, Diagnostics& out)
      : file_(file), options_(options), out_(out) {}

  void Run() {
    const int count = static_cast<int>(file_.lines.size());
    for (int i = 0; i < count; ++i) {
      const std::string& line = file_.lines[i].bytes;
      if (optionLines_.count(i)) continue;
      if (!line.empty() && line[0] == '#') {
        CheckCommandAt(i, 0);
        AfterCommand();
      } else {
        CheckTextLine(i);
      }
    }
    if (tooWideAtLargest_ > 0) {
      Warning(firstTooWideAtLargest_, 0,
              std::to_string(tooWideAtLargest_) +
                  (tooWideAtLargest_ == 1 ? " row or option of this script is"
                                          : " rows or options of this script are") +
                  " wider than the window at the largest text size (" +
                  std::to_string(kLargestFont) +
                  " px; the first is here): a player who picks that size sees their pages "
                  "in smaller text");
    }
  }

 private:
  void Error(int index, int offset, const std::string& message) {
    AddError(out_, file_.path, file_.lines[index].fileLine, file_.Column(index, offset), message);
  }
  void Warning(int index, int offset, const std::string& message) {
    AddWarning(out_, file_.path, file_.lines[index].fileLine, file_.Column(index, offset), message);
  }

  // The Shift-JIS text as drawn: name references replaced by a name of the longest kind,
  // with the byte offset in `text` where each drawn byte came from.
  static std::string AsDrawn(const std::string& text, std::vector<int>* from) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
      const unsigned char b = static_cast<unsigned char>(text[i]);
      if (b == '%' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
        for (const char* n = ScriptsUtf8() ? kWidestUtf8Name : kWidestName; *n; ++n) {
          out.push_back(*n);
          from->push_back(static_cast<int>(i));
        }
        i += 2;
        continue;
      }
      const size_t size = CharSizeAt(text, i);
      for (size_t k = 0; k < size; ++k) {
        out.push_back(text[i + k]);
        from->push_back(static_cast<int>(i));
      }
      i += size;
    }
    return out;
  }

  // Reports text of store line `index` (starting at byte `offset`) that is wider than
  // `room` pixels at `size`, at the first character that does not fit.
  void CheckFits(int index, int offset, const std::string& text, int size, int room,
                 const std::string& where) {
    if (!options_.measure || text.empty()) return;
    std::vector<int> from;
    const std::string drawn = AsDrawn(text, &from);
    const int width = Measure(drawn, size);
    if (width < 0 || width <= room) return;
    // The first character whose end passes the edge.
    size_t cut = 0;
    for (size_t i = 0; i < drawn.size();) {
      const size_t next = i + CharSizeAt(drawn, i);
      if (Measure(drawn.substr(0, next), size) > room) {
        cut = i;
        break;
      }
      i = next;
    }
    Error(index, offset + (cut < from.size() ? from[cut] : 0),
          where + " is " + std::to_string(width) + " px wide; " + std::to_string(room) +
              " px fit, so it runs out of its window from here");
  }

  // The drawn width of a row's text with its markup: a ruby's word takes the
  // wider of itself and its reading. -1 when it cannot be measured.
  int Measure(const std::string& drawn, int size) const {
    bool failed = false;
    const int width = MarkedWidth(drawn.c_str(), static_cast<int>(drawn.size()), !ScriptsUtf8(),
                                  size, [&](const std::string& piece, int at) {
                                    const int w = options_.measure(piece, at);
                                    if (w < 0) failed = true;
                                    return w < 0 ? 0 : w;
                                  });
    return failed ? -1 : width;
  }

  // A UTF-8 story's rows wrap, but a span is never broken: one wider than a row runs out
  // of the window.
  void CheckSpansFitARow(int index, const std::string& text) {
    if (!options_.measure) return;
    const int room = WindowWidth() - 2 * (kRowX - kWindowX);
    const int end = static_cast<int>(text.size());
    for (int i = 0; i < end; i += static_cast<int>(CharSizeAt(text, static_cast<size_t>(i)))) {
      if (text[static_cast<size_t>(i)] != '{') continue;
      const int bytes = MarkupSpanBytes(text.c_str(), i, end, false);
      if (bytes == 0) continue;
      std::vector<int> from;
      const int width =
          Measure(AsDrawn(text.substr(static_cast<size_t>(i), static_cast<size_t>(bytes)), &from),
                  kRowFont);
      if (width > room)
        Warning(index, i,
                "this span is " + std::to_string(width) + " px wide and a row holds " +
                    std::to_string(room) +
                    " px: a span is never broken, so it runs out of the window (colour fewer "
                    "words)");
      i += bytes - 1;
    }
  }

  int WindowWidth() const {
    return options_.windowWidth > 0 ? options_.windowWidth : kStandardWindowWidth;
  }

  // Counts text of store line `index` that fits `room` at the normal size (else
  // CheckFits has said so) but not at the largest one.
  void NoteWidthAtLargest(int index, const std::string& text, int room) {
    if (!options_.measure || text.empty()) return;
    std::vector<int> from;
    const std::string drawn = AsDrawn(text, &from);
    const int normal = Measure(drawn, kRowFont);
    if (normal < 0 || normal > room) return;
    const int largest = Measure(drawn, kLargestFont);
    if (largest < 0 || largest <= room) return;
    if (tooWideAtLargest_++ == 0) firstTooWideAtLargest_ = index;
  }

  // Rows a page can show: three, fewer when the window picture is too short for them.
  int RowsThatFit() const {
    const int height = options_.windowHeight > 0 ? options_.windowHeight : kStandardWindowHeight;
    int fontHeight = kRowFont;
    if (options_.measure) {
      const int h = options_.measure("", -kRowFont);
      if (h > 0) fontHeight = h;
    }
    int rows = 0;
    while (rows < kPageRows && kRowY + kRowPitch * rows + fontHeight <= kWindowY + height) ++rows;
    return rows < 1 ? 1 : rows;
  }

  // Whether execution can arrive at this line from the one above it.
  bool CanFallInto(int index) const {
    for (int k = index - 1; k >= 0; --k) {
      const std::string& above = file_.lines[k].bytes;
      if (optionLines_.count(k)) return false;  // the choice jumps over its options
      if (above.size() < 2 || above[0] != '#') return true;
      const Command c = ParseCommand(above, 0);
      const CommandRule* rule = FindCommand(c.character);
      return rule == nullptr || !LeavesLineOrder(FlowOfCommand(*rule, c).flow);
    }
    return false;
  }

  bool HasLabelAfter(int index, unsigned char label) const {
    for (size_t k = index + 1; k < file_.lines.size(); ++k) {
      if (IsLabelLine(file_.lines[k].bytes, label)) return true;
    }
    return false;
  }

  void RequireLabel(int index, const Field& at, unsigned char label, const std::string& what,
                    bool error = true) {
    if (HasLabelAfter(index, label)) return;
    std::string message = what + " '" + LabelText(label) + "' has no label line (#s," +
                          LabelText(label) + " or #j," + LabelText(label) +
                          ") after it; the story runs off the script";
    if (error) {
      Error(index, at.offset, message);
    } else {
      Warning(index, at.offset, message);
    }
  }

  // A numeric field: present fields must be whole numbers; returns the value (0 if absent).
  long Number(int index, const Command& c, size_t k, const char* role) {
    if (k >= c.fields.size() || c.fields[k].text.empty()) return 0;
    long v = 0;
    if (!ParseNumber(c.fields[k].text, &v)) {
      Error(index, c.fields[k].offset,
            std::string(role) + " '" + Show(c.fields[k].text) + "' is not a number");
    }
    return v;
  }

  void Range(int index, const Command& c, size_t k, long v, long lo, long hi, const char* role) {
    if (v >= lo && v <= hi) return;
    const int offset = k < c.fields.size() ? c.fields[k].offset : c.endOffset;
    Error(index, offset,
          std::string(role) + " " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
              std::to_string(hi));
  }

  const Field* Required(int index, const Command& c, size_t k, const char* role) {
    if (k < c.fields.size() && !c.fields[k].text.empty()) return &c.fields[k];
    Error(index, c.endOffset,
          std::string("command ") + static_cast<char>(c.character) + " needs " + role +
              " in field " + std::to_string(k));
    return nullptr;
  }

  void RequireFile(int index, const Field& at, const std::string& path) {
    if (path.size() > kMaxPath) {
      Error(index, at.offset, "file path '" + Show(path) + "' is longer than 99 bytes");
      return;
    }
    if (options_.dataRoot.empty()) return;
    if (!IsFile(options_.dataRoot + "/" + path)) {
      Error(index, at.offset, "file '" + Show(path) + "' is not in the data folder");
    }
  }

  // A picture file that a command names: present, loadable and, for a background, as large
  // as the screen it is drawn over.
  void RequirePicture(int index, const Field& at, const std::string& path, bool background) {
    RequireFile(index, at, path);
    if (options_.dataRoot.empty() || path.size() > kMaxPath) return;
    const std::string full = options_.dataRoot + "/" + path;
    struct stat st;
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (static_cast<unsigned long long>(st.st_size) > kMaxPictureFileBytes) {
      Error(index, at.offset,
            "picture '" + Show(path) + "' is a file of " + std::to_string(st.st_size) +
                " bytes; the game loads none over " + std::to_string(kMaxPictureFileBytes));
      return;
    }
    unsigned char header[24] = {0};
    const long read = ReadFileBounded(full.c_str(), header, sizeof header);
    int w = 0, h = 0;
    const PictureCheck check =
        CheckPngHeader(header, read > 0 ? static_cast<size_t>(read) : 0, &w, &h);
    if (check == PictureNotPng) {
      Error(index, at.offset, "picture '" + Show(path) + "' is not a PNG; the game loads only PNG");
    } else if (check == PictureTooLarge) {
      Error(index, at.offset,
            "picture '" + Show(path) + "' is " + std::to_string(w) + "x" + std::to_string(h) +
                "; the game loads none wider or taller than " + std::to_string(kMaxPictureSide));
    } else if (background && (w < kBackgroundWidth || h < kBackgroundHeight) &&
               path != kSystemBlack) {
      // Backgrounds are drawn 10 px left of and 20 px above the screen's corner (so that a
      // shake never shows an edge).
      Warning(index, at.offset,
              "background '" + Show(path) + "' is " + std::to_string(w) + "x" + std::to_string(h) +
                  "; it is drawn from (-10, -20), so the screen shows black bars on its right "
                  "and bottom: make it at least " +
                  std::to_string(kBackgroundWidth) + "x" + std::to_string(kBackgroundHeight));
    }
  }

  // A sound file that a command names: present, and in a format the game plays.
  void RequireSound(int index, const Field& at, const std::string& path) {
    RequireFile(index, at, path);
    if (options_.dataRoot.empty() || path.size() > kMaxPath) return;
    const std::string full = options_.dataRoot + "/" + path;
    if (!IsFile(full)) return;
    unsigned char head[kSoundSniffBytes] = {0};
    const long read = ReadFileBounded(full.c_str(), head, sizeof head);
    const size_t got = read > 0 ? static_cast<size_t>(read) : 0;
    if (SniffSound(head, got) != SoundFormatUnknown) return;
    const char* known = UnplayedSoundFormat(head, got);
    Error(index, at.offset,
          "sound '" + Show(path) + "' is " +
              (known ? std::string("an ") + known + " file"
                     : std::string("no sound the game knows")) +
              "; the game plays " + kPlayableSoundFormats +
              " files only (the name's extension "
              "does not matter)");
  }

  // Ruby and colour are drawn in text lines only: an option shows a span's braces.
  void WarnOfSpanInOption(int index, const std::string& text, int baseOffset) {
    const int end = static_cast<int>(text.size());
    for (int i = 0; i < end; i += static_cast<int>(CharSizeAt(text, static_cast<size_t>(i)))) {
      if (text[static_cast<size_t>(i)] != '{' ||
          MarkupSpanBytes(text.c_str(), i, end, !ScriptsUtf8()) == 0)
        continue;
      Warning(index, baseOffset + i,
              "an option shows this span as written, braces and all: ruby and colour are "
              "drawn in text lines only");
      return;
    }
  }

  void CheckNameReferences(int index, const std::string& text, int baseOffset) {
    for (size_t i = 0; i < text.size();) {
      unsigned char b = static_cast<unsigned char>(text[i]);
      if (b >= 0x80) {
        i += CharSizeAt(text, i);
        continue;
      }
      if (b == '%') {
        unsigned char d = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (d < '0' || d > '9') {
          Error(index, baseOffset + static_cast<int>(i),
                "'%' must be followed by a name slot digit 0..9");
        }
        i += 2;
        continue;
      }
      ++i;
    }
  }

  void CheckFields(int index, const Command& c, size_t used) {
    for (size_t k = 0; k < c.fields.size(); ++k) {
      const Field& f = c.fields[k];
      if (k >= static_cast<size_t>(kMaxFields)) {
        Error(index, f.offset, "a command has at most five fields; this one is dropped");
        break;
      }
      if (static_cast<int>(f.text.size()) > kFieldLimit) {
        // Point at the first byte that does not fit, on a character boundary.
        int cut = 0;
        while (cut < static_cast<int>(f.text.size())) {
          int size = static_cast<int>(CharSizeAt(f.text, static_cast<size_t>(cut)));
          if (cut + size > kFieldLimit) break;
          cut += size;
        }
        Error(index, f.offset + cut, "field is longer than 19 bytes; the game cuts it here");
      }
    }
    if (c.fields[0].text.size() > 1) {
      Warning(index, c.fields[0].offset + 1,
              "only the first character names the command; the rest of field 0 is ignored");
    }
    if (c.fields.size() > used + 1 && c.fields.size() <= static_cast<size_t>(kMaxFields)) {
      Warning(index, c.fields[used + 1].offset,
              std::string("command ") + static_cast<char>(c.character) + " uses " +
                  std::to_string(used) + " field" + (used == 1 ? "" : "s") +
                  "; the rest is ignored");
    }
  }

  // Field k's value as a number (0 when absent), and field k itself when present.
  struct FieldValues {
    long number[kMaxCommandFields + 1] = {};
    const Field* text[kMaxCommandFields + 1] = {};
  };

  // --- Variables and conditions ------------------------------------------------------

  void CheckSetName(int index, const Field& f) {
    const char* name = f.text.c_str();
    if (IsBuiltinValueName(name)) {
      Error(index, f.offset, "'" + Show(f.text) + "' is the story's own value; it cannot be set");
    } else if (!IsVariableName(name) && !IsLastingFlagName(name)) {
      Error(index, f.offset,
            "'" + Show(f.text) +
                "' is not a variable name: a letter, then letters, digits or '_', at most 15 "
                "(a lasting flag: '$' and such a name)");
    } else if (options_.variablesCollected) {
      const auto at = options_.setVariables.find(f.text);
      const bool lasting = f.text[0] == '$';
      if (at != options_.setVariables.end() &&
          at->second >= (lasting ? kMaxLastingFlags : kMaxVariables))
        Error(index, f.offset,
              std::string("the story sets more than ") +
                  std::to_string(lasting ? kMaxLastingFlags : kMaxVariables) +
                  (lasting ? " lasting flags" : " variables") + "; '" + Show(f.text) +
                  "' is one too many and is not kept");
    }
  }

  // A value read: a number, the story's own value, or a variable some script sets.
  void CheckValue(int index, const Field& f) {
    const char* text = f.text.c_str();
    if (IsNumberText(text) || IsBuiltinValueName(text)) return;
    if (!IsVariableName(text) && !IsLastingFlagName(text)) {
      Error(index, f.offset, "'" + Show(f.text) + "' is not a number or a variable name");
      return;
    }
    // A lasting flag may have been set by an earlier game; a variable only by a script.
    if (options_.variablesCollected && text[0] != '$' && !options_.setVariables.count(f.text))
      Error(index, f.offset,
            "variable '" + Show(f.text) + "' is never set by any script (#v); it always reads 0");
  }

  // A comparison in fields first .. first + 2.
  void CheckCondition(int index, const FieldValues& v, int first) {
    if (v.text[first]) CheckValue(index, *v.text[first]);
    const Field* op = v.text[first + 1];
    if (op && ParseCompareOp(op->text.c_str()) == CompareInvalid)
      Error(index, op->offset,
            "'" + Show(op->text) + "' is not a comparison: = != < > <= >= compare");
    if (v.text[first + 2]) CheckValue(index, *v.text[first + 2]);
  }

  // The command lines after index (more #o lines) lead to a choice.
  bool ChoiceFollows(int index) const {
    for (size_t k = index + 1; k < file_.lines.size(); ++k) {
      const std::string& line = file_.lines[k].bytes;
      if (line.size() < 2 || line[0] != '#') return false;
      if (line[1] == 'S') return true;
      if (line[1] != 'o') return false;
    }
    return false;
  }

  bool HasLabelBefore(int index, unsigned char label) const {
    for (int k = index - 1; k >= 0; --k)
      if (IsLabelLine(file_.lines[k].bytes, label)) return true;
    return false;
  }

  bool HasLabelAnywhere(unsigned char label) const {
    for (const auto& line : file_.lines)
      if (IsLabelLine(line.bytes, label)) return true;
    return false;
  }

  void CheckCommandAt(int index, int hash) {
    const std::string& line = file_.lines[index].bytes;
    const Command c = ParseCommand(line, hash);
    lastCommand_ = c.character;
    const CommandRule* rule = FindCommand(c.character);
    if (rule == nullptr) {
      Error(index, c.fields[0].offset,
            c.character == 0 ? std::string("'#' with no command character")
                             : "'" + Show(std::string(1, static_cast<char>(c.character))) +
                                   "' names no command");
      return;
    }
    CheckFields(index, c, static_cast<size_t>(rule->fieldCount));
    FieldValues v;
    for (int k = 1; k <= rule->fieldCount && k <= kMaxCommandFields; ++k) {
      const CommandField& field = rule->fields[k - 1];
      const size_t at = static_cast<size_t>(k);
      if (field.kind == FieldKind::Ignored) continue;
      if (field.kind == FieldKind::Number) {
        v.number[k] = Number(index, c, at, field.role);
        if (!RangeHasItsOwnMessage(c.character)) CheckRange(index, c, at, v.number[k], field);
        continue;
      }
      if (field.required) {
        v.text[k] = Required(index, c, at, field.role);
      } else if (at < c.fields.size() && !c.fields[at].text.empty()) {
        v.text[k] = &c.fields[at];
      }
      if (field.kind == FieldKind::Script && v.text[k] != nullptr)
        CheckScriptName(index, *v.text[k]);
    }
    CheckLabelTarget(index, c, *rule, v);
    CheckCommandDetails(index, c, v);
  }

  // A line count below 2 and a choice of no options or too many have messages of their own.
  static bool RangeHasItsOwnMessage(unsigned char command) {
    return command == 'R' || command == 'S';
  }

  void CheckRange(int index, const Command& c, size_t k, long v, const CommandField& field) {
    if (field.min > field.max) return;
    if (field.min2 <= field.max2 && v >= field.min2 && v <= field.max2) return;
    Range(index, c, k, v, field.min, field.max, field.role);
  }

  void CheckScriptName(int index, const Field& f) {
    if (f.text.size() > 9) {
      Error(index, f.offset, "script name '" + Show(f.text) + "' is longer than 9 bytes");
    }
    CheckScriptExists(index, f);
  }

  static CommandFlow FlowOfCommand(const CommandRule& rule, const Command& c) {
    const char* fields[kMaxCommandFields + 1] = {};
    const int count = static_cast<int>(std::min(c.fields.size(), std::size(fields)));
    for (int k = 0; k < count; ++k) fields[k] = c.fields[k].text.c_str();
    return FlowOf(rule, fields, count);
  }

  // A jump to a label named in a field needs a label line for it further down. A label
  // line without one is fine when nothing runs into it in order: it is only reached by jumps.
  void CheckLabelTarget(int index, const Command& c, const CommandRule& rule,
                        const FieldValues& v) {
    const CommandFlow flow = FlowOfCommand(rule, c);
    if (flow.target < 1 || flow.target > kMaxCommandFields) return;
    if (rule.fields[flow.target - 1].kind != FieldKind::Label) return;
    const Field* f = v.text[flow.target];
    if (f == nullptr) return;
    const unsigned char label = static_cast<unsigned char>(f->text[0]);
    // #j is mostly written as a conditional jump, so a missing label line after it is an
    // error wherever it stands.
    if (flow.flow == Flow::Jumps || flow.flow == Flow::MayJump || c.character == 'j') {
      RequireLabel(index, *f, label, "jump to label");
    } else if (flow.flow == Flow::JumpsBack && !HasLabelBefore(index, label)) {
      Error(index, f->offset,
            "jump back to label '" + Show(f->text.substr(0, 1)) +
                "' has no label line (#s or #j) before it");
    } else if (flow.flow == Flow::Calls && !HasLabelAnywhere(label)) {
      Error(index, f->offset,
            "call to label '" + Show(f->text.substr(0, 1)) +
                "' has no label line (#s or #j) in this script");
    } else if (flow.flow == Flow::LabelLine && CanFallInto(index) && !HasLabelAfter(index, label)) {
      Warning(index, f->offset,
              "the line above runs into this label line; unless the register holds '" +
                  Show(f->text.substr(0, 1)) +
                  "' it jumps on, and no later label line for it exists (end the branch "
                  "above with #J)");
    }
  }

  // What the table's fields and ranges do not say: files, labels picked as the command
  // runs, the text it shows, and fields that pack several values.
  void CheckCommandDetails(int index, const Command& c, const FieldValues& v) {
    switch (c.character) {
      case 'R':
        if (v.number[1] < 2)
          Error(index, c.fields.size() > 1 ? c.fields[1].offset : c.endOffset,
                "R needs a line count of at least 2");
        break;
      case 'N':
        if (c.fields.size() > 2) {
          CheckNameReferences(index, c.fields[2].text, c.fields[2].offset);
          if (v.number[1] == 0) {
            CheckFits(index, c.fields[2].offset, c.fields[2].text, kNameFont,
                      kNamePlateRight - kNameX, "the speaker's name");
          }
        }
        break;
      case 'i': {
        const long mode = v.number[4];
        const Field& at = c.fields.size() > 4 ? c.fields[4] : c.fields[0];
        if (mode == 0) {
          RequireLabel(index, at, '0', "compare outcome");
          RequireLabel(index, at, '1', "compare outcome");
        } else if (mode == 1 || mode == 2) {
          const bool one = mode == 1 ? v.number[2] >= v.number[3] : v.number[2] <= v.number[3];
          RequireLabel(index, at, one ? '1' : '0', "compare outcome");
        }
        break;
      }
      case 'p':
        if (v.number[1] == 1) {
          for (unsigned char label : {'3', '4', '5'}) {
            RequireLabel(index, c.fields[1], label, "random outcome");
          }
        }
        break;
      case 't':
        if ((v.number[2] == 1 || v.number[2] == 2) && v.number[1] < 1) {
          Error(index, c.fields.size() > 1 ? c.fields[1].offset : c.endOffset,
                "a fade needs a length of at least 1 frame");
        }
        break;
      case 'S':
        CheckChoice(index, c, v.number[1]);
        break;
      case 'v':
        if (v.text[1]) CheckSetName(index, *v.text[1]);
        if (v.text[2] && ParseChangeOp(v.text[2]->text.c_str()) == ChangeInvalid)
          Error(index, v.text[2]->offset,
                "'" + Show(v.text[2]->text) + "' is not a change: = sets, + adds, - subtracts");
        if (v.text[3]) CheckValue(index, *v.text[3]);
        break;
      case '?':
        CheckCondition(index, v, 1);
        break;
      case 'o':
        CheckCondition(index, v, 2);
        if (!ChoiceFollows(index))
          Error(index, c.hashOffset,
                "no choice (#S) follows these lines; the answer left out would be left out of a "
                "later choice");
        break;
      case 'P':
        if (v.number[1] == 0 && c.fields.size() > 2 && c.fields[2].text.size() > 9) {
          Warning(index, c.fields[2].offset, "a name holds at most 9 bytes; the rest is cut");
        }
        break;
      case 'M': {
        const long kind = v.number[2];
        if (v.text[1] != nullptr && kind >= 0 && kind <= 4) {
          static const char* const kPrefix[5] = {"resource/se/SE", "resource/bgm/BGM",
                                                 "resource/se/SE", "resource/bgm/BGM",
                                                 "resource/vo/VO"};
          RequireSound(index, *v.text[1], kPrefix[kind] + v.text[1]->text);
        }
        break;
      }
      case 'V': {
        const long kind = v.number[2];
        if (v.text[1] != nullptr && (kind == 0 || kind == 1)) {
          RequireSound(index, *v.text[1],
                       (kind == 0 ? "resource/se/SE" : "resource/bgm/BGM") + v.text[1]->text);
        }
        break;
      }
      case 'b':
        if (v.text[2] != nullptr) {
          RequirePicture(index, *v.text[2], "resource/img/bg/bg" + v.text[2]->text + ".png", true);
        }
        break;
      case 'c':
        CheckCharacter(index, c, v);
        break;
      case 'f':
        if (v.text[1] != nullptr) {
          RequirePicture(index, *v.text[1], "resource/img/chara2/ch" + v.text[1]->text + ".png",
                         false);
        }
        break;
      case 'E': {
        const long kind = v.number[1];
        if (kind == 3 || kind == 5) {
          const Field* f = Required(index, c, 3, "a picture name");
          if (f) RequirePicture(index, *f, "resource/img/bg/" + f->text + ".png", false);
        } else if (kind == 4) {
          Required(index, c, 3, "a shake axis name");
        }
        break;
      }
      default:
        break;
    }
  }

  void CheckScriptExists(int index, const Field& f) {
    const std::string& name = f.text;
    if (std::find(options_.knownScripts.begin(), options_.knownScripts.end(), name) !=
        options_.knownScripts.end()) {
      return;
    }
    if (options_.dataRoot.empty()) return;
    if (!IsFile(options_.dataRoot + "/resource/text/" + name + ".txt")) {
      Error(index, f.offset, "script '" + Show(name) + "' does not exist");
    }
  }

  void CheckCharacter(int index, const Command& c, const FieldValues& v) {
    const Field* f = v.text[1];
    const long code = v.number[2];
    const long number = v.number[3];
    const int codeOffset = c.fields.size() > 2 ? c.fields[2].offset : c.endOffset;
    const int modeOffset = c.fields.size() > 3 ? c.fields[3].offset : c.endOffset;
    if (code < 0) {
      Error(index, codeOffset, "position code " + std::to_string(code) + " is negative");
      return;
    }
    const long slot = code % 10;
    const long distance = code / 10;
    if (slot > 2) {
      Error(index, codeOffset,
            "position code " + std::to_string(code) + " names slot " + std::to_string(slot) +
                "; slots are 0..2");
    }
    if (number < 0) {
      Error(index, modeOffset, "mode number " + std::to_string(number) + " is negative");
      return;
    }
    const long mode = number % 1000 % 100;
    const long hop = number % 1000 / 100;
    const long fade = number / 1000;
    if (mode > 7) {
      Error(index, modeOffset, "character mode " + std::to_string(mode) + " is outside 0..7");
    }
    if (hop > 1) {
      Error(index, modeOffset, "hop digit " + std::to_string(hop) + " is outside 0..1");
    }
    if (fade > 2) {
      Error(index, modeOffset, "fade digit " + std::to_string(fade) + " is outside 0..2");
    }
    if (mode == 3 || mode == 4) {
      const long target = mode == 3 ? slot + distance : slot - distance;
      if (distance < 1 || target < 0 || target > 2) {
        Error(index, codeOffset,
              std::string(mode == 3 ? "MoveRight" : "MoveLeft") + " from slot " +
                  std::to_string(slot) + " by " + std::to_string(distance) +
                  " leaves the three slots");
      }
    }
    if (f && mode <= 2) {
      RequirePicture(index, *f, "resource/img/chara/ch" + f->text + ".png", false);
    }
  }

  void CheckChoice(int index, const Command& c, long n) {
    const int countOffset = c.fields.size() > 1 ? c.fields[1].offset : c.endOffset;
    if (n < 1 || n > 5) {
      Error(index, countOffset, "S needs 1..5 options, not " + std::to_string(n));
      n = n < 1 ? 1 : 5;
    }
    int used = 0;
    const int count = static_cast<int>(file_.lines.size());
    struct OptionRow {
      int index, offset;
      std::string text;
    };
    std::vector<OptionRow> rowsOfOptions;
    for (int i = 0; i < n; ++i) {
      ++used;
      const int at = index + used;
      if (at >= count) {
        Error(index, countOffset, "option " + std::to_string(i) + " is missing: the script ends");
        break;
      }
      optionLines_.insert(at);
      const std::string& line = file_.lines[at].bytes;
      if (line.empty() || line[0] != '@') {
        Error(at, 0, "option " + std::to_string(i) + " must be an '@' line");
        continue;
      }
      const char rows = line.size() > 1 ? line[1] : 0;
      if (rows != '1' && rows != '2') {
        Error(at, 1, "an option line starts with '@1' or '@2' (its number of rows)");
        continue;
      }
      if (line.size() == 2) Warning(at, 2, "option " + std::to_string(i) + " has no text");
      CheckNameReferences(at, line.substr(2), 2);
      WarnOfSpanInOption(at, line.substr(2), 2);
      rowsOfOptions.push_back(OptionRow{at, 2, line.substr(2)});
      if (rows == '2') {
        ++used;
        if (index + used >= count) {
          Error(at, 1, "the second row of a two-row option is missing: the script ends");
          break;
        }
        optionLines_.insert(index + used);
        rowsOfOptions.push_back(OptionRow{index + used, 0, file_.lines[index + used].bytes});
      }
    }
    // The box is as wide as its longest row in bytes (10 px a byte and the frame); each
    // row must fit in it, and the box on the screen.
    size_t widest = 0;
    for (const OptionRow& r : rowsOfOptions) widest = std::max(widest, r.text.size());
    const int boxWidth = 10 * static_cast<int>(widest) + 64;
    for (const OptionRow& r : rowsOfOptions) {
      CheckFits(r.index, r.offset, r.text, kChoiceFont,
                std::min(boxWidth, kScreenWidth) - kChoiceTextX - kChoiceRightMargin,
                "the option row");
    }
    // At a larger size the box grows with it; past 780 px the options are drawn smaller.
    if (boxWidth <= kScreenWidth &&
        10 * static_cast<int>(widest) * kLargestFont / kChoiceFont + 64 > kLargestChoiceBox) {
      if (tooWideAtLargest_++ == 0) firstTooWideAtLargest_ = index;
    }
    if (boxWidth > kScreenWidth) {
      Error(index, countOffset,
            "the choice box is " + std::to_string(boxWidth) + " px wide for options of " +
                std::to_string(widest) + " bytes; the screen has " + std::to_string(kScreenWidth) +
                " (at most 73 bytes an option)");
    }
    for (long i = 0; i < n; ++i) {
      RequireLabel(index, c.fields[0], static_cast<unsigned char>('0' + i), "choice answer");
    }
    // The answers continue after their label lines; reading resumes on a fresh page state.
    pendingNewRow_ = true;
    unread_ = false;
    rowWrittenBy_ = -1;
  }

  // Text-flow model for the missing-click-wait warning: rows are counted as the typewriter
  // does, reading the file top to bottom; flow that leaves the line order resets it.
  void NewRow(int index) {
    if (fitRows_ == 0) fitRows_ = RowsThatFit();
    const int next = row_ + 1;
    if (unread_ && next >= fitRows_) {
      // The game's page holds three rows: a fourth clears it at once; a window picture
      // too short for three leaves the last ones outside it.
      Warning(index, 0,
              next >= kPageRows
                  ? "the page grows taller than the text window (" + std::to_string(fitRows_) +
                        " rows) without a click wait (#w): this row clears the page before "
                        "the rows above can be read"
                  : "this row lies below the text window, which shows " + std::to_string(fitRows_) +
                        (fitRows_ == 1 ? " row" : " rows"));
      unread_ = false;
    }
    rowWrittenBy_ = -1;
    if (next >= kPageRows) {
      row_ = 0;
      unread_ = false;
    } else {
      row_ = next;
    }
  }

  void TypeText(int index) {
    if (pendingNewRow_) {
      NewRow(index);
      pendingNewRow_ = false;
    } else if (rowWrittenBy_ >= 0 && rowWrittenBy_ != index) {
      // A command line between two texts keeps the typewriter on the row the first one
      // wrote: the second starts again at its beginning and overwrites it.
      Warning(index, 0,
              "this text overwrites the row that line " +
                  std::to_string(file_.lines[rowWrittenBy_].fileLine) +
                  " wrote (a command line between two texts keeps them on one row): put #w "
                  "(wait for a click) or #e (a new page) between them");
    }
    rowWrittenBy_ = index;
    unread_ = true;
  }

  void CheckTextLine(int index) {
    const std::string& line = file_.lines[index].bytes;
    if (!line.empty() && line[0] == '@') {
      Warning(index, 0, "an option line outside a choice is shown as text");
    }
    if (line.compare(0, 2, kFullWidthHash) == 0) {
      Warning(index, 0,
              "the line starts with a full-width '\xEF\xBC\x83', which is shown as text; a "
              "command starts with a half-width '#'");
    }
    const size_t hash = line.find('#');
    const MarkupProblem markup = FindMarkupProblem(line.substr(0, hash), !ScriptsUtf8());
    if (!markup.message.empty())
      Warning(index, markup.offset, markup.message + "; it is shown as written");
    if (ScriptsUtf8()) CheckSpansFitARow(index, line.substr(0, hash));
    // A UTF-8 story's text is wrapped to the window: only a Shift-JIS row can run out of it.
    if (!ScriptsUtf8()) {
      const int room = WindowWidth() - 2 * (kRowX - kWindowX);
      CheckFits(index, 0, line.substr(0, hash), kRowFont, room, "the row");
      NoteWidthAtLargest(index, line.substr(0, hash), room);
    }
    size_t i = 0;
    bool typed = false;
    while (i < line.size()) {
      unsigned char b = static_cast<unsigned char>(line[i]);
      if (b == '#') {
        CheckCommandAt(index, static_cast<int>(i));
        AfterCommand();
        return;  // after an inline command the interpreter goes on with the next line
      }
      if (!typed) {
        TypeText(index);
        typed = true;
      }
      if (b >= 0x80) {
        i += CharSizeAt(line, i);
      } else if (b == '%') {
        unsigned char d = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
        if (d < '0' || d > '9') {
          Error(index, static_cast<int>(i), "'%' must be followed by a name slot digit 0..9");
        }
        i += 2;
      } else {
        ++i;
      }
    }
    // The end of a text line or an empty line moves to a new row unless a command follows.
    const bool nextIsCommand = index + 1 < static_cast<int>(file_.lines.size()) &&
                               !file_.lines[index + 1].bytes.empty() &&
                               file_.lines[index + 1].bytes[0] == '#';
    if (!nextIsCommand && index + 1 < static_cast<int>(file_.lines.size())) NewRow(index + 1);
  }

  void AfterCommand() {
    switch (lastCommand_) {
      case 'w':
      case 'I':
      case 'e':
      case 'L':
      case 'R':
      case 'J':
      case 'm':
      case ';':
        rowWrittenBy_ = -1;  // the next text starts a row or a page of its own
        break;
      default:
        break;
    }
    switch (lastCommand_) {
      case 'w':
        unread_ = false;
        pendingNewRow_ = true;
        break;
      case 'I':
        pendingNewRow_ = true;
        break;
      case 'e':
      case 'L':
        row_ = 0;
        unread_ = false;
        pendingNewRow_ = false;
        break;
      case 'R':
        row_ = -1;
        unread_ = false;
        break;
      case 'J':
      case 'B':
      case 'r':
      case 'm':
      case ';':
        // What follows is reached from elsewhere (a choice answer, another branch).
        row_ = 0;
        unread_ = false;
        pendingNewRow_ = true;
        break;
      default:
        break;
    }
  }

  const ScriptFile& file_;
  const CheckOptions& options_;
  Diagnostics& out_;
  std::set<int> optionLines_;
  unsigned char lastCommand_ = 0;
  int fitRows_ = 0;  // rows the window shows, measured once
  int row_ = 0;
  int rowWrittenBy_ = -1;  // store line whose text the current row holds, -1 when none
  bool pendingNewRow_ = false;
  bool unread_ = false;
  int tooWideAtLargest_ = 0;  // rows and options that fit only at the normal size
  int firstTooWideAtLargest_ = 0;
};

}  // namespace

void CollectSetVariables(const std::vector<ScriptFile>& files, CheckOptions& options) {
  int variables = 0;
  int flags = 0;
  for (const ScriptFile& file : files) {
    for (const auto& line : file.lines) {
      const size_t hash = line.bytes.find('#');
      if (hash == std::string::npos || line.bytes.compare(0, 1, "@") == 0) continue;
      const Command c = ParseCommand(line.bytes, static_cast<int>(hash));
      if (c.character != 'v' || c.fields.size() < 2) continue;
      const std::string& name = c.fields[1].text;
      if (!IsVariableName(name.c_str()) && !IsLastingFlagName(name.c_str())) continue;
      if (options.setVariables.count(name)) continue;
      options.setVariables[name] = name[0] == '$' ? flags++ : variables++;
    }
  }
  options.variablesCollected = true;
}

void CheckScript(const ScriptFile& file, const CheckOptions& options, Diagnostics& out) {
  if (file.utf8Source) return;  // reported once when it was read
  ScriptChecker(file, options, out).Run();
}

void CheckStartScripts(const std::string& textFolder, const std::vector<std::string>& known,
                       Diagnostics& out) {
  static const char* const kStarts[2][2] = {
      {"text0", "the title's start button begins the story with it"},
      {"text1", "Enter on the title's start button begins the story with it"}};
  for (const auto& start : kStarts) {
    if (std::find(known.begin(), known.end(), start[0]) != known.end()) continue;
    AddError(out, textFolder + "/" + start[0] + ".txt", 1, 1,
             std::string("start script ") + start[0] + " is missing: " + start[1]);
  }
}

void CheckStoryFont(const std::string& dataRoot, Diagnostics& out) {
  if (dataRoot.empty() || IsFile(dataRoot + "/" + kBundledFont)) return;
  AddError(out, dataRoot + "/" + kBundledFont, 1, 1,
           "the game folder carries no font: players see the story in whatever font their "
           "system has, and under Windows none that shows it; copy the game's font and its "
           "licence (resource/font/ of a story made with 'hollowmere-script new') here");
}

void UseGameText(CheckOptions& options) {
  // A negative size asks for the font's line height instead of a width.
  options.measure = [](const std::string& sjis, int size) {
    int width = 0, height = 0;
    if (!MeasureText(sjis.c_str(), size < 0 ? -size : size, &width, &height)) return -1;
    return size < 0 ? height : width;
  };
  if (options.dataRoot.empty()) return;
  // The PNG header holds the picture's size, big-endian, at bytes 16..23.
  unsigned char header[24] = {};
  if (ReadFileBounded((options.dataRoot + "/resource/img/system/textwindow0.png").c_str(), header,
                      sizeof header) != static_cast<long>(sizeof header))
    return;
  if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return;
  auto be32 = [&](int at) {
    return static_cast<int>((static_cast<unsigned>(header[at]) << 24) | (header[at + 1] << 16) |
                            (header[at + 2] << 8) | header[at + 3]);
  };
  options.windowWidth = be32(16);
  options.windowHeight = be32(20);
}

std::string FindDataRoot(const std::string& path) {
  std::string dir = IsDirectory(path) ? path : Parent(path);
  if (IsDirectory(dir + "/resource/text")) return dir;
  if (LastPart(dir) == "text" && LastPart(Parent(dir)) == "resource") {
    return Parent(Parent(dir));
  }
  return std::string();
}

std::vector<std::string> CollectScriptPaths(const std::vector<std::string>& args,
                                            Diagnostics& out) {
  std::vector<std::string> paths;
  for (const std::string& arg : args) {
    if (IsFile(arg)) {
      paths.push_back(arg);
      continue;
    }
    if (!IsDirectory(arg)) {
      AddError(out, arg, 1, 1, "no such file or folder");
      continue;
    }
    std::string folder = IsDirectory(arg + "/resource/text") ? arg + "/resource/text" : arg;
    std::vector<std::string> found;
    if (DIR* d = opendir(folder.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) {
          found.push_back(folder + "/" + name);
        }
      }
      closedir(d);
    }
    std::sort(found.begin(), found.end());
    if (found.empty()) AddError(out, arg, 1, 1, "no scripts (*.txt) in this folder");
    paths.insert(paths.end(), found.begin(), found.end());
  }
  return paths;
}
