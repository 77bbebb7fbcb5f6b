// The window's size at start-up. The picture is 800x600; on a large desktop
// the window opens at the largest whole multiple of that which fits the
// desktop's usable area with room for a title bar, so the picture is scaled
// without blur and still fits. Whole multiples keep pixel art sharp with the
// nearest-pixel scaling used at exact multiples.
#include "platform/platform_internal.h"

namespace {

constexpr int kTitleBarRoom = 48;  // a window manager's title bar and borders
constexpr int kMaxStartScale = 8;

}  // namespace

int StartWindowScale(int usableW, int usableH) {
  if (usableW <= 0 || usableH <= 0) return 1;
  int byWidth = usableW / kGameWidth;
  int byHeight = (usableH - kTitleBarRoom) / kGameHeight;
  int scale = byWidth < byHeight ? byWidth : byHeight;
  if (scale < 1) return 1;
  return scale > kMaxStartScale ? kMaxStartScale : scale;
}

void ChooseStartWindowSize(int* w, int* h) {
  int scale = 1;
  SDL_Rect usable;
#ifdef __EMSCRIPTEN__
  // A page's canvas holds the picture at its own size; the page scales it.
  (void)usable;
#else
  if (!platformConfig.replay && !platformConfig.headless &&
      SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = StartWindowScale(usable.w, usable.h);
#endif
  *w = kGameWidth * scale;
  *h = kGameHeight * scale;
}
