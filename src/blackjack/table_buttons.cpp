// The table's buttons, drawn over the panel at the right edge of the table.
#include "blackjack/table_buttons.h"

#include "blackjack/cards.h"
#include "core/input.h"
#include "core/story_state.h"
#include "core/system_text.h"
#include "platform/platform.h"

namespace {

// Top-left corner and width of one button; every button shares kButtonHeight, and key is the key a
// click on it presses.
struct ButtonPlace {
  int x, y, w;
  int key;
  SystemTextId label;
};

// The dark panel drawn under the buttons; every button lies inside it, from x 642 to 780 and y 426
// to 562.
constexpr int kPanelLeft = 636;
constexpr int kPanelTop = 420;
constexpr int kPanelRight = 786;
constexpr int kPanelBottom = 570;
constexpr int kButtonHeight = 24;

// Indexed by TableButton, so the rows must keep the enum's order.
const ButtonPlace kButtons[TableButtonCount] = {
    {642, 426, 68, KeyW, TextTableStakeUp},   {712, 426, 68, KeyS, TextTableStakeDown},
    {642, 454, 138, KeyEnter, TextTableDeal}, {642, 482, 138, KeyQ, TextTableTrick},
    {642, 510, 138, KeyA, TextTableHit},      {642, 538, 138, KeyD, TextTableStand},
};

}  // namespace

// Half-open bounds: x 710 misses stake up (642 + 68) and stake down (from 712), so that gap gives
// -1.
int TableButtonAt(int x, int y) {
  for (int b = 0; b < TableButtonCount; ++b) {
    const ButtonPlace& p = kButtons[b];
    if (x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + kButtonHeight) return b;
  }
  return -1;
}

// The stake moment is checked first, so if both flags are set, hit and stand stay dark.
bool TableButtonEnabled(int button, const TableMoment& now) {
  if (now.stake) {
    switch (button) {
      case ButtonStakeUp:
        return now.playerChips > 0;
      case ButtonStakeDown:
      case ButtonDeal:
        return now.bet > 0;
      case ButtonTrick:
        return cards.trickPending == 0 && gauges.gauge2 > 0;
      default:
        return false;
    }
  }
  return now.turn && (button == ButtonHit || button == ButtonStand);
}

// Acts only on the first frame of a press; raising the hold to 2 keeps a held button from pressing
// its key again. A click off the buttons, or on a dark one, leaves the hold as it was.
void RunTableButtons(const TableMoment& now) {
  if (input.mouseLeftHold != 1) return;
  int x = 0, y = 0;
  GetMousePosition(&x, &y);
  const int button = TableButtonAt(x, y);
  if (button < 0 || !TableButtonEnabled(button, now)) return;
  input.mouseLeftHold += 1;
  input.keyHold[kButtons[button].key] = 1;
}

void DrawTableButtons(const TableMoment& now) {
  int x = 0, y = 0;
  GetMousePosition(&x, &y);
  const int under = TableButtonAt(x, y);
  // Over the picture's key help: the buttons say the same, and more.
  FillBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, MakeColor(6, 32, 26));
  const int fontBefore = GetFontSize();  // the table's own text keeps its size
  SetFontSize(15);
  for (int b = 0; b < TableButtonCount; ++b) {
    const ButtonPlace& p = kButtons[b];
    const bool enabled = TableButtonEnabled(b, now);
    // A dark button never turns gold, even under the pointer.
    const bool hovered = enabled && b == under;
    const unsigned edge = hovered   ? MakeColor(255, 220, 140)
                          : enabled ? MakeColor(150, 190, 170)
                                    : MakeColor(50, 80, 70);
    FillBox(p.x, p.y, p.x + p.w, p.y + kButtonHeight, edge);
    FillBox(p.x + 1, p.y + 1, p.x + p.w - 1, p.y + kButtonHeight - 1,
            hovered ? MakeColor(70, 60, 30) : MakeColor(10, 44, 36));
    const unsigned text = hovered   ? MakeColor(255, 220, 140)
                          : enabled ? MakeColor(225, 240, 235)
                                    : MakeColor(80, 110, 100);
    const char* label = SystemText(p.label);
    // Centred across the button's width, 4 pixels below its top.
    DrawText(p.x + (p.w - GetTextWidth(label)) / 2, p.y + 4, label, text);
  }
  SetFontSize(fontBefore);
}
