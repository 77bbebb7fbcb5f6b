// The record of read lines: one bit a line for each script seen.
//
// File: one line per script, "NAME-IN-HEX FINGERPRINT BITS", the fingerprint
// in 8 hexadecimal digits and the 1000 bits as 250 hexadecimal digits.
#include "scenario/read_lines.h"

#include <cstdio>
#include <cstring>

#include "core/fnv1a.h"
#include "core/user_files.h"

ReadLineRecord readLines;

namespace {

constexpr const char* kFileName = "read-lines";
// Room for one line per kept script, at up to 300 bytes a line, plus 256 bytes for the heading and
// slack.
constexpr size_t kMaxFileBytes = kReadScripts * 300 + 256;
constexpr int kNameBytes = static_cast<int>(sizeof(ReadScript::name));

// Only lowercase digits are taken, as AppendHex writes them; an uppercase digit fails the entry
// and so the whole file.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes hex digits into out (exactly n bytes); false on a bad digit.
bool FromHex(const std::string& hex, unsigned char* out, size_t n) {
  // The text must be exactly two digits a byte: the fingerprint "0a1b2c3d" gives 4 bytes, and
  // seven or nine digits fail.
  if (hex.size() != 2 * n) return false;
  for (size_t i = 0; i < n; ++i) {
    const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return true;
}

void AppendHex(std::string& out, const unsigned char* bytes, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < n; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
}

// An entry with an empty name is a free slot and never matches, not even an empty name.
bool SameName(const ReadScript& s, const char* name) {
  return s.name[0] != 0 && strncmp(s.name, name, kNameBytes) == 0;
}

bool ParseEntry(const std::string& line, ReadScript* entry) {
  const size_t a = line.find(' ');
  const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
  if (b == std::string::npos) return false;
  const std::string nameHex = line.substr(0, a);
  // The name must be whole bytes and shorter than the field, so the zeroed entry keeps its
  // terminating zero.
  if (nameHex.empty() || nameHex.size() % 2 != 0 || nameHex.size() / 2 >= kNameBytes) return false;
  *entry = ReadScript{};
  if (!FromHex(nameHex, reinterpret_cast<unsigned char*>(entry->name), nameHex.size() / 2))
    return false;
  // A decoded zero byte would cut the name short, so strnlen must see every decoded byte.
  if (strnlen(entry->name, kNameBytes) != nameHex.size() / 2) return false;  // a zero byte inside
  unsigned char print[4];
  if (!FromHex(line.substr(a + 1, b - a - 1), print, 4)) return false;
  // Big-endian, the order FormatReadLines writes the four bytes in.
  entry->fingerprint = (uint32_t(print[0]) << 24) | (uint32_t(print[1]) << 16) |
                       (uint32_t(print[2]) << 8) | print[3];
  return FromHex(line.substr(b + 1), entry->bits, kReadBitBytes);
}

}  // namespace

uint32_t ScriptFingerprint() {
  // The script's own lines; what lies past its end in the store may be an
  // earlier script's. The lines up to the store's size count as empty, so a
  // script has the value it had when the whole store was hashed.
  const int end = ScriptEnd();
  uint32_t h = kFnv1aStart;
  // Every one of the kScriptLines lines is hashed, so the result does not depend on where the
  // script ends.
  for (int i = 0; i < kScriptLines; ++i)
    h = Fnv1aLine(h, i < end ? script.lines[i] : "", kLineBytes);
  return h;
}

void NoteScriptLoaded() {
  const uint32_t print = ScriptFingerprint();
  const char* name = script.currentScriptName;
  // Each load gets a higher count, stored in the entry's lastUse; the lowest lastUse marks the
  // entry loaded longest ago.
  readLines.useCounter += 1;
  int found = -1;
  for (int i = 0; i < kReadScripts && found < 0; ++i)
    if (SameName(readLines.scripts[i], name)) found = i;
  if (found < 0) {
    // A free entry, else the one loaded longest ago.
    found = 0;
    // The first free entry wins at once; otherwise the scan keeps the smallest lastUse, starting
    // from entry 0.
    for (int i = 0; i < kReadScripts; ++i) {
      const ReadScript& s = readLines.scripts[i];
      if (s.name[0] == 0) {
        found = i;
        break;
      }
      if (s.lastUse < readLines.scripts[found].lastUse) found = i;
    }
    readLines.scripts[found] = ReadScript{};
    // A name longer than the field is cut to kNameBytes - 1 bytes, so two names alike up to there
    // share one entry.
    snprintf(readLines.scripts[found].name, kNameBytes, "%.*s", kNameBytes - 1, name);
    readLines.scripts[found].fingerprint = print;
  }
  ReadScript& entry = readLines.scripts[found];
  // A new entry already holds this fingerprint; only a known script whose lines hash differently
  // loses its read bits.
  if (entry.fingerprint != print) {  // the script changed: its lines are new
    memset(entry.bits, 0, sizeof entry.bits);
    entry.fingerprint = print;
    readLines.dirty = 1;
  }
  entry.lastUse = readLines.useCounter;
  // An empty script name leaves no current entry, so MarkLineRead and LineRead then do nothing.
  readLines.current = name[0] != 0 ? found : -1;
}

void MarkLineRead(int line) {
  if (readLines.current < 0 || line < 0 || line >= kScriptLines) return;
  unsigned char& byte = readLines.scripts[readLines.current].bits[line / 8];
  const unsigned char bit = static_cast<unsigned char>(1u << (line % 8));
  // Dirty is raised only when a bit changes, so rereading lines causes no save.
  if (byte & bit) return;
  byte |= bit;
  readLines.dirty = 1;
}

bool LineRead(int line) {
  if (readLines.current < 0 || line < 0 || line >= kScriptLines) return false;
  return (readLines.scripts[readLines.current].bits[line / 8] >> (line % 8)) & 1;
}

std::string FormatReadLines(const ReadLineRecord& r) {
  std::string out = "# Hollowmere: lines read, by script\n";
  for (const ReadScript& s : r.scripts) {
    if (s.name[0] == 0) continue;
    AppendHex(out, reinterpret_cast<const unsigned char*>(s.name), strnlen(s.name, kNameBytes));
    const unsigned char print[4] = {static_cast<unsigned char>(s.fingerprint >> 24),
                                    static_cast<unsigned char>(s.fingerprint >> 16),
                                    static_cast<unsigned char>(s.fingerprint >> 8),
                                    static_cast<unsigned char>(s.fingerprint)};
    out += ' ';
    AppendHex(out, print, 4);
    out += ' ';
    AppendHex(out, s.bits, kReadBitBytes);
    out += '\n';
  }
  return out;
}

bool ParseReadLines(const std::string& text, ReadLineRecord* out) {
  *out = ReadLineRecord{};
  int count = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    ReadScript entry;
    // More entries than kReadScripts fail the whole file like a malformed line.
    if (count >= kReadScripts || !ParseEntry(line, &entry)) {
      *out = ReadLineRecord{};
      return false;
    }
    bool duplicate = false;
    // A repeated name keeps its first entry; later ones are skipped without failing.
    for (int i = 0; i < count; ++i) duplicate = duplicate || SameName(out->scripts[i], entry.name);
    if (duplicate) continue;
    out->scripts[count++] = entry;
  }
  return true;
}

void LoadReadLines() {
  std::string text;
  // An unreadable or malformed file starts an empty record.
  if (!ReadUserFile(kFileName, &text, kMaxFileBytes) || !ParseReadLines(text, &readLines))
    readLines = ReadLineRecord{};
}

void SaveReadLines() {
  if (readLines.dirty == 0) return;
  // Dirty stays set when the write fails, so the next call tries again.
  if (WriteUserFile(kFileName, FormatReadLines(readLines))) readLines.dirty = 0;
}
