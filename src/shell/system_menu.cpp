#include "shell/system_menu.h"

MenuState menu;

void LoadSystemResources() {}
void CheckMenuOpen() {}
void DrawMenuBar() {}
void RunSystemMenu() {}
void ReturnToTitle() {}
void RestoreSoundVolumes() {}
void ResetMenuCursorPosition() {}
