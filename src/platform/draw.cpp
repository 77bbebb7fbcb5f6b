// The six image draw forms. Each is traced (even for -1 and 0 handles), then
// queued for the draw target with the filter and blend in force.
#include <math.h>

#include <utility>

#include "platform/frame_list.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Looks up the image and applies the draw state; false when nothing is drawn.
bool Ready(int image, int t, ImageView* view) {
  if (!platform.renderer || !FindImage(image, view)) return false;
  PrepareTexture(*view, t);
  return true;
}

const char* Name(int image) {
  static std::string name;
  if (!TraceActive()) return "";  // the name is only ever written to the trace
  name = HandleName(image);
  return name.c_str();
}

int Bit(int flag) {
  return flag != 0 ? 1 : 0;
}

// The white pixel FillBox stretches, made when first needed.
SDL_Texture* BoxTexture() {
  if (platform.boxTexture || !platform.renderer) return platform.boxTexture;
  SDL_Texture* t = SDL_CreateTexture(platform.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!t) return nullptr;
  const Uint32 white = 0xFFFFFFFFu;
  SDL_UpdateTexture(t, nullptr, &white, 4);
  platform.boxTexture = t;
  return t;
}

}  // namespace

int FillBox(int x1, int y1, int x2, int y2, unsigned colour) {
  const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  TraceLine("FillBox %d %d %d %d color=%d,%d,%d %s", x1, y1, x2, y2, r, g, b, TraceBlend());
  SDL_Texture* box = BoxTexture();
  if (!box) return -1;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return 0;
  const int alpha = BlendAlpha();
  SDL_SetTextureBlendMode(box, alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(box, (Uint8)alpha);
  SDL_SetTextureColorMod(box, (Uint8)r, (Uint8)g, (Uint8)b);
  SDL_SetTextureScaleMode(box, SDL_ScaleModeNearest);
  const SDL_Rect src = {0, 0, 1, 1};
  const SDL_Rect dst = {x1, y1, x2 - x1, y2 - y1};
  QueueCopy(box, src, dst);
  return 0;
}

int DrawImage(int x, int y, int image, int t) {
  TraceLine("DrawImage %s %d %d t=%d %s", Name(image), x, y, Bit(t), TraceBlend());
  ImageView v;
  if (!Ready(image, t, &v)) return -1;
  SDL_Rect dst = {x, y, v.src.w, v.src.h};
  QueueCopy(v.texture, v.src, dst);
  return 0;
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int t) {
  TraceLine("DrawImageStretched %s %d %d %d %d t=%d %s", Name(image), x1, y1, x2, y2, Bit(t),
            TraceBlend());
  ImageView v;
  if (!Ready(image, t, &v)) return -1;
  // Reversed corners mirror the picture.
  int flip = SDL_FLIP_NONE;
  if (x2 < x1) {
    int s = x1;
    x1 = x2;
    x2 = s;
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (y2 < y1) {
    int s = y1;
    y1 = y2;
    y2 = s;
    flip |= SDL_FLIP_VERTICAL;
  }
  if (x2 == x1 || y2 == y1) return 0;
  SDL_Rect dst = {x1, y1, x2 - x1, y2 - y1};
  QueueCopyEx(v.texture, v.src, dst, flip);
  return 0;
}

int DrawImageRotated(int cx, int cy, double scale, double angle, int image, int t, int flip) {
  TraceLine("DrawImageRotated %s %d %d %g %g t=%d flip=%d %s", Name(image), cx, cy, scale, angle,
            Bit(t), Bit(flip), TraceBlend());
  ImageView v;
  if (!Ready(image, t, &v)) return -1;
  if (!(fabs(scale) < 1e6) || !(fabs(angle) < 1e9)) return -1;  // also rejects NaN
  double w = v.src.w * fabs(scale), h = v.src.h * fabs(scale);
  SDL_FRect dst = {(float)(cx - w / 2), (float)(cy - h / 2), (float)w, (float)h};
  int mode = flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  if (scale < 0) mode ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  QueueCopyExF(v.texture, v.src, dst, angle * kDegreesPerRadian, nullptr, mode);
  return 0;
}

int DrawImageScaledXY(int x, int y, int pivotX, int pivotY, double scaleX, double scaleY,
                      double angle, int image, int t, int flip) {
  TraceLine("DrawImageScaledXY %s %d %d %d %d %g %g %g t=%d flip=%d %s", Name(image), x, y, pivotX,
            pivotY, scaleX, scaleY, angle, Bit(t), Bit(flip), TraceBlend());
  ImageView v;
  if (!Ready(image, t, &v)) return -1;
  if (!(fabs(scaleX) < 1e6) || !(fabs(scaleY) < 1e6) || !(fabs(angle) < 1e9)) return -1;
  int mode = flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  double px = pivotX, py = pivotY;
  // A negative scale mirrors the picture; the pivot then sits mirrored too.
  if (scaleX < 0) {
    mode ^= SDL_FLIP_HORIZONTAL;
    px = v.src.w - px;
  }
  if (scaleY < 0) {
    mode ^= SDL_FLIP_VERTICAL;
    py = v.src.h - py;
  }
  double sx = fabs(scaleX), sy = fabs(scaleY);
  SDL_FRect dst = {(float)(x - px * sx), (float)(y - py * sy), (float)(v.src.w * sx),
                   (float)(v.src.h * sy)};
  SDL_FPoint centre = {(float)(px * sx), (float)(py * sy)};
  QueueCopyExF(v.texture, v.src, dst, angle * kDegreesPerRadian, &centre, mode);
  return 0;
}

int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int image,
                  int t) {
  TraceLine("DrawImageQuad %s %d %d %d %d %d %d %d %d t=%d %s", Name(image), x1, y1, x2, y2, x3, y3,
            x4, y4, Bit(t), TraceBlend());
  ImageView v;
  if (!Ready(image, t, &v)) return -1;
  int tw = 1, th = 1;
  SDL_QueryTexture(v.texture, nullptr, nullptr, &tw, &th);
  float u0 = (float)v.src.x / tw, v0 = (float)v.src.y / th;
  float u1 = (float)(v.src.x + v.src.w) / tw, v1 = (float)(v.src.y + v.src.h) / th;
  // The vertex colour carries the opacity (geometry ignores the texture's
  // alpha modulation); keeping both equal leaves the renderer's state as a
  // plain copy expects it.
  SDL_Color c = {255, 255, 255, (Uint8)BlendAlpha()};
  SDL_Vertex vertices[4] = {
      {{(float)x1, (float)y1}, c, {u0, v0}},
      {{(float)x2, (float)y2}, c, {u1, v0}},
      {{(float)x3, (float)y3}, c, {u1, v1}},
      {{(float)x4, (float)y4}, c, {u0, v1}},
  };
  QueueGeometry(v.texture, vertices);
  return 0;
}

int DrawImageRect(int x, int y, int srcX, int srcY, int w, int h, int image, int t, int flip) {
  TraceLine("DrawImageRect %s %d %d %d %d %d %d t=%d flip=%d %s", Name(image), x, y, srcX, srcY, w,
            h, Bit(t), Bit(flip), TraceBlend());
  ImageView v;
  if (!Ready(image, t, &v)) return -1;
  // The source rectangle is relative to the handle's own cell and never
  // reaches outside it (a neighbouring cell of the same sheet).
  int left = srcX < 0 ? 0 : srcX, top = srcY < 0 ? 0 : srcY;
  int right = srcX + w > v.src.w ? v.src.w : srcX + w;
  int bottom = srcY + h > v.src.h ? v.src.h : srcY + h;
  if (w <= 0 || h <= 0 || right <= left || bottom <= top) return 0;
  SDL_Rect src = {v.src.x + left, v.src.y + top, right - left, bottom - top};
  int dx = flip ? (srcX + w - right) : (left - srcX);
  SDL_Rect dst = {x + dx, y + (top - srcY), src.w, src.h};
  QueueCopyEx(v.texture, src, dst, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  return 0;
}
