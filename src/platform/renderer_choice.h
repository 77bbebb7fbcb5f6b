// Which of SDL's renderers the game's window uses.
//
// The replay program always draws in software, so its pictures are exact.
// The game takes the accelerated renderer on a machine with a real GPU and
// SDL's software renderer where the only OpenGL is a software rasteriser
// (Mesa's llvmpipe and the like, on virtual machines, remote desktops and
// servers): there, the OpenGL stack costs several times the CPU and memory of
// drawing in software, and draws the same picture.
//
// The player can force either with HOLLOWMERE_RENDERER=software|accelerated;
// SDL's own SDL_RENDER_DRIVER names a driver and is obeyed as it is.
#pragma once

enum class RendererPath {
  Software,     // SDL's software renderer, shown through the window system's framebuffer
  Accelerated,  // SDL's best accelerated renderer, kept whatever it turns out to be
  Probe,        // the accelerated renderer, given up for software if its OpenGL is a rasteriser
  SdlDriver,    // the driver SDL_RENDER_DRIVER names
};

// What the choice depends on, read from the environment and the machine.
struct RendererFacts {
  bool replay = false;                // the replay program
  const char* forced = nullptr;       // HOLLOWMERE_RENDERER
  const char* sdlDriver = nullptr;    // SDL_RENDER_DRIVER
  bool softwareGlForced = false;      // LIBGL_ALWAYS_SOFTWARE asks Mesa for its rasteriser
  bool gpuDeviceKnownAbsent = false;  // no GPU device node (Linux: no /dev/dri/renderD*)
  bool browser = false;               // a web page: its canvas shows the picture
};

struct RendererChoice {
  RendererPath path = RendererPath::Probe;
  const char* reason = "";  // for the debug line on standard error
};

RendererChoice ChooseRendererPath(const RendererFacts& facts);

// True when an OpenGL renderer string (GL_RENDERER) names a software
// rasteriser rather than a GPU.
bool IsSoftwareRasteriser(const char* glRenderer);

// Fills the facts from the environment and, on Linux, the device nodes.
RendererFacts ReadRendererFacts(bool replay);
