// The window, the renderer and the draw target, frame presentation and the
// message pump that also advances the frame counter.
//
// Every draw lands in an 800x600 target texture; PresentFrame copies it to
// the window scaled to fit with its aspect kept (black bars), so the window
// may be resized or made full screen (Alt+Enter, F11) without the game
// noticing. The frame number counts PumpMessages calls: start-up is frame 0.
#include <SDL2/SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <new>
#include <string>

#include "platform/frame_list.h"
#include "platform/picture_ahead.h"
#include "platform/picture_scale.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/renderer_choice.h"
#include "platform/replay_driver.h"
#include "platform/trace.h"

PlatformConfig platformConfig;
PlatformState platform;

namespace {

// The letterbox: where the 800x600 picture sits in an area of w x h.
SDL_Rect FitPicture(int w, int h) {
  if (w <= 0 || h <= 0) return SDL_Rect{0, 0, kGameWidth, kGameHeight};
  SDL_Rect r;
  if ((long long)w * kGameHeight > (long long)h * kGameWidth) {  // wider: bars left and right
    r.h = h;
    r.w = (int)((long long)h * kGameWidth / kGameHeight);
  } else {
    r.w = w;
    r.h = (int)((long long)w * kGameHeight / kGameWidth);
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

void MakeParentFolders(const char* path) {
  std::string p = path;
  const size_t slash = p.rfind('/');
  if (slash != std::string::npos && slash > 0) MakeFolders(p.substr(0, slash).c_str());
}

// The software renderer shows its picture through the window system's own
// framebuffer; without the hint SDL would load an OpenGL stack (tens of
// megabytes and its own threads) only to copy that picture to the window.
// A video driver with no framebuffer of its own gets SDL's default (a
// texture of some other renderer) rather than no picture at all.
SDL_Renderer* CreateSoftwareRenderer() {
  const Uint32 flags = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(platform.window, -1, flags);
  if (renderer) return renderer;
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return SDL_CreateRenderer(platform.window, -1, flags);
}

// The OpenGL renderer string of the renderer just made, or "" when it does
// not draw through OpenGL (Direct3D, Metal, software).
const char* OpenGlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || strncmp(info.name, "opengl", 6) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  GetString getString = (GetString)SDL_GL_GetProcAddress("glGetString");
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? (const char*)name : "";
}

// On Linux SDL's accelerated renderer draws through OpenGL; a window not made
// for OpenGL is destroyed and made again when that renderer is created, which
// shows as a window that flashes as the game starts. A window that may get it
// is made for OpenGL from the first (a software renderer draws on it as well).
Uint32 WindowFlagsForRenderer(RendererPath path) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (path == RendererPath::Probe || path == RendererPath::Accelerated) return SDL_WINDOW_OPENGL;
#else
  (void)path;
#endif
  return 0;
}

// Makes platform.renderer along the path chosen for the machine, and says
// which it took on standard error when HOLLOWMERE_DEBUG is set.
void CreateRenderer(const RendererChoice& choice) {
  const char* reason = choice.reason;
  const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  std::string glName;
  switch (choice.path) {
    case RendererPath::Software:
      break;
    case RendererPath::SdlDriver: {
      const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
      if (driver && strcmp(driver, "software") == 0) {
        reason = "SDL_RENDER_DRIVER=software";
        break;
      }
      platform.renderer = SDL_CreateRenderer(platform.window, -1, SDL_RENDERER_TARGETTEXTURE);
      break;
    }
    case RendererPath::Accelerated:
      platform.renderer = SDL_CreateRenderer(platform.window, -1, accelerated);
      break;
    case RendererPath::Probe:
      platform.renderer = SDL_CreateRenderer(platform.window, -1, accelerated);
      if (platform.renderer) {
        glName = OpenGlRendererName(platform.renderer);
        if (IsSoftwareRasteriser(glName.c_str())) {
          SDL_DestroyRenderer(platform.renderer);
          platform.renderer = nullptr;
          reason = "OpenGL is a software rasteriser";
        }
      }
      break;
  }
  if (!platform.renderer) {
    if (choice.path != RendererPath::Software && reason == choice.reason)
      reason = "no accelerated renderer could be made";
    platform.renderer = CreateSoftwareRenderer();
  }
  SDL_RendererInfo info;
  platform.softwareRenderer = platform.renderer &&
                              SDL_GetRendererInfo(platform.renderer, &info) == 0 &&
                              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  const char* debug = getenv("HOLLOWMERE_DEBUG");
  if (debug && *debug && strcmp(debug, "0") != 0 && platform.renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(platform.renderer, &info) != 0) info.name = "?";
    fprintf(stderr, "hollowmere: renderer: %s%s%s (%s)\n", info.name,
            glName.empty() ? "" : ", OpenGL ", glName.c_str(), reason);
  }
}

void SetWindowIcon() {
  SDL_Surface* icon = LoadPngSurface("resource/img/system/icon.png");
  if (!icon) return;
  SDL_SetWindowIcon(platform.window, icon);
  SDL_FreeSurface(icon);
}

// Whole multiples of the picture stay sharp; any other size is smoothed.
bool ShowsSharp(const SDL_Rect& dst) {
  return dst.w % kGameWidth == 0 && dst.h % kGameHeight == 0 &&
         dst.w / kGameWidth == dst.h / kGameHeight;
}

// The software renderer's scaled picture: scaled by the game itself into the
// window's own pixels, a band of the draw target at a time, redoing only what
// changed since the last picture. SDL's own stretch redoes the whole picture
// every frame: a few milliseconds at full screen when smoothed, about one
// when twice the size.
constexpr int kBandRows = PictureScaler::kTile;
constexpr int kMaxWindowRects = 64;  // beyond this the picture's rectangle goes whole

struct SoftScale {
  PictureScaler scaler;
  Uint32 band[kGameWidth * kBandRows];
  SDL_Rect rects[kMaxWindowRects];
  ScaleRect scaled[kMaxWindowRects];
};
SoftScale* softScale = nullptr;

// True when it showed the picture; false leaves it to SDL (a window whose
// pixels are not 32-bit XRGB or ARGB, or no memory).
bool ShowScaledBySelf(SDL_Surface* surface, const SDL_Rect& dst, bool stale) {
  if (!surface || !surface->pixels || surface->pitch % 4 != 0) return false;
  Uint32 orMask = 0;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888)
    orMask = 0xFF000000u;
  else if (surface->format->format != SDL_PIXELFORMAT_RGB888)
    return false;
  if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > surface->w || dst.y + dst.h > surface->h)
    return false;
  if (!softScale) softScale = new (std::nothrow) SoftScale;
  if (!softScale ||
      !softScale->scaler.Resize(kGameWidth, kGameHeight, dst.w, dst.h, !ShowsSharp(dst)))
    return false;
  PictureScaler& scaler = softScale->scaler;
  SDL_SetRenderTarget(platform.renderer, platform.drawTarget);
  for (int y = 0; y < kGameHeight; y += kBandRows) {
    SDL_Rect band = {0, y, kGameWidth, SDL_min(kBandRows, kGameHeight - y)};
    if (SDL_RenderReadPixels(platform.renderer, &band, SDL_PIXELFORMAT_RGB888, softScale->band,
                             kGameWidth * 4) != 0)
      return false;
    scaler.TakeRows(y, band.h, softScale->band, kGameWidth);
  }
  if (stale) scaler.RewriteAll();
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    scaler.RewriteAll();
    return false;
  }
  const int pitch = surface->pitch / 4;
  Uint32* origin = (Uint32*)surface->pixels + (size_t)dst.y * pitch + dst.x;
  const int n = scaler.Update(origin, pitch, orMask, softScale->scaled, kMaxWindowRects);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (stale) {
    // The bars too: the whole window.
    SDL_Rect bars[4] = {{0, 0, surface->w, dst.y},
                        {0, dst.y, dst.x, dst.h},
                        {dst.x + dst.w, dst.y, surface->w - dst.x - dst.w, dst.h},
                        {0, dst.y + dst.h, surface->w, surface->h - dst.y - dst.h}};
    for (const SDL_Rect& r : bars)
      if (r.w > 0 && r.h > 0) SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(platform.window);
    return true;
  }
  for (int i = 0; i < n; i++) {
    const ScaleRect& r = softScale->scaled[i];
    softScale->rects[i] = SDL_Rect{dst.x + r.x, dst.y + r.y, r.w, r.h};
  }
  if (n > 0) SDL_UpdateWindowSurfaceRects(platform.window, softScale->rects, n);
  return true;
}

}  // namespace

int UseWindowedMode(int windowed) {
  platform.fullScreen = windowed == 0;
  return 0;
}

int SetScreenMode(int width, int height, int, int) {
  // The picture is always 800x600; other sizes are refused.
  return (width == kGameWidth && height == kGameHeight) ? 0 : -1;
}

void SetWindowTitle(const char* text) {
  std::string utf8 = TextToUtf8(text ? text : "");
  snprintf(platform.title, sizeof platform.title, "%s", utf8.c_str());
  if (platform.window) SDL_SetWindowTitle(platform.window, platform.title);
}

void SetWindowTitleUtf8(const char* text) {
  snprintf(platform.title, sizeof platform.title, "%s", text ? text : "");
  if (platform.window) SDL_SetWindowTitle(platform.window, platform.title);
}

int PlatformInit() {
  if (platform.initialised) return 0;
#ifdef __GLIBC__
  // Pictures are large blocks that come and go with the scenes: give each
  // its own mapping, returned to the system when freed, instead of letting
  // the allocator's moving threshold keep them in a heap that never shrinks.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
  if (!platformConfig.replay) platformConfig.virtualClock = false;
  if (platformConfig.headless) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || (strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0))
      SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Names and comments are typed in Japanese through an input method; the X
  // library's own compose table (dead keys for accented Latin letters, which
  // Shift-JIS text cannot hold anyway) would only cost tens of milliseconds of
  // parsing at start-up. A player's own choice of table is kept.
  if (!platformConfig.headless) SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
#ifdef __EMSCRIPTEN__
  // The game takes its keys from the canvas only, so that the page's text
  // field gets every key while a name or a comment is typed.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return -1;
  IMG_Init(IMG_INIT_PNG);
  if (!platformConfig.replay) OpenGamePads();
  // On a high-density display the window keeps its size in desktop points
  // and the picture is drawn at the display's own resolution.
  const RendererChoice rendererChoice =
      ChooseRendererPath(ReadRendererFacts(platformConfig.replay));
#ifdef __EMSCRIPTEN__
  // The page's style sizes and scales the canvas (page.css): the window keeps
  // the picture's own size, and SDL does not follow the canvas's shown size.
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI |
#else
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
#endif
                 (platformConfig.headless ? SDL_WINDOW_HIDDEN : 0) |
                 WindowFlagsForRenderer(rendererChoice.path);
  if (platform.fullScreen && !platformConfig.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int startW = kGameWidth, startH = kGameHeight;
  ChooseStartWindowSize(&startW, &startH);
  platform.window = SDL_CreateWindow(platform.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     startW, startH, flags);
  if (!platform.window) {
    SDL_Quit();
    return -1;
  }
  CreateRenderer(rendererChoice);
  if (platform.renderer)
    platform.drawTarget = SDL_CreateTexture(platform.renderer, SDL_PIXELFORMAT_RGB888,
                                            SDL_TEXTUREACCESS_TARGET, kGameWidth, kGameHeight);
  if (!platform.drawTarget) {
    if (platform.renderer) SDL_DestroyRenderer(platform.renderer);
    SDL_DestroyWindow(platform.window);
    platform.renderer = nullptr;
    platform.window = nullptr;
    SDL_Quit();
    return -1;
  }
  SetWindowIcon();
  SDL_StopTextInput();
  platform.initialised = true;
  platform.windowClosed = false;
  SDL_SetRenderTarget(platform.renderer, platform.drawTarget);
  SDL_SetRenderDrawColor(platform.renderer, 0, 0, 0, 255);
  SDL_RenderClear(platform.renderer);
  ResetDrawList();
  if (platformConfig.liveSeed)
    SeedRandom((unsigned long long)SDL_GetPerformanceCounter() ^
               ((unsigned long long)time(nullptr) << 20));
  return 0;
}

int SetDrawTargetBack(int target) {
  if (target != -2 || !platform.initialised) return -1;
  return SDL_SetRenderTarget(platform.renderer, platform.drawTarget) == 0 ? 0 : -1;
}

void PlatformEnd() {
  if (!platform.initialised) return;
  EndFileWork();    // every file handed over is written before the game ends
  ResetDrawList();  // nothing queued may outlive the textures it names
  EndSpeech();
  EndPicturesAhead();
  FreeSoundHandles();
  CloseAudio();
  FreeImageHandles();
  FreeTextCache();
  FreeFonts();
  CloseGamePads();
  delete softScale;
  softScale = nullptr;
  if (platform.boxTexture) SDL_DestroyTexture(platform.boxTexture);
  SDL_DestroyTexture(platform.drawTarget);
  SDL_DestroyRenderer(platform.renderer);
  SDL_DestroyWindow(platform.window);
  IMG_Quit();
  SDL_Quit();
  int frame = platform.frame;
  platform = PlatformState{};
  platform.frame = frame;  // the trace and the replay's report still read it
}

void ToggleFullScreen() {
  if (!platform.window || platformConfig.headless) return;
  platform.fullScreen = !platform.fullScreen;
  MarkWindowStale();
  SDL_SetWindowFullscreen(platform.window, platform.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SetFullScreen(int on) {
  if (platformConfig.replay) {
    ReplaySetFullScreen(on != 0);
    return;
  }
  if (!platform.window) {
    platform.fullScreen = on != 0;  // the window opens so
    return;
  }
  if ((on != 0) != platform.fullScreen) ToggleFullScreen();
}

void AskBeforeClosing() {
  platformConfig.closeAsks = true;
}

int TakeCloseRequest() {
  if (platform.closeRequests <= 0) return 0;
  platform.closeRequests -= 1;
  return 1;
}

int IsFullScreen() {
  if (platformConfig.replay) return ReplayFullScreen() ? 1 : 0;
  return platform.fullScreen ? 1 : 0;
}

bool HandleWindowEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT ||
      (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
    if (!platformConfig.closeAsks) {
      platform.windowClosed = true;
    } else if (platform.closeRequests < kMaxCloseRequests) {
      platform.closeRequests += 1;
      if (!platformConfig.replay) RecordClose(platform.frame + 1);  // the frame that takes it
    }
    return true;
  }
  if (e.type == SDL_WINDOWEVENT) {
    // The window lost or resized its picture: the next frame presents even
    // when it draws what the last one drew.
    switch (e.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A real window's new size, for the replay's trace.
        if (!platformConfig.headless) TraceLine("WindowSize %d %d", e.window.data1, e.window.data2);
        MarkWindowStale();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        MarkWindowStale();
        break;
      default:
        break;
    }
  }
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    bool altEnter = (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                     e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                    (e.key.keysym.mod & KMOD_ALT);
    if (altEnter || e.key.keysym.scancode == SDL_SCANCODE_F11) {
      if (!platformConfig.replay) ToggleFullScreen();
      return true;
    }
  }
  return false;
}

int PumpMessages() {
  const int ending = platform.frame;
  if (platform.windowClosed) return 1;
  if (platformConfig.replay && ReplayEndsAfter(ending)) return 1;
  GiveBrowserTurn();
  BeginInputFrame();
  // A frame running ahead follows the last poll by microseconds: its events
  // are taken by the next frame.
  if (platform.initialised && !FrameRunsAhead()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (HandleWindowEvent(e)) continue;
      if (!platformConfig.replay) ApplyLiveInputEvent(e);
    }
  }
  if (platform.windowClosed) {
    RecordClose(ending);
    return 1;
  }
  platform.frame = ending + 1;
  if (platformConfig.replay) {
    if (ReplayBeginFrame(platform.frame)) return 1;
  } else {
    RecordFrameInput(platform.frame);
  }
  return 0;
}

int ClearScreen() {
  if (!platform.initialised) return 0;
  QueueClear();
  return 0;
}

void ShowDrawTarget() {
  if (!platform.initialised) return;
  FlushDrawList();
  if (platform.softwareRenderer) {
    SDL_Surface* surface = SDL_GetWindowSurface(platform.window);
    if (surface) {
      const SDL_Rect dst = FitPicture(surface->w, surface->h);
      // At the picture's own size SDL's plain copy costs less than finding
      // what changed.
      const bool scaled = dst.w != kGameWidth || dst.h != kGameHeight;
      if (scaled && ShowScaledBySelf(surface, dst, WindowIsStale())) {
        MarkWindowShown();
        return;
      }
    }
    // Whatever SDL draws next, the scaler's picture is not on show.
    if (softScale) softScale->scaler.RewriteAll();
  }
  SDL_SetRenderTarget(platform.renderer, nullptr);
  int w = kGameWidth, h = kGameHeight;
  SDL_GetRendererOutputSize(platform.renderer, &w, &h);
  SDL_Rect dst = FitPicture(w, h);
  // The software renderer's window pixels stay as they were drawn: the bars
  // are painted only when the window needs all of itself again, and only
  // the picture's rectangle goes to the window system. An accelerated
  // renderer's back buffer is undefined after each present.
  const bool software = platform.softwareRenderer;
  const bool whole = !software || WindowIsStale();
  if (whole) {
    SDL_SetRenderDrawColor(platform.renderer, 0, 0, 0, 255);
    SDL_RenderClear(platform.renderer);
  }
  SDL_SetTextureBlendMode(platform.drawTarget, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(platform.drawTarget, 255);
  SDL_SetTextureScaleMode(platform.drawTarget,
                          ShowsSharp(dst) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(platform.renderer, platform.drawTarget, nullptr, &dst);
  if (whole) {
    SDL_RenderPresent(platform.renderer);
  } else {
    SDL_RenderFlush(platform.renderer);
    SDL_UpdateWindowSurfaceRects(platform.window, &dst, 1);
  }
  SDL_SetRenderTarget(platform.renderer, platform.drawTarget);
  MarkWindowShown();
}

constexpr double kMaxPresentLeadMillis = 4.0;

int PresentFrame() {
  if (!platform.initialised) return 0;
  if (platformConfig.replay) ReplayTakeShots(platform.frame);
  // Headless, nobody sees the window: the frame is composed only when
  // something reads the picture (or, to measure what drawing costs, when
  // asked to compose every frame). In a window, a frame that repeats the
  // picture on show is neither composed nor presented.
  if (platformConfig.headless) {
    if (platformConfig.composeHeadless) FrameNeedsPresent();
    return 0;
  }
  if (FrameNeedsPresent()) {
    // Handing the picture to the window system takes a millisecond or two
    // (a copy in the software renderer): it starts that much before the
    // frame is due, so the picture arrives on its tick.
    // The longest recent present, fading: a present that takes longer than
    // the average would make its picture late, one that starts early only
    // shows it a moment before its tick.
    static double presentMillis = 0.0;
    HoldUntilDue(presentMillis);
    const Uint64 start = SDL_GetPerformanceCounter();
    ShowDrawTarget();
    const double took = (double)(SDL_GetPerformanceCounter() - start) * 1000.0 /
                        (double)SDL_GetPerformanceFrequency();
    const double longest = took < kMaxPresentLeadMillis ? took : kMaxPresentLeadMillis;
    presentMillis = longest > 0.97 * presentMillis ? longest : 0.97 * presentMillis;
    if (platformConfig.replay) ReplayFramePresented(platform.frame);
  }
  return 0;
}

void WindowToGame(int wx, int wy, int* gx, int* gy) {
  int w = kGameWidth, h = kGameHeight;
  if (platform.window) SDL_GetWindowSize(platform.window, &w, &h);
  SDL_Rect r = FitPicture(w, h);
  int x = r.w > 0 ? (int)((long long)(wx - r.x) * kGameWidth / r.w) : wx;
  int y = r.h > 0 ? (int)((long long)(wy - r.y) * kGameHeight / r.h) : wy;
  *gx = x < 0 ? 0 : x >= kGameWidth ? kGameWidth - 1 : x;
  *gy = y < 0 ? 0 : y >= kGameHeight ? kGameHeight - 1 : y;
}

bool SaveDrawTargetPng(const char* path) {
  if (!platform.initialised || !path || !*path) return false;
  MakeParentFolders(path);
  FlushDrawList();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kGameWidth, kGameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_SetRenderTarget(platform.renderer, platform.drawTarget);
  bool ok = SDL_RenderReadPixels(platform.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                 surface->pixels, surface->pitch) == 0;
  if (ok) {
    Uint32* px = (Uint32*)surface->pixels;
    for (int i = 0; i < kGameHeight * (surface->pitch / 4); i++) px[i] |= 0xFF000000u;
    ok = WriteSurfacePng(surface, path);
  }
  SDL_FreeSurface(surface);
  return ok;
}

unsigned DrawTargetPixel(int x, int y) {
  if (!platform.initialised || x < 0 || y < 0 || x >= kGameWidth || y >= kGameHeight) return 0;
  Uint32 pixel = 0;
  SDL_Rect r = {x, y, 1, 1};
  FlushDrawList();
  SDL_SetRenderTarget(platform.renderer, platform.drawTarget);
  if (SDL_RenderReadPixels(platform.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0)
    return 0;
  return pixel & 0xFFFFFF;
}
