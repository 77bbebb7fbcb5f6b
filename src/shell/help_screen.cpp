// The help table, drawn by the game itself: a veil, a panel, one row a
// control.
#include "shell/help_screen.h"

#include <initializer_list>
#include <string>

#include "core/input.h"
#include "core/menu_state.h"
#include "core/scene.h"
#include "core/self_voicing.h"
#include "core/story_state.h"
#include "core/system_text.h"
#include "platform/platform.h"
#include "shell/confirm_prompt.h"
#include "shell/preferences_screen.h"
#include "shell/system_access.h"

HelpScreen help;

namespace {

// The panel sits inside the 800 by 600 screen; the heading row is drawn 30 pixels above
// kFirstRowY, and each later row kRowHeight below the one before.
constexpr int kPanelLeft = 40;
constexpr int kPanelTop = 40;
constexpr int kPanelRight = 760;
constexpr int kPanelBottom = 566;
constexpr int kFirstRowY = 118;
constexpr int kRowHeight = 24;
// Left edges of the four columns: the action, then the key, the mouse and the pad.
constexpr int kColumnX[4] = {64, 300, 470, 620};

// True when the system menu's list is up (menu shown and holding the game) but no menu page is
// open, so the help may open over the list itself.
bool OverMenuList() {
  return menu.menuShown != 0 && WaitFlagRef(WaitFlagMenu) != 0 &&
         WaitFlagRef(WaitFlagMenuPage) == 0;
}

// Never while a question is asked; on the title only with no menu, menu page or preferences screen
// up.
bool MayOpen() {
  if (confirm.open != 0) return false;
  if (shell.currentScene == SceneTitle)
    return WaitFlagRef(WaitFlagMenuPage) == 0 && menu.menuShown == 0 && prefsScreen.open == 0;
  return GameOpenToRequests() || OverMenuList();
}

// A row of the help: what, then the key, the mouse and the pad.
void DrawRow(int y, SystemTextId row, unsigned colour) {
  for (int column = 0; column < 4; ++column)
    DrawText(kColumnX[column], y, SystemTextColumn(row, column).c_str(), colour);
}

void Draw() {
  const int fontBefore = GetFontSize();
  // A veil at opacity 150 over the whole screen, then the panel nearly opaque at 240; blending
  // goes off before the gold rules.
  SetBlend(1, 150);
  FillBox(0, 0, 800, 600, MakeColor(0, 0, 0));
  SetBlend(1, 240);
  FillBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, MakeColor(14, 18, 36));
  SetBlend(0, 0);
  const unsigned gold = MakeColor(255, 220, 140);
  FillBox(kPanelLeft, kPanelTop, kPanelRight, kPanelTop + 2, gold);
  FillBox(kPanelLeft, kPanelBottom - 2, kPanelRight, kPanelBottom, gold);
  SetFontSize(22);
  DrawText(kColumnX[0], kPanelTop + 18, SystemText(TextHelpTitle), gold);
  SetFontSize(16);
  DrawRow(kFirstRowY - 30, TextHelpHeading, MakeColor(150, 160, 185));
  int y = kFirstRowY;
  // One row for each id from TextHelpAdvance to TextHelpTablePlaceBet in enum order, each 24
  // pixels below the last.
  for (int row = TextHelpAdvance; row <= TextHelpTablePlaceBet; ++row) {
    DrawRow(y, static_cast<SystemTextId>(row), MakeColor(235, 240, 250));
    y += kRowHeight;
  }
  const char* close = SystemText(TextHelpClose);
  DrawText(kPanelRight - 20 - GetTextWidth(close), kPanelBottom - 30, close,
           MakeColor(150, 160, 185));
  // Restored so whatever draws after the help keeps its own font size.
  SetFontSize(fontBefore);
}

bool ClosePressed() {
  // Only the first frame of a button press (hold count 1) closes it, not a button already held
  // down.
  return KeyPressed(KeyF1) || KeyPressed(KeyEscape) || KeyPressed(KeyEnter) ||
         input.mouseLeftHold == 1 || input.mouseRightHold == 1;
}

}  // namespace

void OpenHelpScreen() {
  help.open = 1;
  SayAloudNow(SystemText(TextHelpTitle));
  SayAloud(SystemText(TextHelpClose));
  // Only when opened over the story or the table with nothing holding it yet does the help take
  // WaitFlagMenu; heldGame makes closing release just what it took.
  const bool overGame = shell.currentScene != SceneTitle && WaitFlagRef(WaitFlagMenu) == 0;
  if (overGame) WaitFlagRef(WaitFlagMenu) = 1;
  help.heldGame = overGame ? 1 : 0;
}

void CloseHelpScreen() {
  if (help.open == 0) return;
  if (help.heldGame != 0) WaitFlagRef(WaitFlagMenu) = 0;
  help = HelpScreen{};
}

void RunHelpScreen() {
  if (help.open == 0) {
    if (!KeyPressed(KeyF1) || !MayOpen()) return;
    // F1's hold count is raised so no later step in this frame takes the same press.
    input.keyHold[KeyF1] += 1;
    OpenHelpScreen();
  } else if (ClosePressed()) {
    // Consumed: neither the menu check at the next frame's start nor the
    // screen under the help may take them.
    for (int key : {KeyF1, KeyEscape, KeyEnter})
      if (KeyPressed(key)) input.keyHold[key] += 1;
    if (input.mouseLeftHold == 1) input.mouseLeftHold += 1;
    if (input.mouseRightHold == 1) input.mouseRightHold += 1;
    CloseHelpScreen();
    return;
  }
  // Also reached on the frame the help opens, so it shows at once.
  Draw();
}

bool HelpButton(int x, int y) {
  int mx = 0, my = 0;
  GetMousePosition(&mx, &my);
  const bool over = mx >= x && mx < x + kHelpButtonSize && my >= y && my < y + kHelpButtonSize;
  const unsigned gold = MakeColor(255, 220, 140);
  FillBox(x - 1, y - 1, x + kHelpButtonSize + 1, y + kHelpButtonSize + 1,
          over ? gold : MakeColor(110, 120, 150));
  FillBox(x, y, x + kHelpButtonSize, y + kHelpButtonSize,
          over ? MakeColor(70, 60, 40) : MakeColor(24, 30, 52));
  const int fontBefore = GetFontSize();
  SetFontSize(20);
  DrawText(x + (kHelpButtonSize - GetTextWidth("?")) / 2, y + 4, "?",
           over ? gold : MakeColor(200, 210, 230));
  SetFontSize(fontBefore);
  // The click counts only when the help is closed and no question is open; raising the hold count
  // consumes it.
  if (!over || input.mouseLeftHold != 1 || help.open != 0 || confirm.open != 0) return false;
  input.mouseLeftHold += 1;
  return true;
}
