// The system menu over the story or the table: open, its frame, close, the
// return to the title.
#pragma once

#include "core/menu_state.h"

void LoadSystemResources();
void CheckMenuOpen();
void DrawMenuBar();
void RunSystemMenu();
// Closes the menu. Over the story (overStory) its music stops, the story's
// sounds get their volumes back and the screen captures are deleted. The
// menu's fields go back to closed; the save/load choice too, with the
// save/load screen's mode, unless keepChoice (the menu's own close key keeps
// it for the next opening).
void CloseSystemMenu(bool overStory, bool keepChoice);
// From the menu over the story: closes it, ends the story's sounds and
// pictures, and opens the title.
void ReturnToTitle();
void RestoreSoundVolumes();
