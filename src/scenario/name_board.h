// The name entry's on-screen board: a grid of keys that a player without an
// input method, or with only a mouse or a pad, presses to spell a name. Kana
// (hiragana, katakana by its switch key) for a Japanese story; capitals,
// small letters by a shift key, digits and a space for a story in a language
// written with Latin letters. The layout, the moves between keys and what a
// key does to the name are here; the name entry (name_entry.cpp) runs it.
#pragma once
#include <cstdint>

enum NameBoardLayout { NameBoardKana = 0, NameBoardLatin = 1 };

enum NameBoardKeyKind {
  BoardKeyNone = 0,    // an empty cell
  BoardKeyChar,        // adds its character
  BoardKeyVoiced,      // ゛: the last kana voiced (か→が), or back (が→か)
  BoardKeySemiVoiced,  // ゜: the last kana half-voiced (は→ぱ), or back
  BoardKeySpace,       // one space between words
  BoardKeyShift,       // hiragana/katakana, capitals/small letters
  BoardKeyDelete,      // removes the last character
  BoardKeyDone,        // ends the entry
};

struct NameBoardKey {
  int kind = BoardKeyNone;
  uint32_t codePoint = 0;  // of a BoardKeyChar, as the shift state makes it
  int firstColumn = 0;     // a key may span several cells of its row
  int columns = 1;
};

constexpr int kNameBoardColumns = 13;
constexpr int kNameBoardMaxRows = 6;

// The layout for the story: Latin when its text is UTF-8 and its language is
// not Japanese, else kana.
int NameBoardLayoutFor(int textEncoding, const char* language);
int NameBoardRows(int layout);
// The key in a cell (kind BoardKeyNone outside the grid or in an empty cell).
NameBoardKey NameBoardKeyAt(int layout, int shifted, int row, int column);
// Moves the focus one key in a direction (dx, dy of -1, 0 or 1), passing over
// empty cells and the rest of a wide key, wrapping at the edges.
void MoveNameBoardFocus(int layout, int* row, int* column, int dx, int dy);

// Screen geometry: the cell under a point (false when none), and a key's box.
bool NameBoardCellAt(int layout, int x, int y, int* row, int* column);
void NameBoardKeyBox(int layout, int row, const NameBoardKey& key, int* x1, int* y1, int* x2,
                     int* y2);

// What pressing a key does to the name (zero-terminated, in the story's
// encoding, at most maxBytes bytes): characters are added only whole and only
// while the name stays within maxBytes. Returns the key's kind.
int PressNameBoardKey(int layout, int* shifted, int row, int column, char* name, int maxBytes);
// Removes the name's last character.
void EraseLastNameChar(char* name, int maxBytes);
// ゛ (semi = false) or ゜ (semi = true) on one kana: the marked form, the plain
// form again when it is marked already, 0 when the mark does not apply.
uint32_t MarkedKana(uint32_t codePoint, bool semi);
// Whether a name may take a space next: after a character, not after a space.
bool NameTakesSpace(const char* name);

// Draws the board with its lit key (none when lit is 0).
void DrawNameBoard(int layout, int shifted, int lit, int row, int column);
