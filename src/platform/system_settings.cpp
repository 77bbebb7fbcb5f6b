// What the player's system says about how it should look and move.
#include "platform/platform.h"
#include "platform/platform_internal.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef _WIN32
#include "platform/windows_api.h"
#endif

int SystemPrefersReducedMotion() {
  if (platformConfig.replay) return 0;  // a replay runs the same everywhere
#if defined(__EMSCRIPTEN__)
  // The block is JavaScript, whose === the formatter would split.
  // clang-format off
  return EM_ASM_INT({
    return typeof matchMedia === 'function' &&
           matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  });
  // clang-format on
#elif defined(_WIN32)
  BOOL animations = TRUE;
  if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0)) return 0;
  return animations ? 0 : 1;
#else
  return 0;  // desktops on Linux give no common setting to read
#endif
}
