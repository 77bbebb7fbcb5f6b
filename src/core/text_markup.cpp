// Inline markup: spans of ruby and colour, read, checked, measured and drawn.
//
// Invariants: every read stays below its `end` or `maxBytes` and stops at a
// terminator; a character's bytes are taken whole, so a Shift-JIS trail byte
// is never read as '{', '|' or '}'.
#include "core/text_markup.h"

#include <string.h>

#include "platform/platform.h"

namespace {

// The prefix that marks a span's first part as a colour; kColourPrefixBytes is its length without
// the terminator.
constexpr char kColourPrefix[] = "color=";
constexpr int kColourPrefixBytes = 6;

// Byte ranges that begin a two-byte Shift-JIS character; any other byte is taken as a character of
// one byte.
bool ShiftJisLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The bytes of the character at text[at], within end (at least 1).
int CharLength(const char* text, int at, int end, bool shiftJis) {
  // In UTF-8 the length is judged from the first byte alone: 0xF0 to 0xF4 gives 4, the rest of
  // 0xE0 and above gives 3, 0xC2 to 0xDF gives 2, and anything else, stray continuation bytes
  // included, gives 1.
  const unsigned char b = static_cast<unsigned char>(text[at]);
  int n = 1;
  if (shiftJis) {
    n = ShiftJisLead(b) ? 2 : 1;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
  } else if (b >= 0xE0) {
    n = 3;
  } else if (b >= 0xC2 && b < 0xE0) {
    n = 2;
  }
  // A character cut off by end or by a terminator is shortened to the bytes present, and the
  // result is never below 1, so every loop stepping by it always moves forward and stays inside
  // end.
  for (int k = 1; k < n; ++k)
    if (at + k >= end || text[at + k] == 0) return k;
  return n;
}

// A null text has length 0, and strnlen never reads past maxBytes even when no terminator comes
// first.
int Length(const char* text, int maxBytes) {
  return text == nullptr ? 0 : static_cast<int>(strnlen(text, static_cast<size_t>(maxBytes)));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "color=RRGGBB"; false when the part is not one.
bool ReadColour(const std::string& part, unsigned* colour) {
  // Accepts exactly twelve bytes: the prefix and six hex digits of either case, as "color=ff8800",
  // which reads as 0xFF8800. Any other length or a non-hex digit gives false and leaves *colour
  // unchanged.
  if (part.size() != kColourPrefixBytes + 6 ||
      part.compare(0, kColourPrefixBytes, kColourPrefix) != 0)
    return false;
  unsigned value = 0;
  for (size_t i = kColourPrefixBytes; i < part.size(); ++i) {
    const int d = HexDigit(part[i]);
    if (d < 0) return false;
    value = value * 16 + static_cast<unsigned>(d);
  }
  *colour = value;
  return true;
}

// Only the prefix is checked, so "color=12" looks like a colour while ReadColour refuses it;
// FindMarkupProblem uses the pair to report a bad colour.
bool LooksLikeColour(const std::string& part) {
  return part.compare(0, kColourPrefixBytes, kColourPrefix) == 0;
}

// The two parts of the span at text[at] of `bytes` bytes.
void SpanParts(const char* text, int at, int bytes, bool shiftJis, std::string* first,
               std::string* second) {
  // Relies on MarkupSpanBytes having found exactly one '|' inside the span, so the search always
  // stops on it before end.
  const int end = at + bytes - 1;  // the closing '}'
  int bar = at + 1;
  while (bar < end && text[bar] != '|') bar += CharLength(text, bar, end, shiftJis);
  // The first part sits between '{' and '|', the second between '|' and the closing '}'.
  first->assign(text + at + 1, static_cast<size_t>(bar - at - 1));
  second->assign(text + bar + 1, static_cast<size_t>(end - bar - 1));
}

// A first part that reads as a colour gives a coloured run whose text is the second part;
// otherwise the first part is the word and the second its ruby reading.
MarkedRun SpanRun(const std::string& first, const std::string& second) {
  MarkedRun run;
  if (ReadColour(first, &run.colour)) {
    run.coloured = true;
    run.text = second;
  } else {
    run.text = first;
    run.ruby = second;
  }
  return run;
}

// Counts whole characters, so a two-byte Shift-JIS character or a three-byte UTF-8 one counts as
// 1.
int CountChars(const std::string& text, bool shiftJis) {
  int count = 0;
  const int end = static_cast<int>(text.size());
  for (int i = 0; i < end; i += CharLength(text.c_str(), i, end, shiftJis)) ++count;
  return count;
}

// The first `chars` characters of text.
std::string FirstChars(const std::string& text, int chars, bool shiftJis) {
  // Stops at the end of the text, so asking for more characters than it holds returns all of it.
  const int end = static_cast<int>(text.size());
  int i = 0;
  for (int c = 0; c < chars && i < end; ++c) i += CharLength(text.c_str(), i, end, shiftJis);
  return text.substr(0, static_cast<size_t>(i));
}

// How far above its word's top a reading is drawn: the row's leading and its
// ruby's room hold it, clear of the word's glyphs.
int RubyRise(int size) {
  // For size 20 the ruby font is 12, so the reading is drawn 11 pixels above the word's top.
  return RubyFontSize(size) - 1;
}

// Any encoding other than TextUtf8 is read as Shift-JIS.
bool GameShiftJis() {
  return GetTextEncoding() != TextUtf8;
}

// Switches the shared font size only for the measurement and puts back the size that was set
// before.
int MeasureInGame(const std::string& text, int size) {
  const int kept = GetFontSize();
  if (kept != size) SetFontSize(size);
  const int width = GetTextWidth(text.c_str());
  if (kept != size) SetFontSize(kept);
  return width;
}

}  // namespace

// Returns the span's length from its '{' through its '}', or 0 when text[at] does not start a
// well-formed span: two non-empty parts split by one '|' and closed before end or a terminator.
// For "{ab|cd}" the result is 7.
int MarkupSpanBytes(const char* text, int at, int end, bool shiftJis) {
  // A span needs at least one byte after its '{', so a '{' in the last place before end is never
  // one.
  if (text == nullptr || at < 0 || at + 1 >= end || text[at] != '{') return 0;
  int bars = 0;
  int partBytes = 0;
  // Walks whole characters, so a Shift-JIS trail byte equal to '|' or '}' is stepped over instead
  // of being read as markup.
  for (int i = at + 1; i < end && text[i] != 0;) {
    const char c = text[i];
    // A '#' ends a text line's text: it starts the line's inline command.
    if (c == '{' || c == '#') return 0;
    if (c == '|') {
      // A second '|' or an empty first part makes the span invalid.
      if (bars != 0 || partBytes == 0) return 0;
      bars = 1;
      partBytes = 0;
      i += 1;
      continue;
    }
    // A '}' that comes before any '|', or right after it, gives 0.
    if (c == '}') return bars == 1 && partBytes > 0 ? i + 1 - at : 0;
    const int n = CharLength(text, i, end, shiftJis);
    partBytes += n;
    i += n;
  }
  return 0;
}

// A '{' that does not start a valid span is kept as plain text, and adjacent plain characters
// gather into a single run; "x{word|read}y" splits into the runs "x", "word" read as "read", and
// "y".
std::vector<MarkedRun> SplitMarkedText(const char* text, int maxBytes, bool shiftJis) {
  std::vector<MarkedRun> runs;
  const int end = Length(text, maxBytes);
  std::string plain;
  auto flush = [&]() {
    if (plain.empty()) return;
    MarkedRun run;
    run.text = plain;
    runs.push_back(run);
    plain.clear();
  };
  for (int i = 0; i < end;) {
    if (text[i] == '{') {
      // "{{" stands for a single '{' shown as it is and is never read as the start of a span.
      if (i + 1 < end && text[i + 1] == '{') {
        plain += '{';
        i += 2;
        continue;
      }
      const int span = MarkupSpanBytes(text, i, end, shiftJis);
      if (span > 0) {
        // Plain text gathered so far is pushed first, so runs keep the order of the text.
        flush();
        std::string first, second;
        SpanParts(text, i, span, shiftJis, &first, &second);
        runs.push_back(SpanRun(first, second));
        i += span;
        continue;
      }
    }
    // Plain characters are copied whole, with the same length rule as everywhere else in this
    // file.
    const int n = CharLength(text, i, end, shiftJis);
    plain.append(text + i, static_cast<size_t>(n));
    i += n;
  }
  // Pushes any plain text left after the last span; an empty text gives no runs at all.
  flush();
  return runs;
}

// Looks only at character starts, so a Shift-JIS trail byte equal to '{' does not count. A "{{" or
// a '{' that starts no span also gives true.
bool HoldsMarkup(const char* text, int maxBytes, bool shiftJis) {
  const int end = Length(text, maxBytes);
  for (int i = 0; i < end; i += CharLength(text, i, end, shiftJis))
    if (text[i] == '{') return true;
  return false;
}

// The HoldsMarkup test first spares the split for text with no '{' at all.
bool HoldsRuby(const char* text, int maxBytes, bool shiftJis) {
  if (!HoldsMarkup(text, maxBytes, shiftJis)) return false;
  for (const MarkedRun& run : SplitMarkedText(text, maxBytes, shiftJis))
    if (!run.ruby.empty()) return true;
  return false;
}

// Keeps what the reader sees as the main line: each span's word or coloured words, without
// readings or colour prefixes, and "{{" as one '{'.
std::string ShownWords(const char* text, int maxBytes, bool shiftJis) {
  if (!HoldsMarkup(text, maxBytes, shiftJis))
    return std::string(text, static_cast<size_t>(Length(text, maxBytes)));
  std::string words;
  for (const MarkedRun& run : SplitMarkedText(text, maxBytes, shiftJis)) words += run.text;
  return words;
}

// Returns the first span problem met, with its offset at that span's '{'; a default-built
// MarkupProblem means none was found.
MarkupProblem FindMarkupProblem(const std::string& text, bool shiftJis) {
  MarkupProblem problem;
  const char* t = text.c_str();
  const int end = static_cast<int>(text.size());
  for (int i = 0; i < end;) {
    if (t[i] != '{') {
      i += CharLength(t, i, end, shiftJis);
      continue;
    }
    if (i + 1 < end && t[i + 1] == '{') {
      i += 2;
      continue;
    }
    // Set before the walk so every message below points at the '{' of the span in question.
    problem.offset = i;
    // Walk the span as the game reads it, saying where it goes wrong.
    int bars = 0, firstBytes = 0, secondBytes = 0, at = i + 1;
    for (; at < end; at += CharLength(t, at, end, shiftJis)) {
      const char c = t[at];
      if (c == '{') {
        problem.message =
            "a '{' inside a span: spans do not nest (write '{{' for a '{' outside one)";
        return problem;
      }
      if (c == '}') break;
      if (c == '|') {
        if (bars == 1) {
          problem.message = "a span holds one '|', between the word and its reading or colour";
          return problem;
        }
        bars = 1;
        continue;
      }
      (bars == 0 ? firstBytes : secondBytes) += 1;
    }
    // Reaching the end with no '}' means the span never closes.
    if (at >= end) {
      problem.message =
          "the span '{' is not closed with '}' on this line (write '{{' for a '{' shown as it is)";
      return problem;
    }
    // A span closed without a '|', as "{word}", is reported here.
    if (bars == 0) {
      problem.message = "a span needs a '|': {word|reading} or {color=RRGGBB|words}";
      return problem;
    }
    const std::string first(t + i + 1, static_cast<size_t>(firstBytes));
    const std::string span(t + i, static_cast<size_t>(at + 1 - i));
    unsigned colour = 0;
    if (firstBytes == 0) {
      problem.message = "the span '" + span + "' has no word before its '|'";
      return problem;
    }
    // A first part with the "color=" prefix but not exactly six hex digits is reported instead of
    // being shown as a ruby word.
    if (LooksLikeColour(first) && !ReadColour(first, &colour)) {
      problem.message =
          "the colour in '" + span + "' is not six hex digits: write color=RRGGBB, as color=ff8800";
      return problem;
    }
    if (secondBytes == 0) {
      problem.message = "the span '" + span + "' has nothing after its '|'" +
                        (LooksLikeColour(first) ? " (the words to colour)" : " (the reading)");
      return problem;
    }
    // Carries on after the closing '}' of a span that passed every check.
    i = at + 1;
  }
  return MarkupProblem{};
}

// Three fifths of the text size, rounded to the nearest: size 20 gives (60 + 4) / 5 = 12, and size
// 24 gives 76 / 5 = 15.
int RubyFontSize(int size) {
  return (size * 3 + 4) / 5;
}

// For size 20 this gives 12 - 3 = 9.
int RubyRoom(int size) {
  return RubyFontSize(size) - 3;
}

// Each run is as wide as its word or its reading at the ruby size, whichever is wider; the text's
// width is the sum of those run widths.
int MarkedWidth(const char* text, int maxBytes, bool shiftJis, int size,
                const std::function<int(const std::string&, int)>& measure) {
  if (!HoldsMarkup(text, maxBytes, shiftJis))
    return measure(std::string(text, static_cast<size_t>(Length(text, maxBytes))), size);
  int width = 0;
  for (const MarkedRun& run : SplitMarkedText(text, maxBytes, shiftJis)) {
    int w = measure(run.text, size);
    if (!run.ruby.empty()) {
      const int r = measure(run.ruby, RubyFontSize(size));
      if (r > w) w = r;
    }
    width += w;
  }
  return width;
}

// Without a '{' this measures the raw text at the current size; otherwise each run is measured
// through MeasureInGame, and the font size is put back after each measurement.
int MarkedTextWidth(const char* text) {
  if (text == nullptr) return 0;
  const bool shiftJis = GameShiftJis();
  const int size = GetFontSize();
  // 1 << 20 bytes is taken as the upper bound on a line, since the game's own strings end at their
  // terminator well before it.
  if (!HoldsMarkup(text, 1 << 20, shiftJis)) return GetTextWidth(text);
  return MarkedWidth(text, 1 << 20, shiftJis, size, MeasureInGame);
}

// Draws the runs left to right and returns how far the pen moved, the same sum MarkedWidth gives
// for the whole text. A null text is drawn as "".
int DrawMarkedText(int x, int y, const char* text, unsigned colour, int hiddenChars) {
  if (text == nullptr) text = "";
  const bool shiftJis = GameShiftJis();
  if (!HoldsMarkup(text, 1 << 20, shiftJis)) {
    DrawText(x, y, text, colour);
    return GetTextWidth(text);
  }
  const int size = GetFontSize();
  const int rubySize = RubyFontSize(size);
  std::vector<MarkedRun> runs = SplitMarkedText(text, 1 << 20, shiftJis);
  // The last span still being typed: where it ends is measured whole, so
  // nothing moves as the rest of it appears.
  int lastSpan = -1;
  // Only a coloured span or one with a reading can be the last span; plain runs are never trimmed
  // here.
  for (int i = 0; i < static_cast<int>(runs.size()); ++i)
    if (runs[static_cast<size_t>(i)].coloured || !runs[static_cast<size_t>(i)].ruby.empty())
      lastSpan = i;
  int cx = x;
  for (int i = 0; i < static_cast<int>(runs.size()); ++i) {
    const MarkedRun& run = runs[static_cast<size_t>(i)];
    // The run's RRGGBB value is split into its red, green and blue bytes; a plain or ruby run
    // keeps the colour passed in.
    const unsigned runColour = run.coloured ? MakeColor(static_cast<int>((run.colour >> 16) & 0xFF),
                                                        static_cast<int>((run.colour >> 8) & 0xFF),
                                                        static_cast<int>(run.colour & 0xFF))
                                            : colour;
    std::string shown = run.text;
    std::string ruby = run.ruby;
    // Only the last span loses characters; every other run is drawn whole.
    if (i == lastSpan && hiddenChars > 0) {
      const int total = CountChars(run.text, shiftJis);
      // When hiddenChars is as large as the word, no word characters are left, and none of the
      // reading either.
      const int visible = total > hiddenChars ? total - hiddenChars : 0;
      shown = FirstChars(run.text, visible, shiftJis);
      const int rubyChars = CountChars(run.ruby, shiftJis);
      // The reading shows in step with the word, rounded up: a four-character word with one hidden
      // shows 3, and a six-character reading then shows (6 * 3 + 3) / 4 = 5.
      ruby =
          FirstChars(run.ruby, total > 0 ? (rubyChars * visible + total - 1) / total : 0, shiftJis);
    }
    // Widths come from the full run, not the trimmed one, so a span's place and centring stay the
    // same as more of it is shown.
    const int baseWidth = GetTextWidth(run.text.c_str());
    int unit = baseWidth;
    // The reading's width is measured at the ruby size, and the font goes back to the text size
    // before the word is drawn.
    if (!run.ruby.empty()) {
      SetFontSize(rubySize);
      const int rubyWidth = GetTextWidth(run.ruby.c_str());
      if (rubyWidth > unit) unit = rubyWidth;
      // The reading is centred on the wider of the word and the reading, so a reading longer than
      // its word pushes the runs after it to the right.
      if (!ruby.empty())
        DrawText(cx + (unit - rubyWidth) / 2, y - RubyRise(size), ruby.c_str(), runColour);
      SetFontSize(size);
    }
    // The word is centred in the same width as its reading, so the two line up.
    if (!shown.empty()) DrawText(cx + (unit - baseWidth) / 2, y, shown.c_str(), runColour);
    // The pen moves by the full width even while part of the span is hidden, so text after it
    // keeps its place.
    cx += unit;
  }
  return cx - x;
}
