// Line wrapping: break opportunities, then the greedy fill of each row.
#include "scenario/line_wrap.h"

#include "core/text_markup.h"
#include "platform/cp932.h"

namespace {

uint32_t CodePointOf(const std::string& ch) {
  uint32_t cp = 0;
  if (DecodeUtf8((const unsigned char*)ch.data(), ch.size(), &cp) == 0) return 0xFFFD;
  return cp;
}

bool IsSpace(uint32_t cp) {
  return cp == ' ' || cp == 0x3000 || cp == '\t';
}

// Scripts written without spaces between words: any two characters may be
// broken between (Hangul is written with spaces and wraps as words do).
bool IsIdeographicScript(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x30FF) || (cp >= 0x31C0 && cp <= 0x31FF) ||
         (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool IsDash(uint32_t cp) {
  return cp == '-' || cp == 0x2013 || cp == 0x2014 || cp == 0x2015;
}

// A character's code points as the break rules see it: its first and its
// last. A span of markup (one character to the wrapping) is its words'.
void EndsOf(const std::string& ch, uint32_t* first, uint32_t* last) {
  if (ch.size() > 2 && ch[0] == '{') {
    const std::vector<std::string> words =
        SplitCharacters(ShownWords(ch.c_str(), static_cast<int>(ch.size()), false));
    if (!words.empty()) {
      *first = CodePointOf(words.front());
      *last = CodePointOf(words.back());
      return;
    }
  }
  *first = *last = CodePointOf(ch);
}

// May a row begin at chars[i] (i > 0)? cps holds each character's first
// code point, lasts its last.
bool BreakBefore(const std::vector<uint32_t>& cps, const std::vector<uint32_t>& lasts, size_t i) {
  const uint32_t prev = lasts[i - 1], cur = cps[i];
  if (IsSpace(cur) || NoRowStartsWith(cur) || NoRowEndsWith(prev)) return false;
  if (IsSpace(prev)) return true;
  if (IsIdeographicScript(prev) || IsIdeographicScript(cur)) return true;
  return IsDash(prev) && !IsDash(cur) && i >= 2 && !IsSpace(lasts[i - 2]);
}

}  // namespace

bool NoRowStartsWith(uint32_t cp) {
  static const uint32_t kList[] = {
      0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x309B,
      0x309C, 0x30FD, 0x30FE, 0x309D, 0x309E, 0x3005, 0x30FC, 0x300D, 0x300F, 0xFF09,
      0xFF3D, 0xFF5D, 0x3015, 0x3009, 0x300B, 0x3011, 0x3019, 0x3017, 0x2019, 0x201D,
      0x2026, 0x2025, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
      0x3087, 0x308E, 0x3095, 0x3096, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
      0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x301C, 0xFF5E, 0x00BB, ',',
      '.',    '!',    '?',    ':',    ';',    ')',    ']',    '}',    '%'};
  for (uint32_t c : kList)
    if (c == cp) return true;
  return false;
}

bool NoRowEndsWith(uint32_t cp) {
  static const uint32_t kList[] = {0x300C, 0x300E, 0xFF08, 0xFF3B, 0xFF5B, 0x3014, 0x3008,
                                   0x300A, 0x3010, 0x3018, 0x3016, 0x2018, 0x201C, 0x00AB,
                                   0x00BF, 0x00A1, '(',    '[',    '{'};
  for (uint32_t c : kList)
    if (c == cp) return true;
  return false;
}

std::vector<std::string> SplitCharacters(const std::string& utf8) {
  std::vector<std::string> out;
  const unsigned char* p = (const unsigned char*)utf8.data();
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = 0;
    int n = DecodeUtf8(p + i, utf8.size() - i, &cp);
    if (n == 0) n = 1;
    out.push_back(utf8.substr(i, (size_t)n));
    i += (size_t)n;
  }
  return out;
}

std::vector<int> WrapRows(const std::vector<std::string>& chars, int room,
                          const std::function<int(const std::string&)>& width, int maxRows) {
  std::vector<int> breaks;
  std::vector<uint32_t> cps(chars.size()), lasts(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) EndsOf(chars[i], &cps[i], &lasts[i]);
  const size_t n = chars.size();
  size_t start = 0;
  while (start < n && (int)breaks.size() < maxRows - 1) {
    // Grow the row one character at a time while it fits, remembering the
    // last place it may be broken.
    std::string row;
    size_t lastBreak = 0;  // 0: none in this row yet
    size_t i = start;
    size_t end = n;
    for (; i < n; ++i) {
      if (i > start && BreakBefore(cps, lasts, i)) lastBreak = i;
      row += chars[i];
      if (IsSpace(cps[i])) continue;  // a space at the row's end takes no room
      if (width(row) <= room) continue;
      if (i == start) {  // one character wider than the row: it stands alone
        end = i + 1;
      } else if (lastBreak > start) {
        end = lastBreak;
      } else {
        // One word fills the row: break inside it, keeping the row's last
        // character with the next one when that one may not begin a row.
        end = i;
        if (NoRowStartsWith(cps[i]) && i - 1 > start) end = i - 1;
      }
      break;
    }
    if (i == n) break;  // the rest fits
    breaks.push_back((int)end);
    start = end;
    while (start < n && IsSpace(cps[start]) && cps[start] != 0x3000) ++start;
    if (start >= n) {
      breaks.pop_back();
      break;
    }
    // A row that starts after skipped spaces begins at its first letter.
    if (start != end) breaks.back() = (int)start;
  }
  return breaks;
}
