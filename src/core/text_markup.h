// Inline markup in a text line, and text that holds it measured and drawn.
//
//   {漢字|かんじ}            ruby: the reading drawn small, centred over the word
//   {color=ff8800|warm light}  the words in a colour, six hex digits RRGGBB
//   {{                        a '{' shown as it is
//
// A span is '{', a part, '|', a part, '}', on one line; neither part is empty
// nor holds '{', '|', '}' or '#' (which starts the line's inline command). A '{' that starts no well-formed span is shown as
// it is. In a Shift-JIS text a trail byte is never read as markup.
//
// The page's rows keep the markup of their spans (and every '{' shown as it
// is written "{{"), so that a row, wherever it is copied (the backlog, a
// rollback point), draws as it did on the page.
#pragma once

#include <functional>
#include <string>
#include <vector>

// One piece of marked text: plain words, or a span.
struct MarkedRun {
  std::string text;  // the words shown (a ruby's base)
  std::string ruby;  // the reading over them, "" when none
  bool coloured = false;
  unsigned colour = 0;  // 0xRRGGBB when coloured
};

// The bytes of the well-formed span that starts at text[at] (a '{'), or 0.
// `end` bounds the text. Name references (%0..%9) inside count as text.
int MarkupSpanBytes(const char* text, int at, int end, bool shiftJis);

// The runs of marked text, read leniently: never fails. The text ends at its
// terminator or at `maxBytes`.
std::vector<MarkedRun> SplitMarkedText(const char* text, int maxBytes, bool shiftJis);

// True when the text holds a '{' (that is not a trail byte).
bool HoldsMarkup(const char* text, int maxBytes, bool shiftJis);
// True when the text holds a ruby span.
bool HoldsRuby(const char* text, int maxBytes, bool shiftJis);

// The words the text shows, without its markup and without the readings.
std::string ShownWords(const char* text, int maxBytes, bool shiftJis);

// What is wrong with the markup of a line's text (up to its inline command),
// for the author's tools. Empty when nothing is.
struct MarkupProblem {
  int offset = -1;  // the byte it starts at
  std::string message;
};
MarkupProblem FindMarkupProblem(const std::string& text, bool shiftJis);

// The ruby's font size for text of `size`, and the room a row holding ruby
// takes above its text.
int RubyFontSize(int size);
int RubyRoom(int size);

// The width of marked text at `size`, where measure(text, size) gives the
// drawn width of plain text. Equal to measure(text, size) for text that
// holds no markup.
int MarkedWidth(const char* text, int maxBytes, bool shiftJis, int size,
                const std::function<int(const std::string&, int)>& measure);

// The same, in the game's encoding and at the font size in force.
int MarkedTextWidth(const char* text);
// Draws marked text at (x, y) in `colour` (spans in their own), at the font
// size in force; returns its width. The last span's final `hiddenChars`
// characters are not drawn yet (the typewriter is still showing it), and of
// its ruby only the part in step with the base shown. Text without markup is
// one DrawText, as any other text.
int DrawMarkedText(int x, int y, const char* text, unsigned colour, int hiddenChars = 0);
