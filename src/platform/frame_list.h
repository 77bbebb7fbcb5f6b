// The frame's list of draws. Draws into the draw target are queued here and
// run only when the picture is needed: when it is presented, read (capture,
// PNG, pixel) or when a texture that a queued draw uses is about to change
// or go. A frame whose list, textures and window are the same as those of
// the picture the draw target already holds is neither composed nor
// presented again, so a still screen costs no drawing.
#pragma once
#include <SDL2/SDL.h>

// Starts the frame's picture from black (ClearScreen).
void QueueClear();
// One copy of part of a texture. The texture's blend mode, opacity, colour
// and scale mode in force now are the ones the copy is drawn with.
void QueueCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
void QueueCopyEx(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, int flip);
void QueueCopyExF(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                  const SDL_FPoint* centre, int flip);
void QueueGeometry(SDL_Texture* texture, const SDL_Vertex vertices[4]);

// Runs the queued draws so that the draw target holds the picture drawn so
// far. Returns true when the draw target's pixels changed.
bool FlushDrawList();
// A texture's pixels are about to change or the texture is about to be
// destroyed: queued draws run first, and no later frame is taken as equal to
// the picture drawn with the old pixels.
void TexturesChanging();
// The draw target was drawn outside the list (the text entry's own loop).
void ForgetShownPicture();
// The window needs the picture again (exposed, resized, full screen).
void MarkWindowStale();
// True until the next MarkWindowShown after MarkWindowStale: the window's
// own pixels (the bars around the picture too) must be drawn again.
bool WindowIsStale();
// At the end of a frame: composes the frame when it differs from the shown
// picture. True when the window must be presented.
bool FrameNeedsPresent();
// True when the last frame presented nothing new (its picture was the one
// on show and the window did not need it again).
bool LastFrameWasStill();
// True while a frame runs ahead of its due time after a still frame (clock.cpp).
bool FrameRunsAhead();
// Before a frame is shown: when the clock runs ahead of the frame, waits
// until leadMillis before the moment it is due (clock.cpp).
void HoldUntilDue(double leadMillis);
// In the browser, once a frame: lets the page draw and take input when the
// frame has not slept (clock.cpp). Nothing elsewhere.
void GiveBrowserTurn();
// After a present: the window shows the draw target.
void MarkWindowShown();
// Forgets everything queued (PlatformEnd).
void ResetDrawList();
// How many frames were composed, and how many were left as they were.
int ComposedFrameCount();
int SkippedFrameCount();
