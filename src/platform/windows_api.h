// Windows' own headers, for the platform files that call the system directly.
// Windows names some of its calls as the game's platform layer names its own
// (GetKeyboardState is declared by both; LoadImage, DrawText, PlaySound and
// CreateFont are macros there): Windows' declaration is moved out of the way
// and its macros are undone, so the game's calls keep their names.
#pragma once
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#define GetKeyboardState WindowsGetKeyboardState
#include <windows.h>
#undef GetKeyboardState
#undef LoadImage
#undef DrawText
#undef PlaySound
#undef CreateFont
#endif
