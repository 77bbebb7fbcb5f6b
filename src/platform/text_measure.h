// Text measured as the game draws it, for tools that check a story's text against its
// windows without opening one.
#pragma once

// The font the game folder carries (IPAex Gothic), relative to the game folder; the game
// asks the system for a font only when it is missing.
constexpr const char* kBundledFont = "resource/font/ipaexg.ttf";

// The size in pixels of the picture DrawText makes of Shift-JIS text at a font size (the
// same font lookup and rendering); false when no font can be opened.
bool MeasureText(const char* text, int size, int* width, int* height);
