/*
 * Converts text between CP932 bytes and Unicode code points using the decode tables from
 * cp932_table.inc. Decoding reads those tables directly. Encoding uses their inverse, which is
 * built once on the first call to EncodeCp932. The whole-text converters turn every byte or
 * character they cannot carry into '?'. WholeCharacterBytes and ConvertTextField trim a converted
 * result so that it fits a fixed-size field without splitting a character.
 */
#include "platform/cp932.h"

namespace {

#include "platform/cp932_table.inc"

constexpr unsigned short kNone = 0xFFFF;
constexpr int kTrailFirst = 0x40;
constexpr int kTrailLast = 0xFC;

// Lead bytes 0x81..0x9F give rows 0..30 and 0xE0..0xFC give rows 31..59, so 0xE0 gives row 31.
// Every other byte returns -1 and is read as a single-byte character.
int LeadRow(unsigned char b) {
  if (b >= 0x81 && b <= 0x9F) return b - 0x81;
  if (b >= 0xE0 && b <= 0xFC) return b - 0xE0 + (0x9F - 0x81 + 1);
  return -1;
}

// Code point -> CP932 bytes for the whole Basic Multilingual Plane (CP932 has
// nothing beyond it): the inverse of the decode tables, the first byte sequence
// of a duplicated character winning, then the listed exceptions.
struct EncodeTable {
  // Indexed by code point: the byte value of a single-byte character, or lead << 8 | trail for a
  // two-byte one, else kNone.
  unsigned short bytes[0x10000];
  EncodeTable() {
    for (unsigned short& b : bytes) b = kNone;
    for (int b = 0; b < 256; b++) {
      unsigned short cp = kCp932Single[b];
      // Single bytes are filled before the double-byte rows, so a code point with both forms keeps
      // its one-byte form.
      if (cp != kNone && bytes[cp] == kNone) bytes[cp] = (unsigned short)b;
    }
    for (size_t row = 0; row < sizeof kCp932Leads; row++) {
      for (int trail = kTrailFirst; trail <= kTrailLast; trail++) {
        unsigned short cp = kCp932Double[row][trail - kTrailFirst];
        if (cp != kNone && bytes[cp] == kNone)
          bytes[cp] = (unsigned short)(kCp932Leads[row] << 8 | trail);
      }
    }
    // Extras run last and override whatever the inversion chose; a second entry of 0 removes the
    // mapping.
    for (const auto& extra : kCp932EncodeExtra) bytes[extra[0]] = extra[1] == 0 ? kNone : extra[1];
  }
};

// A function-local static, so the 128 KiB table is built on the first encode and never for
// programs that only decode.
const EncodeTable& Encoder() {
  static const EncodeTable table;
  return table;
}

}  // namespace

int DecodeCp932(const unsigned char* text, size_t len, uint32_t* codePoint) {
  if (len == 0) return 0;
  int row = LeadRow(text[0]);
  if (row < 0) {
    unsigned short cp = kCp932Single[text[0]];
    if (cp == kNone) return 0;
    *codePoint = cp;
    return 1;
  }
  // A lead byte whose trail is missing or outside 0x40..0xFC is not a character, so the caller's
  // fallback consumes just the lead.
  if (len < 2 || text[1] < kTrailFirst || text[1] > kTrailLast) return 0;
  unsigned short cp = kCp932Double[row][text[1] - kTrailFirst];
  if (cp == kNone) return 0;
  *codePoint = cp;
  return 2;
}

int EncodeCp932(uint32_t codePoint) {
  if (codePoint > 0xFFFF) return -1;
  unsigned short b = Encoder().bytes[codePoint];
  return b == kNone ? -1 : b;
}

int DecodeUtf8(const unsigned char* text, size_t len, uint32_t* codePoint) {
  if (len == 0) return 0;
  unsigned char b = text[0];
  if (b < 0x80) {
    *codePoint = b;
    return 1;
  }
  int n;
  uint32_t cp, least;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, cp = b & 0x1F, least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, cp = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, cp = b & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (len < (size_t)n) return 0;
  for (int i = 1; i < n; i++) {
    if ((text[i] & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (text[i] & 0x3F);
  }
  // Rejects overlong forms the first-byte ranges let through: E0 80 80 decodes to 0, which is
  // below 0x800.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *codePoint = cp;
  return n;
}

void AppendUtf8(std::string* out, uint32_t cp) {
  if (cp < 0x80) {
    *out += (char)cp;
  } else if (cp < 0x800) {
    *out += (char)(0xC0 | cp >> 6);
    *out += (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out += (char)(0xE0 | cp >> 12);
    *out += (char)(0x80 | ((cp >> 6) & 0x3F));
    *out += (char)(0x80 | (cp & 0x3F));
  } else {
    *out += (char)(0xF0 | cp >> 18);
    *out += (char)(0x80 | ((cp >> 12) & 0x3F));
    *out += (char)(0x80 | ((cp >> 6) & 0x3F));
    *out += (char)(0x80 | (cp & 0x3F));
  }
}

std::string Cp932ToUtf8(const char* text, size_t len) {
  const unsigned char* p = (const unsigned char*)text;
  std::string out;
  out.reserve(len + len / 2);
  for (size_t i = 0; i < len;) {
    uint32_t cp = 0;
    int n = DecodeCp932(p + i, len - i, &cp);
    if (n == 0) {
      out += '?';
      i++;
    } else {
      AppendUtf8(&out, cp);
      i += (size_t)n;
    }
  }
  return out;
}

std::string Utf8ToCp932(const char* text, size_t len) {
  const unsigned char* p = (const unsigned char*)text;
  std::string out;
  out.reserve(len);
  for (size_t i = 0; i < len;) {
    uint32_t cp = 0;
    int n = DecodeUtf8(p + i, len - i, &cp);
    // Both undecodable input and characters with no CP932 form become one '?'.
    int bytes = n == 0 ? -1 : EncodeCp932(cp);
    if (bytes < 0) {
      out += '?';
    } else if (bytes > 0xFF) {
      out += (char)(bytes >> 8);
      out += (char)(bytes & 0xFF);
    } else {
      out += (char)bytes;
    }
    // A malformed byte advances by one, so each bad byte yields its own '?'.
    i += n == 0 ? 1 : (size_t)n;
  }
  return out;
}

size_t WholeCharacterBytes(const char* text, size_t len, size_t room, bool utf8) {
  if (text == nullptr) return 0;
  size_t end = 0;
  while (end < len) {
    const unsigned char b = static_cast<unsigned char>(text[end]);
    size_t n = 1;
    if (utf8 && b >= 0x80) {
      uint32_t cp = 0;
      const int k = DecodeUtf8(reinterpret_cast<const unsigned char*>(text) + end, len - end, &cp);
      n = k > 0 ? static_cast<size_t>(k) : 1;
    } else if (!utf8 && LeadRow(b) >= 0) {
      n = 2;
    }
    // With room 3 and the text A, a two-byte character and another two-byte one, end goes 1, then
    // 3, and stops there because 5 > 3. A lead byte at the very end is dropped because end + 2
    // exceeds len.
    if (end + n > room || end + n > len) break;
    end += n;
  }
  return end;
}

void ConvertTextField(char* text, size_t size, bool toUtf8) {
  if (text == nullptr || size == 0) return;
  size_t len = 0;
  while (len < size && text[len] != 0) ++len;
  const std::string after = toUtf8 ? Cp932ToUtf8(text, len) : Utf8ToCp932(text, len);
  const size_t kept = WholeCharacterBytes(after.data(), after.size(), size - 1, toUtf8);
  // kept is at most size - 1, so the field always ends with at least one zero byte.
  for (size_t i = 0; i < size; ++i) text[i] = i < kept ? after[i] : 0;
}
