// The name entry's on-screen board: layouts, moves, key presses and drawing.
// Characters are kept as code points and put into the story's encoding
// (Shift-JIS or UTF-8) only when they join the name or are drawn.
#include "scenario/name_board.h"

#include <cstring>
#include <string>

#include "core/self_voicing.h"
#include "platform/cp932.h"
#include "platform/platform.h"

namespace {

// Kana columns, the usual order of the fifty sounds across and the vowels
// down; 0 is an empty cell. Katakana are the hiragana moved by 0x60.
constexpr uint16_t kKana[12][5] = {
    {0x3042, 0x3044, 0x3046, 0x3048, 0x304A},  // あいうえお
    {0x304B, 0x304D, 0x304F, 0x3051, 0x3053},  // かきくけこ
    {0x3055, 0x3057, 0x3059, 0x305B, 0x305D},  // さしすせそ
    {0x305F, 0x3061, 0x3064, 0x3066, 0x3068},  // たちつてと
    {0x306A, 0x306B, 0x306C, 0x306D, 0x306E},  // なにぬねの
    {0x306F, 0x3072, 0x3075, 0x3078, 0x307B},  // はひふへほ
    {0x307E, 0x307F, 0x3080, 0x3081, 0x3082},  // まみむめも
    {0x3084, 0, 0x3086, 0, 0x3088},            // や ゆ よ
    {0x3089, 0x308A, 0x308B, 0x308C, 0x308D},  // らりるれろ
    {0x308F, 0x3092, 0x3093, 0, 0},            // わをん
    {0x3041, 0x3043, 0x3045, 0x3047, 0x3049},  // ぁぃぅぇぉ
    {0x3083, 0x3085, 0x3087, 0x3063, 0x308E},  // ゃゅょっゎ
};
constexpr uint32_t kLongVowel = 0x30FC;  // ー

// Geometry: 13 cells of 44x36 on a pitch of 48x40, centred across the
// screen, in a panel that ends above the text window.
constexpr int kCellWidth = 44;
constexpr int kCellHeight = 36;
constexpr int kPitchX = 48;
constexpr int kPitchY = 40;
constexpr int kGridLeft = 400 - (kNameBoardColumns * kPitchX - (kPitchX - kCellWidth)) / 2;
constexpr int kPanelBottom = 414;
constexpr int kPanelPad = 14;
constexpr int kHintHeight = 26;

int GridTop(int layout) {
  const int rows = NameBoardRows(layout);
  return kPanelBottom - kPanelPad - (rows * kPitchY - (kPitchY - kCellHeight));
}

NameBoardKey Wide(int kind, int first, int columns) {
  NameBoardKey key;
  key.kind = kind;
  key.firstColumn = first;
  key.columns = columns;
  return key;
}

NameBoardKey Char(uint32_t codePoint, int column) {
  NameBoardKey key;
  key.kind = BoardKeyChar;
  key.codePoint = codePoint;
  key.firstColumn = column;
  return key;
}

// The character in the story's encoding; false when it has none there.
bool EncodeChar(uint32_t codePoint, char out[5]) {
  std::memset(out, 0, 5);
  if (GetTextEncoding() == TextUtf8) {
    std::string s;
    AppendUtf8(&s, codePoint);
    if (s.empty() || s.size() > 4) return false;
    std::memcpy(out, s.data(), s.size());
    return true;
  }
  const int sjis = EncodeCp932(codePoint);
  if (sjis < 0) return false;
  if (sjis > 0xFF) {
    out[0] = static_cast<char>(sjis >> 8);
    out[1] = static_cast<char>(sjis & 0xFF);
  } else {
    out[0] = static_cast<char>(sjis);
  }
  return true;
}

// Where the name's last character starts (-1 for an empty name).
int LastCharStart(const char* name, int maxBytes) {
  int at = 0, last = -1;
  while (at < maxBytes && name[at] != 0) {
    last = at;
    at += CharBytes(name + at);
  }
  return last;
}

uint32_t DecodeChar(const char* text) {
  const size_t len = std::strlen(text);
  uint32_t codePoint = 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  const int n = GetTextEncoding() == TextUtf8 ? DecodeUtf8(bytes, len, &codePoint)
                                              : DecodeCp932(bytes, len, &codePoint);
  return n > 0 ? codePoint : 0;
}

void AppendChar(uint32_t codePoint, char* name, int maxBytes) {
  char bytes[5];
  if (!EncodeChar(codePoint, bytes)) return;
  const size_t have = std::strlen(name), add = std::strlen(bytes);
  if (have + add > static_cast<size_t>(maxBytes)) return;
  std::memcpy(name + have, bytes, add + 1);
}

void ReplaceLastChar(char* name, int maxBytes, uint32_t codePoint) {
  const int last = LastCharStart(name, maxBytes);
  if (last < 0) return;
  char bytes[5];
  if (!EncodeChar(codePoint, bytes)) return;
  const size_t add = std::strlen(bytes);
  if (static_cast<size_t>(last) + add > static_cast<size_t>(maxBytes)) return;
  std::memcpy(name + last, bytes, add + 1);
}

// A label (UTF-8, as this file is written) in the story's encoding.
void StoryText(const char* utf8, char* out, size_t size) {
  const std::string text =
      GetTextEncoding() == TextUtf8 ? std::string(utf8) : Utf8ToCp932(utf8, std::strlen(utf8));
  std::strncpy(out, text.c_str(), size - 1);
  out[size - 1] = 0;
}

const char* KeyLabel(int layout, int shifted, const NameBoardKey& key) {
  const bool kana = layout == NameBoardKana;
  switch (key.kind) {
    case BoardKeyVoiced:
      return "゛";
    case BoardKeySemiVoiced:
      return "゜";
    case BoardKeySpace:
      return "Space";
    case BoardKeyShift:
      // What the key switches to.
      if (kana) return shifted ? "かな" : "カナ";
      return shifted ? "A-Z" : "a-z";
    case BoardKeyDelete:
      return kana ? "削除" : "Delete";
    case BoardKeyDone:
      return kana ? "決定" : "Done";
    default:
      return "";
  }
}

}  // namespace

int NameBoardLayoutFor(int textEncoding, const char* language) {
  if (textEncoding != TextUtf8 || language == nullptr) return NameBoardKana;
  // "ja", "ja-JP": Japanese; any other language is written with Latin letters here.
  const bool japanese =
      language[0] == 'j' && language[1] == 'a' && (language[2] == 0 || language[2] == '-');
  return japanese ? NameBoardKana : NameBoardLatin;
}

int NameBoardRows(int layout) {
  return layout == NameBoardLatin ? 4 : 6;
}

NameBoardKey NameBoardKeyAt(int layout, int shifted, int row, int column) {
  if (row < 0 || row >= NameBoardRows(layout) || column < 0 || column >= kNameBoardColumns)
    return NameBoardKey{};
  const int lastRow = NameBoardRows(layout) - 1;
  if (row == lastRow) {
    if (column < 4) return Wide(BoardKeyShift, 0, 4);
    if (column < 9) return Wide(BoardKeyDelete, 4, 5);
    return Wide(BoardKeyDone, 9, 4);
  }
  if (layout == NameBoardLatin) {
    if (row < 2) {
      const uint32_t base = shifted ? 'a' : 'A';
      return Char(base + row * kNameBoardColumns + column, column);
    }
    if (column < 10) return Char('0' + column, column);
    return Wide(BoardKeySpace, 10, 3);
  }
  if (column == 12) {
    if (row == 0) return Wide(BoardKeyVoiced, 12, 1);
    if (row == 1) return Wide(BoardKeySemiVoiced, 12, 1);
    if (row == 2) return Char(kLongVowel, 12);
    return NameBoardKey{};
  }
  const uint32_t hiragana = kKana[column][row];
  if (hiragana == 0) return NameBoardKey{};
  return Char(shifted ? hiragana + 0x60 : hiragana, column);
}

void MoveNameBoardFocus(int layout, int* row, int* column, int dx, int dy) {
  const int rows = NameBoardRows(layout);
  int r = *row, c = *column;
  if (r < 0 || r >= rows || c < 0 || c >= kNameBoardColumns) r = c = 0;
  const NameBoardKey from = NameBoardKeyAt(layout, 0, r, c);
  // At most one lap of the row or column: every row holds a key.
  for (int step = 0; step < kNameBoardColumns + kNameBoardMaxRows; step++) {
    if (dx != 0) {
      c = (c + dx + kNameBoardColumns) % kNameBoardColumns;
    } else if (dy != 0) {
      r = (r + dy + rows) % rows;
    } else {
      break;
    }
    const NameBoardKey key = NameBoardKeyAt(layout, 0, r, c);
    if (key.kind == BoardKeyNone) continue;
    if (dx != 0 && r == *row && key.kind == from.kind && key.firstColumn == from.firstColumn)
      continue;  // still on the wide key we left
    break;
  }
  // A wide key is lit from the column it was entered by; moving across it
  // starts from its edge.
  const NameBoardKey key = NameBoardKeyAt(layout, 0, r, c);
  if (dx < 0 && key.columns > 1) c = key.firstColumn + key.columns - 1;
  if (dx > 0 && key.columns > 1) c = key.firstColumn;
  *row = r;
  *column = c;
}

bool NameBoardCellAt(int layout, int x, int y, int* row, int* column) {
  const int top = GridTop(layout);
  if (x < kGridLeft || y < top) return false;
  const int c = (x - kGridLeft) / kPitchX, r = (y - top) / kPitchY;
  if (c >= kNameBoardColumns || r >= NameBoardRows(layout)) return false;
  const NameBoardKey key = NameBoardKeyAt(layout, 0, r, c);
  if (key.kind == BoardKeyNone) return false;
  // The gaps between keys belong to no key, except inside a wide one.
  int x1, y1, x2, y2;
  NameBoardKeyBox(layout, r, key, &x1, &y1, &x2, &y2);
  if (x >= x2 || y >= y2) return false;
  *row = r;
  *column = c;
  return true;
}

void NameBoardKeyBox(int layout, int row, const NameBoardKey& key, int* x1, int* y1, int* x2,
                     int* y2) {
  *x1 = kGridLeft + key.firstColumn * kPitchX;
  *x2 = *x1 + key.columns * kPitchX - (kPitchX - kCellWidth);
  *y1 = GridTop(layout) + row * kPitchY;
  *y2 = *y1 + kCellHeight;
}

int PressNameBoardKey(int layout, int* shifted, int row, int column, char* name, int maxBytes) {
  const NameBoardKey key = NameBoardKeyAt(layout, *shifted, row, column);
  switch (key.kind) {
    case BoardKeyChar:
      AppendChar(key.codePoint, name, maxBytes);
      break;
    case BoardKeyVoiced:
    case BoardKeySemiVoiced: {
      const int last = LastCharStart(name, maxBytes);
      if (last < 0) break;
      const uint32_t marked = MarkedKana(DecodeChar(name + last), key.kind == BoardKeySemiVoiced);
      if (marked != 0) ReplaceLastChar(name, maxBytes, marked);
      break;
    }
    case BoardKeySpace:
      if (NameTakesSpace(name)) AppendChar(' ', name, maxBytes);
      break;
    case BoardKeyShift:
      *shifted = !*shifted;
      break;
    case BoardKeyDelete:
      EraseLastNameChar(name, maxBytes);
      break;
    default:
      break;
  }
  return key.kind;
}

void EraseLastNameChar(char* name, int maxBytes) {
  const int last = LastCharStart(name, maxBytes);
  if (last >= 0) name[last] = 0;
}

uint32_t MarkedKana(uint32_t codePoint, bool semi) {
  const bool katakana = codePoint >= 0x30A1 && codePoint <= 0x30F6;
  // ウ and ヴ: the one vowel that takes ゛ (katakana only; Shift-JIS has no ゔ).
  if (codePoint == 0x30A6 && !semi) return 0x30F4;
  if (codePoint == 0x30F4 && !semi) return 0x30A6;
  const uint32_t h = katakana ? codePoint - 0x60 : codePoint;
  const uint32_t shift = katakana ? 0x60 : 0;
  // か to と: plain, then voiced one above.
  static constexpr uint16_t kVoicing[] = {0x304B, 0x304D, 0x304F, 0x3051, 0x3053,
                                          0x3055, 0x3057, 0x3059, 0x305B, 0x305D,
                                          0x305F, 0x3061, 0x3064, 0x3066, 0x3068};
  for (uint16_t plain : kVoicing) {
    if (semi) break;
    if (h == plain) return plain + 1 + shift;
    if (h == plain + 1u) return plain + shift;
  }
  // は to ほ: plain, voiced, half-voiced.
  static constexpr uint16_t kHalfVoicing[] = {0x306F, 0x3072, 0x3075, 0x3078, 0x307B};
  for (uint16_t plain : kHalfVoicing) {
    if (h < plain || h > plain + 2u) continue;
    const uint32_t form = h - plain, wanted = semi ? 2 : 1;
    return plain + (form == wanted ? 0 : wanted) + shift;
  }
  return 0;
}

bool NameTakesSpace(const char* name) {
  const size_t n = std::strlen(name);
  return n > 0 && name[n - 1] != ' ';
}

void DrawNameBoard(int layout, int shifted, int lit, int row, int column) {
  const int fontBefore = GetFontSize();
  const int rows = NameBoardRows(layout);
  const int top = GridTop(layout);
  const int panelTop = top - kHintHeight - kPanelPad;
  const int panelLeft = kGridLeft - kPanelPad;
  const int panelRight = 800 - panelLeft;
  const unsigned gold = MakeColor(255, 220, 140);
  SetBlend(1, 230);
  FillBox(panelLeft, panelTop, panelRight, kPanelBottom, MakeColor(14, 18, 36));
  SetBlend(0, 0);
  FillBox(panelLeft, panelTop, panelRight, panelTop + 2, gold);
  FillBox(panelLeft, kPanelBottom - 2, panelRight, kPanelBottom, gold);

  char text[128];
  SetFontSize(16);
  StoryText(layout == NameBoardKana
                ? "クリック・矢印キー・十字キーで選ぶ　Enter・Ａ：入力　Ｂ：一字消す"
                : "Click, arrows or d-pad to pick   Enter/A: press   B: erase one",
            text, sizeof text);
  DrawText(400 - GetTextWidth(text) / 2, panelTop + 10, text, MakeColor(150, 160, 185), 0);

  SetFontSize(20);
  for (int r = 0; r < rows; r++) {
    for (int c = 0; c < kNameBoardColumns; c++) {
      const NameBoardKey key = NameBoardKeyAt(layout, shifted, r, c);
      if (key.kind == BoardKeyNone || key.firstColumn != c) continue;
      int x1, y1, x2, y2;
      NameBoardKeyBox(layout, r, key, &x1, &y1, &x2, &y2);
      const NameBoardKey litKey = NameBoardKeyAt(layout, shifted, row, column);
      const bool on = lit && r == row && litKey.firstColumn == key.firstColumn;
      FillBox(x1 - 1, y1 - 1, x2 + 1, y2 + 1, on ? gold : MakeColor(110, 120, 150));
      FillBox(x1, y1, x2, y2, on ? MakeColor(70, 60, 40) : MakeColor(24, 30, 52));
      if (key.kind == BoardKeyChar) {
        std::memset(text, 0, sizeof text);
        if (!EncodeChar(key.codePoint, text)) continue;
      } else {
        StoryText(KeyLabel(layout, shifted, key), text, sizeof text);
      }
      // The marks sit high and to the left of their glyph's box: drawn lower right, they
      // stand in the key's middle.
      if (on)
        SayFocus(FocusNameBoard, ((layout * 2 + shifted) * 16 + r) * 32 + key.firstColumn, text);
      const int nudge = key.kind == BoardKeyVoiced || key.kind == BoardKeySemiVoiced ? 5 : 0;
      DrawText((x1 + x2) / 2 - GetTextWidth(text) / 2 + nudge, y1 + (kCellHeight - 20) / 2 + nudge,
               text, on ? gold : MakeColor(200, 210, 230), 0);
    }
  }
  SetFontSize(fontBefore);
}
