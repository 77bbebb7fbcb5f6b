#include "script/compile.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace {

// Converts a whole buffer with iconv; unconvertible input is replaced by '?'.
std::string IconvAll(const char* to, const char* from, const std::string& in, size_t unitBytes) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out;
  char buf[256];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, dst - buf);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out.push_back('?');
      size_t skip = unitBytes < srcLeft ? unitBytes : srcLeft;
      src += skip;
      srcLeft -= skip;
    }
  }
  iconv_close(cd);
  return out;
}

// One code point to CP932 bytes; empty when CP932 has no such character.
class CodePointConverter {
 public:
  CodePointConverter() : cd_(iconv_open("CP932", "UTF-32LE")) {}
  ~CodePointConverter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  std::string Convert(uint32_t cp) {
    if (cp < 0x80) return std::string(1, static_cast<char>(cp));
    auto found = cache_.find(cp);
    if (found != cache_.end()) return found->second;
    std::string result;
    if (cd_ != reinterpret_cast<iconv_t>(-1)) {
      char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                    static_cast<char>((cp >> 16) & 0xFF), static_cast<char>((cp >> 24) & 0xFF)};
      char outBuf[8];
      char* src = in;
      size_t srcLeft = 4;
      char* dst = outBuf;
      size_t dstLeft = sizeof outBuf;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) {
        result.assign(outBuf, dst - outBuf);
      }
    }
    cache_[cp] = result;
    return result;
  }

 private:
  iconv_t cd_;
  std::unordered_map<uint32_t, std::string> cache_;
};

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
  if (i + len > s.size()) return 0;
  for (int k = 1; k < len; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

std::string CodePointName(uint32_t cp) {
  char buf[16];
  snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace

std::string CompileScriptText(const std::string& utf8, const std::string& fileName,
                              Diagnostics& out) {
  static CodePointConverter converter;
  std::string result;
  size_t i = 0;
  if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  int lineNumber = 0;
  while (i < utf8.size()) {
    ++lineNumber;
    size_t end = utf8.find('\n', i);
    size_t next = end == std::string::npos ? utf8.size() : end + 1;
    if (end == std::string::npos) end = utf8.size();
    if (end > i && utf8[end - 1] == '\r') --end;

    std::string bytes;
    int column = 0;
    bool overlong = false;
    for (size_t p = i; p < end;) {
      ++column;
      uint32_t cp = 0;
      int len = DecodeUtf8(utf8, p, cp);
      if (len == 0) {
        AddError(out, fileName, lineNumber, column, "malformed UTF-8 byte sequence");
        ++p;
        continue;
      }
      p += len;
      if (cp == 0) {
        AddError(out, fileName, lineNumber, column, "a zero byte ends the line in the game");
        continue;
      }
      if (cp == 0xFF03 && column == 1) {
        AddWarning(out, fileName, lineNumber, column,
                   "the line starts with a full-width '\xEF\xBC\x83', which is shown as text; a "
                   "command starts with a half-width '#'");
      }
      std::string sjis = converter.Convert(cp);
      if (sjis.empty()) {
        std::string shown(utf8, p - len, len);
        AddError(out, fileName, lineNumber, column,
                 "character '" + shown + "' (" + CodePointName(cp) + ") has no Shift-JIS form");
        sjis = "?";
      }
      if (!overlong && bytes.size() + sjis.size() > static_cast<size_t>(kMaxLineBytes)) {
        overlong = true;
        AddError(out, fileName, lineNumber, column,
                 "line is longer than " + std::to_string(kMaxLineBytes) +
                     " Shift-JIS bytes; the loader splits it here");
      }
      bytes += sjis;
    }
    result += bytes;
    result += "\r\n";
    i = next;
  }
  return result;
}

std::string SjisTextToUtf8(const std::string& sjis) {
  return IconvAll("UTF-8", "CP932", sjis, 1);
}

std::string Utf8TextToSjis(const std::string& utf8) {
  return IconvAll("CP932", "UTF-8", utf8, 1);
}
