// The frame's list of draws, run into the draw target only when the picture
// is needed, and skipped when it would repaint the picture already there.
//
// `pending` holds the draws not yet run. When the frame began with a clear,
// `pendingFromClear` is set and the list alone describes the whole picture;
// otherwise the draws go on top of whatever the target holds. `shown` is the
// list whose picture the draw target holds now (valid only when that picture
// began with a clear and nothing was drawn outside the list), made while the
// texture epoch was `shownEpoch`. The epoch moves whenever a texture's pixels
// change or a texture is destroyed (its address may then come back for a
// different picture), so equal lists under an equal epoch are equal pictures.
#include "platform/frame_list.h"

#include <string.h>

#include <vector>

#include "platform/platform_internal.h"

namespace {

// A list longer than this runs at once, so a game that never clears the
// screen cannot make it grow without bound.
constexpr size_t kMaxPending = 8192;

enum CommandKind { CommandCopy = 1, CommandCopyEx, CommandCopyExF, CommandGeometry };

// Compared as bytes: every command is zeroed before its fields are set.
struct DrawCommand {
  int kind;
  int flip;
  SDL_Texture* texture;
  SDL_BlendMode blend;
  SDL_ScaleMode scale;
  Uint8 alpha, red, green, blue;
  SDL_Rect src;
  SDL_Rect dst;
  SDL_FRect dstF;
  double angle;
  int hasCentre;
  SDL_FPoint centre;
  SDL_Vertex vertices[4];
};

struct DrawList {
  std::vector<DrawCommand> pending;
  bool pendingFromClear = false;
  std::vector<DrawCommand> shown;
  bool shownValid = false;
  unsigned long long epoch = 1;
  unsigned long long shownEpoch = 0;
  bool windowStale = true;
  int composed = 0;
  int skipped = 0;
  bool lastStill = false;
};
DrawList list;

DrawCommand Begin(int kind, SDL_Texture* texture) {
  DrawCommand c;
  memset(&c, 0, sizeof c);
  c.kind = kind;
  c.texture = texture;
  SDL_GetTextureBlendMode(texture, &c.blend);
  SDL_GetTextureScaleMode(texture, &c.scale);
  SDL_GetTextureAlphaMod(texture, &c.alpha);
  SDL_GetTextureColorMod(texture, &c.red, &c.green, &c.blue);
  return c;
}

void Run(const DrawCommand& c) {
  SDL_Renderer* r = platform.renderer;
  SDL_SetTextureBlendMode(c.texture, c.blend);
  SDL_SetTextureScaleMode(c.texture, c.scale);
  SDL_SetTextureAlphaMod(c.texture, c.alpha);
  SDL_SetTextureColorMod(c.texture, c.red, c.green, c.blue);
  switch (c.kind) {
    case CommandCopy:
      SDL_RenderCopy(r, c.texture, &c.src, &c.dst);
      break;
    case CommandCopyEx:
      SDL_RenderCopyEx(r, c.texture, &c.src, &c.dst, 0.0, nullptr, (SDL_RendererFlip)c.flip);
      break;
    case CommandCopyExF:
      SDL_RenderCopyExF(r, c.texture, &c.src, &c.dstF, c.angle, c.hasCentre ? &c.centre : nullptr,
                        (SDL_RendererFlip)c.flip);
      break;
    case CommandGeometry: {
      static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(r, c.texture, c.vertices, 4, kIndices, 6);
      break;
    }
    default:
      break;
  }
}

bool SameLists(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
  return a.size() == b.size() &&
         (a.empty() || memcmp(a.data(), b.data(), a.size() * sizeof(DrawCommand)) == 0);
}

// True when running the pending list would give the picture already held.
bool PendingIsShown() {
  return list.pendingFromClear && list.shownValid && list.shownEpoch == list.epoch &&
         SameLists(list.pending, list.shown);
}

void Push(const DrawCommand& c) {
  if (!platform.renderer || !c.texture) return;
  list.pending.push_back(c);
  // Inside the text entry's own loop the draws run at once, in order with
  // the entry's own drawing.
  if (platform.traceSuppressed > 0 || list.pending.size() >= kMaxPending) FlushDrawList();
}

}  // namespace

void QueueClear() {
  list.pending.clear();
  list.pendingFromClear = true;
}

void QueueCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
  DrawCommand c = Begin(CommandCopy, texture);
  c.src = src;
  c.dst = dst;
  Push(c);
}

void QueueCopyEx(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, int flip) {
  DrawCommand c = Begin(CommandCopyEx, texture);
  c.src = src;
  c.dst = dst;
  c.flip = flip;
  Push(c);
}

void QueueCopyExF(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                  const SDL_FPoint* centre, int flip) {
  DrawCommand c = Begin(CommandCopyExF, texture);
  c.src = src;
  c.dstF = dst;
  c.angle = angle;
  c.flip = flip;
  if (centre) {
    c.hasCentre = 1;
    c.centre = *centre;
  }
  Push(c);
}

void QueueGeometry(SDL_Texture* texture, const SDL_Vertex vertices[4]) {
  DrawCommand c = Begin(CommandGeometry, texture);
  memcpy(c.vertices, vertices, sizeof c.vertices);
  Push(c);
}

bool FlushDrawList() {
  if (list.pending.empty() && !list.pendingFromClear) return false;
  if (!platform.renderer) {
    list.pending.clear();
    list.pendingFromClear = false;
    return false;
  }
  if (PendingIsShown()) {
    list.pending.clear();
    list.pendingFromClear = false;
    return false;
  }
  SDL_SetRenderTarget(platform.renderer, platform.drawTarget);
  if (list.pendingFromClear) {
    SDL_SetRenderDrawColor(platform.renderer, 0, 0, 0, 255);
    SDL_RenderClear(platform.renderer);
  }
  for (const DrawCommand& c : list.pending) Run(c);
  if (list.pendingFromClear) {
    list.shown.swap(list.pending);
    list.shownValid = true;
    list.shownEpoch = list.epoch;
  } else {
    list.shownValid = false;  // drawn over a picture the list does not describe
  }
  list.pending.clear();
  list.pendingFromClear = false;
  return true;
}

void TexturesChanging() {
  FlushDrawList();
  list.epoch++;
}

void ForgetShownPicture() {
  list.shownValid = false;
  list.windowStale = true;
}

void MarkWindowStale() {
  list.windowStale = true;
}

bool WindowIsStale() {
  return list.windowStale;
}

bool FrameNeedsPresent() {
  const bool whole = list.pendingFromClear;
  list.lastStill = false;
  if (FlushDrawList()) {
    list.composed++;
    return true;
  }
  if (whole) list.skipped++;
  list.lastStill = whole && !list.windowStale;
  return list.windowStale;
}

bool LastFrameWasStill() {
  return list.lastStill;
}

void MarkWindowShown() {
  list.windowStale = false;
}

void ResetDrawList() {
  list = DrawList{};
}

int ComposedFrameCount() {
  return list.composed;
}

int SkippedFrameCount() {
  return list.skipped;
}
