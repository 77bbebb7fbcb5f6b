/*
 * Splits a compiled script's bytes into the store lines the game's loader would build, and reports
 * each place where the file breaks that loader's rules. A module-wide flag, set through
 * SetScriptsUtf8, chooses Shift-JIS or UTF-8 character sizes for CharSizeAt, and through it for
 * SjisCharCount, column numbers and the 99- or 511-byte cut. Set the flag before reading or asking
 * for columns, since every result follows its value at the time of the call. ReadScriptFile reads
 * the file whole and passes the bytes to ReadScriptBytes, which records each store line's physical
 * line and start column.
 */
#include "script/script_file.h"

#include "platform/platform.h"

#include "platform/cp932.h"

namespace {

// The number of store lines the game keeps. The line that would be the 1001st, and everything
// after it, is dropped with one error.
constexpr int kStoreLines = 1000;
// The most bytes a store line holds: 99 for Shift-JIS, 511 for UTF-8. A longer physical line
// continues in the next store line.
constexpr size_t kShiftJisReadBytes = 99;
constexpr size_t kUtf8ReadBytes = 511;
// Shared by every function here; false means Shift-JIS.
bool scriptsUtf8 = false;

// Strips the folder and a trailing ".txt", so "text/scene01.txt" gives "scene01". Both '/' and '\'
// count as separators, and a name that is only ".txt" keeps its extension.
std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".txt") == 0)
    base.resize(base.size() - 4);
  return base;
}

}  // namespace

void SetScriptsUtf8(bool utf8) {
  scriptsUtf8 = utf8;
}

bool ScriptsUtf8() {
  return scriptsUtf8;
}

// At or past the end this returns 1, so callers stepping through text always move forward. In
// Shift-JIS a lead byte counts as two only when a byte follows it. In UTF-8 a byte that DecodeUtf8
// gives no positive length counts as one.
size_t CharSizeAt(const std::string& text, size_t i) {
  if (i >= text.size()) return 1;
  const unsigned char b = static_cast<unsigned char>(text[i]);
  if (!scriptsUtf8) return IsSjisLead(b) && i + 1 < text.size() ? 2 : 1;
  uint32_t cp = 0;
  const int n =
      DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()) + i, text.size() - i, &cp);
  return n > 0 ? static_cast<size_t>(n) : 1;
}

std::string ShowScriptText(const std::string& text) {
  return scriptsUtf8 ? text : Cp932ToUtf8(text.data(), text.size());
}

// Steps with CharSizeAt, so despite its name it follows the current encoding. A character that
// crosses the limit counts whole: with lead byte 0x82 at byte 0 and bytes = 1, the count is 1.
int SjisCharCount(const std::string& text, size_t bytes) {
  int count = 0;
  size_t i = 0;
  while (i < bytes && i < text.size()) {
    i += CharSizeAt(text, i);
    ++count;
  }
  return count;
}

// Example: a store line that starts at column 50 and whose first 4 bytes are two two-byte
// characters gives column 52 for offset 4.
int ScriptFile::Column(int index, int offset) const {
  if (index < 0 || index >= static_cast<int>(lines.size())) return 1;
  const StoreLine& l = lines[index];
  return l.startColumn + SjisCharCount(l.bytes, static_cast<size_t>(offset < 0 ? 0 : offset));
}

bool LooksLikeUtf8Source(const std::string& bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
  bool multiByte = false;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    // The length comes from the lead byte's high bits; 0 stands for a continuation byte or a byte
    // above 0xF7.
    size_t len = b < 0x80             ? 1
                 : (b & 0xE0) == 0xC0 ? 2
                 : (b & 0xF0) == 0xE0 ? 3
                 : (b & 0xF8) == 0xF0 ? 4
                                      : 0;
    // 0xC0 and 0xC1 would encode ASCII in two bytes, so they rule out UTF-8, as does a sequence
    // cut short by the end of the bytes.
    if (len == 0 || i + len > bytes.size() || (len == 2 && b < 0xC2)) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    multiByte = multiByte || len > 1;
    i += len;
  }
  // Plain ASCII is a source too when its lines end in LF alone: the compiler writes CR LF.
  const bool lfOnly =
      bytes.find('\n') != std::string::npos && bytes.find('\r') == std::string::npos;
  // Empty bytes, or ASCII with a CR or with no LF at all, read as a compiled script.
  return multiByte || lfOnly;
}

ScriptFile ReadScriptBytes(const std::string& path, const std::string& bytes, Diagnostics& out) {
  ScriptFile file;
  file.path = path;
  file.name = NameOf(path);
  // The cut length follows the encoding flag at the time of this call.
  const size_t kReadBytes = scriptsUtf8 ? kUtf8ReadBytes : kShiftJisReadBytes;
  if (!scriptsUtf8 && LooksLikeUtf8Source(bytes)) {
    // Read as Shift-JIS, a UTF-8 source gives a cascade of meaningless errors; one clear
    // one says what to do instead.
    file.utf8Source = true;
    AddError(out, path, 1, 1,
             "this is a UTF-8 source; the game reads compiled Shift-JIS scripts: compile it "
             "first with 'hollowmere-script build " +
                 path + " -o GAME/resource/text' and check the output");
    return file;
  }
  size_t pos = 0;
  int physical = 0;
  bool dropReported = false;
  // Each pass takes one physical line up to CR LF. If the last line has no break, the flag is
  // cleared. Empty bytes leave no store lines and the flag true.
  while (pos < bytes.size()) {
    ++physical;
    size_t end = bytes.find("\r\n", pos);
    size_t next = end == std::string::npos ? bytes.size() : end + 2;
    if (end == std::string::npos) {
      end = bytes.size();
      file.lastLineEndsWithBreak = false;
    }
    std::string text = bytes.substr(pos, end - pos);
    // A lone LF, like a zero byte below, stays in the line's bytes; both are only reported, at
    // their character column.
    size_t lf = text.find('\n');
    if (lf != std::string::npos) {
      AddError(out, path, physical, SjisCharCount(text, lf) + 1,
               "line break without CR; the game reads only CR LF as a line break");
    }
    size_t zero = text.find('\0');
    if (zero != std::string::npos) {
      AddError(out, path, physical, SjisCharCount(text, zero) + 1, "zero byte ends the line here");
    }
    // One physical line fills as many store lines as it needs, 99 bytes each.
    size_t offset = 0;
    // A do-while, so that an empty physical line still fills one empty store line.
    do {
      size_t take = text.size() - offset;
      if (take > kReadBytes) {
        take = kReadBytes;
        // Never split a two-byte character: stop before a lead byte in the last place.
        size_t i = offset;
        // Steps whole characters and stops before one that would cross the limit. With a two-byte
        // character starting at byte 98 of the chunk, take becomes 98.
        while (i < offset + kReadBytes) {
          size_t size = CharSizeAt(text, i);
          if (i + size > offset + kReadBytes) break;
          i += size;
        }
        take = i - offset;
      }
      // Checked before each store line, and reported once. The break ends this physical line;
      // later lines arrive here again and stop without a message.
      if (static_cast<int>(file.lines.size()) >= kStoreLines) {
        if (!dropReported) {
          AddError(out, path, physical, SjisCharCount(text, offset) + 1,
                   "the game keeps 1000 lines; this line and everything after it are dropped");
          dropReported = true;
        }
        break;
      }
      StoreLine line;
      line.bytes = text.substr(offset, take);
      line.fileLine = physical;
      // Counts characters, not bytes, from the physical line's start.
      line.startColumn = SjisCharCount(text, offset) + 1;
      file.lines.push_back(line);
      offset += take;
      if (offset < text.size()) {
        AddError(out, path, physical, SjisCharCount(text, offset) + 1,
                 "line is longer than " + std::to_string(kReadBytes) +
                     " bytes; the loader cuts it here and reads the rest as the next line");
      }
    } while (offset < text.size());
    pos = next;
  }
  return file;
}

bool ReadWholeRegularFile(const std::string& path, std::string* out) {
  // The buffer is one byte past 8 MiB, so that a count above kMaxBytes can be seen and refused
  // rather than cut. A refused read leaves *out empty.
  constexpr size_t kMaxBytes = 8u << 20;
  out->assign(kMaxBytes + 1, '\0');
  const long n =
      ReadFileBounded(path.c_str(), reinterpret_cast<unsigned char*>(&(*out)[0]), out->size());
  if (n < 0 || static_cast<size_t>(n) > kMaxBytes) {
    out->clear();
    return false;
  }
  // Shrinks the buffer to the bytes actually read.
  out->resize(static_cast<size_t>(n));
  return true;
}

// An unreadable file leaves `file` untouched and adds no diagnostic. Once the file is read the
// result is true, whatever errors ReadScriptBytes adds.
bool ReadScriptFile(const std::string& path, ScriptFile& file, Diagnostics& out) {
  std::string bytes;
  if (!ReadWholeRegularFile(path, &bytes)) return false;
  file = ReadScriptBytes(path, bytes, out);
  return true;
}
