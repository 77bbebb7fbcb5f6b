// The system menu over the story: open, its frame, close, the return to the
// title.
#pragma once

#include "core/menu_state.h"

void LoadSystemResources();
void CheckMenuOpen();
void DrawMenuBar();
void RunSystemMenu();
void ReturnToTitle();
void RestoreSoundVolumes();
