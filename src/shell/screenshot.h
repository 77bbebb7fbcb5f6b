// F12 (or a pad's Back and Start together): the 800x600 picture as a PNG in
// the player's pictures folder (core/user_files.h), with a short note.
#pragma once

// One frame, after the screens have drawn and before the notes: writes the
// picture drawn so far when the key was just pressed.
void TakeScreenshotOnKey();
// Writes the picture drawn so far as "hollowmere-YYYY-MM-DD-HHMMSS.png" (a
// number added when that name is taken); false when it could not.
bool WriteScreenshot();
