/*
 * Turns UTF-8 script source into the game's line format, one source line at a time, and reports
 * problems to Diagnostics. CompileScriptText splits lines and passes each to CheckMarkup. It then
 * decodes each character with DecodeUtf8, encodes it with Cp932Bytes, or copies its UTF-8 bytes
 * when utf8Output is set, and checks the line's byte length. Every column in a report counts
 * characters, not bytes.
 */
#include "script/compile.h"

#include <cstdint>
#include <cstdio>

#include "core/text_markup.h"
#include "platform/cp932.h"

namespace {

// One code point to CP932 bytes; empty when CP932 has no such character.
std::string Cp932Bytes(uint32_t cp) {
  // A negative result means no mapping. Values above 0xFF are two-byte codes, high byte first, so
  // 0x8140 becomes bytes 0x81 then 0x40.
  int bytes = EncodeCp932(cp);
  if (bytes < 0) return std::string();
  if (bytes > 0xFF)
    return std::string{static_cast<char>(bytes >> 8), static_cast<char>(bytes & 0xFF)};
  return std::string(1, static_cast<char>(bytes));
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed.
int DecodeUtf8(const std::string& s, size_t i, uint32_t& cp) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  int len = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    cp = b & 0x1F;
    len = 2;
  } else if ((b & 0xF0) == 0xE0) {
    cp = b & 0x0F;
    len = 3;
  } else if ((b & 0xF8) == 0xF0) {
    cp = b & 0x07;
    len = 4;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the string counts as malformed.
  if (i + len > s.size()) return 0;
  for (int k = 1; k < len; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Minimum code points per length reject overlong forms: C0 80 decodes to 0, which is below 0x80,
  // so it returns 0. Surrogates and values past 0x10FFFF are rejected too.
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Warns of markup in a text line (up to its inline command) that the game
// cannot read as a span, at the character it starts at.
void CheckMarkup(const std::string& line, const std::string& fileName, int lineNumber,
                 Diagnostics& out) {
  if (line.empty() || line[0] == '#' || line[0] == '@') return;
  // Only the text before the first '#' is checked, since an inline command follows it.
  const std::string text = line.substr(0, line.find('#'));
  const MarkupProblem problem = FindMarkupProblem(text, false);
  if (problem.message.empty()) return;
  int column = 1;
  // problem.offset is in bytes; counting only bytes that are not UTF-8 continuation bytes turns it
  // into a 1-based character column.
  for (int i = 0; i < problem.offset && i < static_cast<int>(text.size()); ++i)
    if ((static_cast<unsigned char>(text[static_cast<size_t>(i)]) & 0xC0) != 0x80) ++column;
  AddWarning(out, fileName, lineNumber, column, problem.message + "; it is shown as written");
}

std::string CodePointName(uint32_t cp) {
  char buf[16];
  snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace

std::string CompileScriptText(const std::string& utf8, const std::string& fileName,
                              Diagnostics& out, bool utf8Output) {
  const size_t maxBytes = static_cast<size_t>(utf8Output ? kMaxUtf8LineBytes : kMaxLineBytes);
  std::string result;
  size_t i = 0;
  // A leading byte-order mark is skipped and never reaches the output.
  if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  int lineNumber = 0;
  while (i < utf8.size()) {
    ++lineNumber;
    size_t end = utf8.find('\n', i);
    size_t next = end == std::string::npos ? utf8.size() : end + 1;
    if (end == std::string::npos) end = utf8.size();
    // Dropping a CR before the LF makes CR LF and LF sources compile alike.
    if (end > i && utf8[end - 1] == '\r') --end;

    CheckMarkup(utf8.substr(i, end - i), fileName, lineNumber, out);
    std::string bytes;
    int column = 0;
    bool overlong = false;
    for (size_t p = i; p < end;) {
      ++column;
      uint32_t cp = 0;
      int len = DecodeUtf8(utf8, p, cp);
      if (len == 0) {
        AddError(out, fileName, lineNumber, column, "malformed UTF-8 byte sequence");
        // Skipping a single byte resynchronises after a bad sequence, so each bad byte gets its
        // own error and column.
        ++p;
        continue;
      }
      p += len;
      if (cp == 0) {
        // The NUL is reported and left out of the output.
        AddError(out, fileName, lineNumber, column, "a zero byte ends the line in the game");
        continue;
      }
      if (cp == 0xFF03 && column == 1) {
        AddWarning(out, fileName, lineNumber, column,
                   "the line starts with a full-width '\xEF\xBC\x83', which is shown as text; a "
                   "command starts with a half-width '#'");
      }
      std::string sjis = utf8Output ? std::string(utf8, p - len, len) : Cp932Bytes(cp);
      if (sjis.empty()) {
        std::string shown(utf8, p - len, len);
        AddError(out, fileName, lineNumber, column,
                 "character '" + shown + "' (" + CodePointName(cp) + ") has no Shift-JIS form");
        // '?' stands in so the line keeps its remaining characters.
        sjis = "?";
      }
      // The length error is reported once per line, at the first character that crosses maxBytes;
      // e.g. 98 bytes plus a two-byte character makes 100 > 99. The line is still output whole.
      if (!overlong && bytes.size() + sjis.size() > maxBytes) {
        overlong = true;
        AddError(out, fileName, lineNumber, column,
                 "line is longer than " + std::to_string(maxBytes) +
                     (utf8Output ? " bytes" : " Shift-JIS bytes") + "; the loader splits it here");
      }
      bytes += sjis;
    }
    result += bytes;
    // Every line, including a last one without LF, ends in CR LF; a final LF adds no empty line
    // because the loop stops at the text's end.
    result += "\r\n";
    i = next;
  }
  return result;
}

std::string SjisTextToUtf8(const std::string& sjis) {
  return Cp932ToUtf8(sjis.data(), sjis.size());
}

std::string Utf8TextToSjis(const std::string& utf8) {
  return Utf8ToCp932(utf8.data(), utf8.size());
}
