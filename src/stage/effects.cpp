// The effect layer: a full-screen picture that flashes or fades in and out,
// a short shake of the stage, and twenty falling snowflakes. The shake
// offsets are read by the background and character drawing; snow does not
// move with them.
#include "stage/effects.h"

#include <math.h>
#include <stdio.h>

#include "core/preferences.h"
#include "core/story_state.h"
#include "platform/platform.h"
#include "stage/image_cache.h"
#include "stage/layers.h"

Effects effects;

namespace {

constexpr int kFlakeCount = 20;
constexpr double kSnowBottom = 800.0;
constexpr float kFlashFrames = 10.0f;
constexpr int kCalmFlashPeak = 64;  // a flash's strongest opacity with reduced motion
constexpr float kHoldFrames = 60.0f;
constexpr int kShakeStep = 3;
constexpr int kShakeDown = 20;
constexpr int kShakeSide = 10;
constexpr int kScreenOriginX = -10;
constexpr int kScreenOriginY = -20;
const char kSnowPath[] = "resource/img/effect/snow.png";

// Flake classes: larger flakes fall faster and sway wider.
struct FlakeClass {
  int amplitude;
  double scale;
  double speed;
};
constexpr FlakeClass kFlakeClasses[3] = {{20, 0.9, 2.0}, {18, 0.7, 1.5}, {12, 0.4, 1.0}};

int& EffectWait() {
  return interp.waitFlags[WaitFlagEffect];
}

void ReleaseScreenImage() {
  if (effects.screen.image > 0) ReleaseImage(effects.screen.image);
  effects.screen.image = 0;
}

// Flash and Hold: the named picture fades in from nothing.
void StartScreenFadeIn(const char* name, float frames, int hold) {
  char path[256];
  ScreenPicturePath(name, path, sizeof path);
  ScreenImage& screen = effects.screen;
  ReleaseScreenImage();
  screen.image = AcquireImage(path);
  screen.level = 0.0f;
  screen.frames = frames;
  screen.visible = 1;
  screen.fadeState = 1;
  screen.alpha = 0;
  if (hold) screen.hold = 1;
  EffectWait() = 1;
}

void StartSnow() {
  // The new reference is taken before the old one is given back, so snow
  // started again over falling snow keeps its picture loaded.
  const int previous = effects.snowImage;
  effects.snowImage = AcquireImage(kSnowPath);
  if (previous > 0) ReleaseImage(previous);
  for (Snowflake& flake : effects.flakes) {
    const FlakeClass& kind = kFlakeClasses[RandomInt(2) % 3];
    flake.amplitude = kind.amplitude;
    flake.scale = kind.scale;
    flake.speed = kind.speed;
    flake.angle = 90.0 * RandomInt(1);
    flake.y = 0.0;
    flake.delay = 6 * RandomInt(60);
    flake.fallFrames = 0;
    flake.active = 0;
    flake.x = 16.0 * RandomInt(50);
  }
  effects.snowOn = 1;
  EffectWait() = 0;
}

void UpdateScreenImage() {
  ScreenImage& screen = effects.screen;
  const float step = 255.0f / (screen.frames > 0.0f ? screen.frames : 1.0f);
  if (screen.fadeState == 1) {
    screen.level += step;
    screen.alpha = screen.level >= 255.0f ? 255 : (int)screen.level;
    if (screen.alpha >= 255) {
      screen.level = 0.0f;
      screen.alpha = 255;
      if (screen.hold) {
        screen.frames = 0.0f;
        screen.fadeState = 0;
        screen.hold = 0;
      } else {
        screen.fadeState = 2;
      }
      EffectWait() = 0;
    }
  } else if (screen.fadeState == 2) {
    screen.level += step;
    screen.alpha = screen.level >= 255.0f ? 0 : (int)(255.0f - screen.level);
    if (screen.alpha <= 0) {
      screen.frames = 0.0f;
      screen.level = 0.0f;
      screen.alpha = 0;
      screen.fadeState = 0;
      screen.visible = 0;
      ReleaseScreenImage();
      EffectWait() = 0;
    }
  }
}

void EndShake() {
  effects.shakePhase = 0;
  EffectWait() = 0;
}

// Vertical: down to 20 and back. Horizontal: right to 10, left to -10, back.
void UpdateShake() {
  if (effects.shakePhase == 0) return;
  if (effects.shakeAxis == 1) {
    int& y = effects.shakeY;
    if (effects.shakePhase == 1) {
      y += kShakeStep;
      if (y >= kShakeDown) {
        y = kShakeDown;
        effects.shakePhase = 2;
      }
    } else {
      y -= kShakeStep;
      if (y <= 0) {
        y = 0;
        EndShake();
      }
    }
    return;
  }
  int& x = effects.shakeX;
  if (effects.shakePhase == 1) {
    x += kShakeStep;
    if (x >= kShakeSide) {
      x = kShakeSide;
      effects.shakePhase = 2;
    }
  } else if (effects.shakePhase == 2) {
    x -= kShakeStep;
    if (x <= -kShakeSide) {
      x = -kShakeSide;
      effects.shakePhase = 3;
    }
  } else {
    x += kShakeStep;
    if (x >= 0) {
      x = 0;
      EndShake();
    }
  }
}

// Each flake waits out its delay, shows without moving for one frame, then
// falls with a sway that repeats every 120 frames; at the bottom it waits
// again and restarts at the top at a new place on the 16-pixel grid.
void UpdateSnow() {
  if (!effects.snowOn) return;
  for (Snowflake& flake : effects.flakes) {
    if (flake.delay > 0) {
      flake.delay -= 1;
    } else if (flake.delay == 0) {
      flake.delay = -1;
      flake.active = 1;
    } else if (flake.y >= kSnowBottom) {
      flake.delay = 5 * RandomInt(60);
      flake.y = 0.0;
      flake.x = 16.0 * RandomInt(50);
      flake.fallFrames = 0;
      flake.active = 0;
      flake.angle = 0.0;
    } else {
      flake.y += flake.speed;
      flake.fallFrames += 1;
      const float phase = (float)flake.fallFrames * 3.14159265f / 60.0f;
      flake.sway = (double)((float)flake.amplitude * sinf(phase));
    }
  }
}

}  // namespace

void ScreenPicturePath(const char* name, char* path, size_t size) {
  snprintf(path, size, "resource/img/bg/%s.png", name ? name : "");
}

void EffectCommand(int kind, int position, const char* name, int noWait) {
  layers.layerOrder[LayerEffect] = position;
  layers.effectLayerKind = kind;
  if (kind == EffectOff) return;
  SetEffect(name, kind, noWait);
}

void SetEffect(const char* name, int kind, int noWait) {
  if (kind < EffectFlash || kind > EffectSnowOff) return;
  if (noWait == 0) EffectWait() = 1;
  switch (kind) {
    case EffectFlash:
      StartScreenFadeIn(name, kFlashFrames, 0);
      effects.screen.flash = 1;
      break;
    case EffectShake:
      effects.shakePhase = 1;
      effects.shakeAxis = (name != nullptr && name[0] == 'y') ? 1 : 2;
      effects.shakeX = effects.shakeY = 0;
      break;
    case EffectHold:
      StartScreenFadeIn(name, kHoldFrames, 1);
      break;
    case EffectRelease:
      effects.screen.alpha = 255;
      effects.screen.level = 0.0f;
      effects.screen.fadeState = 2;
      effects.screen.frames = kHoldFrames;
      break;
    case EffectSnowOn:
      StartSnow();
      break;
    case EffectSnowOff:
      StopSnow();
      EffectWait() = 0;
      break;
    default:
      break;
  }
}

void UpdateEffects() {
  UpdateScreenImage();
  UpdateShake();
  UpdateSnow();
}

void DrawEffects() {
  const ScreenImage& screen = effects.screen;
  if (screen.visible) {
    // Reduced motion: a flash only tints the scene.
    const int alpha =
        prefs.reducedMotion && screen.flash ? screen.alpha * kCalmFlashPeak / 255 : screen.alpha;
    SetBlend(1, alpha);
    DrawImage(ShakeDrawX() + kScreenOriginX, ShakeDrawY() + kScreenOriginY, screen.image, 1);
    SetBlend(0, 0);
  }
  if (!effects.snowOn) return;
  // Reduced motion: light snow, one flake in three, falling straight.
  const int every = prefs.reducedMotion ? 3 : 1;
  for (int i = 0; i < kFlakeCount; i += every) {
    const Snowflake& flake = effects.flakes[i];
    if (!flake.active) continue;
    const double sway = prefs.reducedMotion ? 0.0 : flake.sway;
    DrawImageRotated((int)(flake.x + sway), (int)flake.y, flake.scale, flake.angle,
                     effects.snowImage, 1, 0);
  }
}

int ShakeDrawX() {
  return prefs.reducedMotion ? 0 : effects.shakeX;
}

int ShakeDrawY() {
  return prefs.reducedMotion ? 0 : effects.shakeY;
}

void StopSnow() {
  for (Snowflake& flake : effects.flakes) flake = Snowflake{};
  if (effects.snowImage > 0) ReleaseImage(effects.snowImage);
  effects.snowImage = 0;
  effects.snowOn = 0;
  layers.effectLayerKind = 0;
}

void ClearEffects() {
  StopSnow();
  ReleaseScreenImage();
  effects = Effects{};
}
