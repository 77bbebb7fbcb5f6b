#include "platform/renderer_choice.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#if defined(__linux__)
#include <dirent.h>
#endif

namespace {

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (tolower((unsigned char)*a) != tolower((unsigned char)*b)) return false;
  return *a == *b;
}

bool ContainsIgnoringCase(const char* text, const char* word) {
  const size_t n = strlen(word);
  for (const char* p = text; *p; ++p) {
    size_t i = 0;
    while (i < n && p[i] && tolower((unsigned char)p[i]) == tolower((unsigned char)word[i])) ++i;
    if (i == n) return true;
  }
  return false;
}

// Mesa reads LIBGL_ALWAYS_SOFTWARE as a boolean: set and not "0"/"false".
bool EnvironmentFlag(const char* name) {
  const char* v = getenv(name);
  return v && *v && strcmp(v, "0") != 0 && !EqualsIgnoringCase(v, "false");
}

// Linux exposes every GPU that can draw as a render node; a machine without
// one gets OpenGL only from Mesa's rasteriser.
bool GpuDeviceKnownAbsent() {
#if defined(__linux__)
  DIR* dir = opendir("/dev/dri");
  if (!dir) return true;
  bool found = false;
  for (int i = 0; i < 256 && !found; ++i) {  // a bounded look: a handful of entries at most
    const dirent* entry = readdir(dir);
    if (!entry) break;
    found = strncmp(entry->d_name, "renderD", 7) == 0;
  }
  closedir(dir);
  return !found;
#else
  return false;  // other systems give no cheap answer: the renderer is probed instead
#endif
}

}  // namespace

RendererChoice ChooseRendererPath(const RendererFacts& facts) {
  if (facts.replay) return {RendererPath::Software, "the replay program draws exact pictures"};
  if (facts.forced && *facts.forced) {
    if (EqualsIgnoringCase(facts.forced, "software"))
      return {RendererPath::Software, "HOLLOWMERE_RENDERER=software"};
    if (EqualsIgnoringCase(facts.forced, "accelerated") || EqualsIgnoringCase(facts.forced, "gpu"))
      return {RendererPath::Accelerated, "HOLLOWMERE_RENDERER=accelerated"};
    // Anything else ("auto", a slip) chooses as if it were not set.
  }
  if (facts.sdlDriver && *facts.sdlDriver) return {RendererPath::SdlDriver, "SDL_RENDER_DRIVER"};
  // A page draws the 800x600 picture into a canvas the browser scales: WebGL
  // would only copy it there (and a canvas that once gave WebGL can never be
  // drawn in two dimensions, should its WebGL turn out to be a rasteriser).
  if (facts.browser) return {RendererPath::Software, "the browser scales the page's canvas"};
  if (facts.softwareGlForced)
    return {RendererPath::Software, "LIBGL_ALWAYS_SOFTWARE: OpenGL is a software rasteriser"};
  if (facts.gpuDeviceKnownAbsent)
    return {RendererPath::Software, "no GPU device: OpenGL would be a software rasteriser"};
  return {RendererPath::Probe, "a GPU device is present"};
}

bool IsSoftwareRasteriser(const char* glRenderer) {
  if (!glRenderer || !*glRenderer) return false;
  static const char* const kRasterisers[] = {
      "llvmpipe", "softpipe",    "swrast",     "software rasterizer",
      "lavapipe", "swiftshader", "gdi generic"};
  for (const char* name : kRasterisers)
    if (ContainsIgnoringCase(glRenderer, name)) return true;
  return false;
}

RendererFacts ReadRendererFacts(bool replay) {
  RendererFacts facts;
  facts.replay = replay;
  facts.forced = getenv("HOLLOWMERE_RENDERER");
  facts.sdlDriver = getenv("SDL_RENDER_DRIVER");
  facts.softwareGlForced = EnvironmentFlag("LIBGL_ALWAYS_SOFTWARE");
  facts.gpuDeviceKnownAbsent = !replay && GpuDeviceKnownAbsent();
#ifdef __EMSCRIPTEN__
  facts.browser = true;
#endif
  return facts;
}
