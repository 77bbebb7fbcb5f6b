// Wrapping a line of text into rows of a given width. Latin text (and any
// text written with spaces between words, as Korean is) breaks between
// words, after a space or a dash; a word longer than a row is broken inside.
// Japanese and Chinese text breaks between any two characters, except that
// no row starts with closing punctuation or a small kana (。、」）！？っ…) and
// none ends with an opening bracket (「（). Widths come from the caller, who
// measures as the text is drawn.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Splits UTF-8 text into its characters (a malformed byte is a character of
// its own).
std::vector<std::string> SplitCharacters(const std::string& utf8);

// The indices of the characters that begin a new row (the first row begins at
// 0 and is not listed), for rows at most `room` pixels wide. `width` gives
// the drawn width of a piece of text. A character may be a span of markup
// (scenario text's "{word|reading}"): it is never broken, and breaks beside
// it follow its words' first and last characters. Spaces at the end of a row are not
// counted against it. At most maxRows - 1 breaks are returned.
std::vector<int> WrapRows(const std::vector<std::string>& chars, int room,
                          const std::function<int(const std::string&)>& width, int maxRows = 64);

// Whether no row may start with the character, or end with it.
bool NoRowStartsWith(uint32_t codePoint);
bool NoRowEndsWith(uint32_t codePoint);
