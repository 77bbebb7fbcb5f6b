/*
 * Defines the menu record. The reset rewrites the layout's last pair to its starting value (24,
 * 100).
 */
#include "core/menu_state.h"

MenuState menu;

void ResetMenuCursorPosition() {
  menu.layout[4][0] = 24;
  menu.layout[4][1] = 100;
}
