// Image handles: loading (whole or divided into cells), images made to draw
// into, screen capture, PNG export, deletion, and the draw state (filter and
// blend) that every draw applies.
#include <SDL2/SDL_image.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <zlib.h>

#include <map>
#include <memory>
#include <string>

#include "platform/frame_list.h"
#include "platform/picture_ahead.h"
#include "platform/picture_check.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int kMaxCells = 4096;
// The picture limits (picture_check.h): the demo's largest is 1690x700.

struct ImageEntry {
  std::shared_ptr<SDL_Texture> texture;  // shared by the cells of one sheet
  SDL_Rect src = {0, 0, 0, 0};
  std::string name;
  bool opaque = false;  // every pixel of the picture has alpha 255
  // A picture loaded whole from a file (LoadImage): that file, its stamp (FileStamp) when
  // it was read, and the stamp of a later version that did not read whole.
  std::string file;
  unsigned long long stamp = 0;
  unsigned long long refusedStamp = 0;
};
// The live images by handle, the handle counter (shared with sounds) and the
// draw state every draw applies. FreeImageHandles empties the images; the
// counter and the draw state last the whole run.
struct ImageStore {
  std::map<int, ImageEntry> images;
  int handleCounter = 0;
  int drawFilter = 0;
  int blendMode = 0;
  int blendOpacity = 255;
};
ImageStore imageStore;

bool AllOpaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; y++) {
    const Uint32* row = (const Uint32*)((const Uint8*)s->pixels + (size_t)y * s->pitch);
    for (int x = 0; x < s->w; x++)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// The bytes a PNG's rows take inflated: for each pass of the interlacing (one
// without it), each row's filter byte and its pixels. 0 for a colour type or
// depth the format does not have.
uint64_t RawPictureBytes(uint32_t w, uint32_t h, int depth, int colourType, int interlace) {
  // Channels by colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA.
  static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  if (colourType < 0 || colourType > 6 || kChannels[colourType] == 0) return 0;
  const int channels = kChannels[colourType];
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return 0;
  const uint64_t bits = (uint64_t)channels * depth;
  auto rows = [bits](uint64_t pw, uint64_t ph) {
    return pw == 0 || ph == 0 ? 0 : ph * (1 + (pw * bits + 7) / 8);
  };
  if (interlace == 0) return rows(w, h);
  // The seven passes of Adam7: first column and row, and their steps.
  static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  uint64_t total = 0;
  for (const auto& p : kPass) {
    const uint64_t pw = w > (uint32_t)p[0] ? (w - p[0] + p[2] - 1) / p[2] : 0;
    const uint64_t ph = h > (uint32_t)p[1] ? (h - p[1] + p[3] - 1) / p[3] : 0;
    total += rows(pw, ph);
  }
  return total;
}

// The decoder inflates whatever compressed data a file holds, rows or not,
// and reads every compressed text or profile chunk: a small file could make
// it work for minutes. So the picture data is inflated here first, never more
// than the rows' own size plus one byte, and a file whose data goes on past
// its rows is refused. The decoder then gets a copy of the file cut to what a
// picture needs (header, palette, transparency, the data up to its end): it
// inflates no more than the rows either. False, with the reason, when refused.
bool TrimPngToItsRows(const std::string& file, std::string* out, const char** why) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(file.data());
  const size_t size = file.size();
  *why = "damaged PNG chunks";
  // The header chunk was checked by CheckPngHeader: 13 bytes at offset 16.
  if (size < 33) return false;
  const uint64_t raw = RawPictureBytes(BigEndian32(bytes + 16), BigEndian32(bytes + 20), bytes[24],
                                       bytes[25], bytes[28]);
  if (raw == 0) {
    *why = "a colour type or depth PNG does not have";
    return false;
  }
  out->assign(file, 0, 8);
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return false;
  // Inflated bytes are counted, not kept. One buffer a thread: the worker
  // that decodes pictures ahead checks them too.
  static thread_local unsigned char scratch[65536];
  bool ended = false, tooMuch = false;
  size_t at = 8;
  for (int guard = 0; at + 12 <= size && guard < (1 << 22); guard++) {
    const uint32_t length = BigEndian32(bytes + at);
    if (length > size - at - 12) break;
    const char* type = file.data() + at + 4;
    const size_t whole = (size_t)length + 12;
    if (memcmp(type, "IEND", 4) == 0) break;
    if (memcmp(type, "IDAT", 4) == 0) {
      if (ended) {
        at += whole;
        continue;  // data after the stream's end is never read
      }
      z.next_in = const_cast<Bytef*>(bytes + at + 8);
      z.avail_in = length;
      while (z.avail_in > 0 && !ended && !tooMuch) {
        const uint64_t room = raw + 1 - z.total_out;
        z.next_out = scratch;
        z.avail_out = room < sizeof scratch ? (uInt)room : (uInt)sizeof scratch;
        const int rc = inflate(&z, Z_NO_FLUSH);
        if (z.total_out > raw) tooMuch = true;
        if (rc == Z_STREAM_END) ended = true;
        if (rc != Z_OK && rc != Z_STREAM_END) break;  // damaged: the decoder says so
      }
      out->append(file, at, whole);
      if (tooMuch) break;
    } else if (memcmp(type, "IHDR", 4) == 0 || memcmp(type, "PLTE", 4) == 0 ||
               memcmp(type, "tRNS", 4) == 0) {
      out->append(file, at, whole);
    }
    at += whole;
  }
  inflateEnd(&z);
  if (tooMuch) {
    *why = "its picture data goes on past its rows";
    return false;
  }
  static const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  out->append(reinterpret_cast<const char*>(kEnd), sizeof kEnd);
  return true;
}

// Checks that the bytes read from the picture file (cut at the bound when
// tooLong) are a PNG of a size the game can hold, and cuts them to what the
// decoder reads. Says why on standard error when they are not, unless quiet.
bool CheckPictureBytes(const char* path, std::string* bytes, bool tooLong, bool quiet) {
  if (tooLong) {
    if (!quiet)
      fprintf(stderr, "hollowmere: %s: picture file larger than %zu bytes; not loaded\n", path,
              kMaxPictureFileBytes);
    return false;
  }
  int w = 0, h = 0;
  const PictureCheck check =
      CheckPngHeader(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), &w, &h);
  if (check == PictureNotPng) {
    if (!quiet) fprintf(stderr, "hollowmere: %s: not a PNG picture; not loaded\n", path);
    return false;
  }
  if (check == PictureTooLarge) {
    if (!quiet)
      fprintf(stderr, "hollowmere: %s: picture of %ux%u is larger than %dx%d; not loaded\n", path,
              (unsigned)w, (unsigned)h, kMaxPictureSide, kMaxPictureSide);
    return false;
  }
  std::string trimmed;
  const char* why = "";
  if (!TrimPngToItsRows(*bytes, &trimmed, &why)) {
    if (!quiet) fprintf(stderr, "hollowmere: %s: %s; not loaded\n", path, why);
    return false;
  }
  bytes->swap(trimmed);
  return true;
}

// Reads the picture file and checks it as above.
bool ReadPictureFileChecked(const char* path, std::string* bytes, bool quiet) {
  bool tooLong = false;
  if (!ReadRegularFile(path, kMaxPictureFileBytes, bytes, &tooLong)) return false;
  return CheckPictureBytes(path, bytes, tooLong, quiet);
}

// Every picture becomes an ARGB8888 texture: the software renderer blends
// that format fast, and an opaque picture is then drawn as a plain copy. The
// pixels come from the worker when it decoded this file ahead (the same
// bytes decode to the same pixels), else from the file decoded here.
std::shared_ptr<SDL_Texture> LoadTexture(const char* path, int* w, int* h, bool* opaque,
                                         bool quiet = false) {
  if (!platform.renderer || !path) return nullptr;
  std::string bytes;
  bool tooLong = false;
  if (!ReadRegularFile(path, kMaxPictureFileBytes, &bytes, &tooLong)) return nullptr;
  // The checks and the decoding depend on the file's bytes alone: the same
  // bytes checked and decoded by the worker give the same picture.
  SDL_Surface* surface = tooLong ? nullptr : TakePictureAhead(path, bytes, opaque);
  if (!surface) {
    if (!CheckPictureBytes(path, &bytes, tooLong, quiet)) return nullptr;
    surface = DecodePictureBytes(bytes, opaque);
  }
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(platform.renderer, surface);
  *w = surface->w;
  *h = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  return std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture);
}

// An SDL_RWops that appends what is written to a string: PNGs are made in
// memory and then written to their file by WriteFileAtomically.
Sint64 StringSize(SDL_RWops* rw) {
  return (Sint64) static_cast<std::string*>(rw->hidden.unknown.data1)->size();
}
Sint64 StringSeek(SDL_RWops* rw, Sint64, int whence) {
  return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? StringSize(rw) : -1;
}
size_t StringRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
size_t StringWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(rw->hidden.unknown.data1)
      ->append(static_cast<const char*>(data), size * count);
  return count;
}
int StringClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// Clips the rectangle (x1,y1)-(x2,y2) to the draw target; false when empty.
bool ClipToTarget(int x1, int y1, int x2, int y2, SDL_Rect* r) {
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > kGameWidth) x2 = kGameWidth;
  if (y2 > kGameHeight) y2 = kGameHeight;
  if (x2 <= x1 || y2 <= y1) return false;
  *r = SDL_Rect{x1, y1, x2 - x1, y2 - y1};
  return true;
}

}  // namespace

SDL_Surface* ReadPictureQuietly(const char* path, std::string* fileBytes, bool* opaque) {
  bool tooLong = false;
  if (!path || !fileBytes || !ReadRegularFile(path, kMaxPictureFileBytes, fileBytes, &tooLong))
    return nullptr;
  std::string bytes = *fileBytes;
  if (!CheckPictureBytes(path, &bytes, tooLong, true)) return nullptr;
  return DecodePictureBytes(bytes, opaque);
}

SDL_Surface* DecodePictureBytes(const std::string& bytes, bool* opaque) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
  if (!rw) return nullptr;
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "PNG");
  if (!loaded) return nullptr;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (surface && opaque) *opaque = AllOpaque(surface);
  return surface;
}

SDL_Surface* LoadPngSurface(const char* path) {
  std::string bytes;
  if (!path || !ReadPictureFileChecked(path, &bytes, false)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
  if (!rw) return nullptr;
  return IMG_LoadTyped_RW(rw, 1, "PNG");
}

PictureCheck CheckPngHeader(const unsigned char* bytes, size_t size, int* w, int* h) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the IHDR chunk: length 13, "IHDR", width, height.
  if (!bytes || size < 24 || memcmp(bytes, kSignature, 8) != 0 || BigEndian32(bytes + 8) != 13 ||
      memcmp(bytes + 12, "IHDR", 4) != 0)
    return PictureNotPng;
  const uint32_t width = BigEndian32(bytes + 16);
  const uint32_t height = BigEndian32(bytes + 20);
  if (w) *w = (int)(width > 0x7FFFFFFF ? 0x7FFFFFFF : width);
  if (h) *h = (int)(height > 0x7FFFFFFF ? 0x7FFFFFFF : height);
  if (width == 0 || height == 0) return PictureNotPng;
  if (width > (uint32_t)kMaxPictureSide || height > (uint32_t)kMaxPictureSide)
    return PictureTooLarge;
  return PictureOk;
}

bool WriteSurfacePng(SDL_Surface* surface, const char* path) {
  std::string png;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = StringSize;
  rw->seek = StringSeek;
  rw->read = StringRead;
  rw->write = StringWrite;
  rw->close = StringClose;
  rw->hidden.unknown.data1 = &png;
  if (IMG_SavePNG_RW(surface, rw, 1) != 0 || png.empty()) return false;
  return WriteFileAtomically(path, reinterpret_cast<const unsigned char*>(png.data()), png.size());
}

int GetImageSize(int image, int* w, int* h) {
  auto it = imageStore.images.find(image);
  if (it == imageStore.images.end()) return -1;
  if (w) *w = it->second.src.w;
  if (h) *h = it->second.src.h;
  return 0;
}

int NewHandle() {
  if (imageStore.handleCounter >= 0x3FFFFFFF) imageStore.handleCounter = 0;
  return ++imageStore.handleCounter;
}

bool FindImage(int handle, ImageView* view) {
  auto it = imageStore.images.find(handle);
  if (it == imageStore.images.end()) return false;
  view->texture = it->second.texture.get();
  view->src = it->second.src;
  view->opaque = it->second.opaque;
  return view->texture != nullptr;
}

std::string HandleName(int handle) {
  if (handle == -1) return "-1";
  if (handle == 0) return "0";
  auto it = imageStore.images.find(handle);
  if (it != imageStore.images.end()) return it->second.name;
  std::string sound = SoundName(handle);
  if (!sound.empty()) return sound;
  return "unknown:" + std::to_string(handle);
}

int LiveImageCount() {
  return (int)imageStore.images.size();
}

void FreeImageHandles() {
  TexturesChanging();
  imageStore.images.clear();
}

namespace {
std::string localizedFolder;

// The translation's own picture for path when the game folder holds one, else path.
std::string Localized(const char* path) {
  if (!path) return std::string();
  std::string p = path;
  if (localizedFolder.empty() || p.size() <= 9) return p;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.compare(0, 9, "resource/") != 0) return path;
  const std::string candidate = localizedFolder + p.substr(9);
  SDL_RWops* f = SDL_RWFromFile(candidate.c_str(), "rb");
  if (!f) return path;
  SDL_RWclose(f);
  return candidate;
}
}  // namespace

std::string LocalizedPicturePath(const char* path) {
  return Localized(path);
}

bool LocalizedResourcePath(const char* path, char* out, int size) {
  if (out == nullptr || size <= 0) return false;
  out[0] = 0;
  if (path == nullptr) return false;
  const std::string found = Localized(path);
  if (found.size() >= static_cast<size_t>(size)) return false;
  memcpy(out, found.c_str(), found.size() + 1);
  return found != path;
}

void SetLocalizedResources(const char* folder) {
  localizedFolder = folder ? folder : "";
  if (!localizedFolder.empty() && localizedFolder.back() != '/') localizedFolder += '/';
}

int LoadImage(const char* asked) {
  const std::string localized = Localized(asked);
  const char* path = asked ? localized.c_str() : nullptr;
  int w = 0, h = 0;
  bool opaque = false;
  // Stamped before it is read: a change made while reading is seen at the next look.
  const unsigned long long stamp = path ? FileStamp(path) : 0;
  std::shared_ptr<SDL_Texture> texture = LoadTexture(path, &w, &h, &opaque);
  TraceLine("LoadImage %s %s", path ? path : "", texture ? "ok" : "fail");
  if (!texture) return -1;
  int handle = NewHandle();
  imageStore.images[handle] = ImageEntry{texture, SDL_Rect{0, 0, w, h}, path, opaque, path, stamp};
  return handle;
}

bool ReloadLocalizedImage(int handle, const char* asked) {
  const auto found = imageStore.images.find(handle);
  if (asked == nullptr || found == imageStore.images.end()) return false;
  // A cell of a sheet (a part of its texture, shared with the other cells)
  // is left as it is.
  int textureW = 0, textureH = 0;
  if (found->second.texture &&
      SDL_QueryTexture(found->second.texture.get(), nullptr, nullptr, &textureW, &textureH) == 0 &&
      (found->second.src.w != textureW || found->second.src.h != textureH))
    return false;
  const std::string localized = Localized(asked);
  if (localized == found->second.name) return false;
  int w = 0, h = 0;
  bool opaque = false;
  const unsigned long long stamp = FileStamp(localized.c_str());
  std::shared_ptr<SDL_Texture> texture = LoadTexture(localized.c_str(), &w, &h, &opaque);
  TraceLine("LoadImage %s %s", localized.c_str(), texture ? "ok" : "fail");
  if (!texture) return false;
  found->second = ImageEntry{texture, SDL_Rect{0, 0, w, h}, localized, opaque, localized, stamp};
  return true;
}

int ReloadImageIfChanged(int image) {
  auto it = imageStore.images.find(image);
  if (it == imageStore.images.end() || it->second.file.empty()) return FileUnchanged;
  ImageEntry& entry = it->second;
  const unsigned long long now = FileStamp(entry.file.c_str());
  // A file gone for a moment (an editor saving by delete and write) is looked at later.
  if (now == 0 || now == entry.stamp || now == entry.refusedStamp) return FileUnchanged;
  int w = 0, h = 0;
  bool opaque = false;
  std::shared_ptr<SDL_Texture> texture =
      LoadTexture(entry.file.c_str(), &w, &h, &opaque, /*quiet=*/true);
  TraceLine("ReloadImage %s %s", entry.name.c_str(), texture ? "ok" : "fail");
  if (!texture) {
    entry.refusedStamp = now;
    return FileRefused;
  }
  TexturesChanging();  // queued draws still use the old texture
  entry.texture = texture;
  entry.src = SDL_Rect{0, 0, w, h};
  entry.opaque = opaque;
  entry.stamp = now;
  entry.refusedStamp = 0;
  return FileReloaded;
}

int LoadImageDivided(const char* asked, int count, int across, int down, int cellW, int cellH,
                     int* out) {
  const std::string localized = Localized(asked);
  const char* path = asked ? localized.c_str() : nullptr;
  int w = 0, h = 0;
  bool opaque = false;
  bool valid = out && count > 0 && count <= kMaxCells && across > 0 && down > 0 &&
               (long long)across * down >= count && cellW > 0 && cellH > 0;
  std::shared_ptr<SDL_Texture> texture = valid ? LoadTexture(path, &w, &h, &opaque) : nullptr;
  TraceLine("LoadImageDivided %s %d %s", path ? path : "", count, texture ? "ok" : "fail");
  if (!texture) {
    if (out)
      for (int i = 0; i < count && i < kMaxCells; i++) out[i] = -1;
    return -1;
  }
  for (int i = 0; i < count; i++) {
    int handle = NewHandle();
    SDL_Rect src = {(i % across) * cellW, (i / across) * cellH, cellW, cellH};
    imageStore.images[handle] =
        ImageEntry{texture, src, std::string(path) + "#" + std::to_string(i), opaque};
    out[i] = handle;
  }
  return 0;
}

int CreateImage(int width, int height) {
  if (!platform.renderer || width <= 0 || height <= 0 || width > 8192 || height > 8192) return -1;
  SDL_Texture* texture = SDL_CreateTexture(platform.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) return -1;
  // A new image is transparent black.
  SDL_SetRenderTarget(platform.renderer, texture);
  SDL_SetRenderDrawColor(platform.renderer, 0, 0, 0, 0);
  SDL_RenderClear(platform.renderer);
  SDL_SetRenderTarget(platform.renderer, platform.drawTarget);
  int handle = NewHandle();
  imageStore.images[handle] = ImageEntry{
      std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), SDL_Rect{0, 0, width, height},
      "created:" + std::to_string(width) + "x" + std::to_string(height)};
  return handle;
}

int CaptureScreen(int x1, int y1, int x2, int y2, int image) {
  TraceLine("CaptureScreen %s", HandleName(image).c_str());
  ImageView view;
  SDL_Rect region;
  if (!platform.renderer || !FindImage(image, &view)) return -1;
  if (!ClipToTarget(x1, y1, x2, y2, &region)) return -1;
  TexturesChanging();  // the picture so far lands in the image, whose pixels change
  int access = 0;
  SDL_QueryTexture(view.texture, nullptr, &access, nullptr, nullptr);
  SDL_Rect dst = {view.src.x, view.src.y, region.w, region.h};
  if (dst.w > view.src.w) dst.w = view.src.w;
  if (dst.h > view.src.h) dst.h = view.src.h;
  region.w = dst.w;
  region.h = dst.h;
  if (access == SDL_TEXTUREACCESS_TARGET) {
    SDL_SetRenderTarget(platform.renderer, view.texture);
    SDL_SetTextureBlendMode(platform.drawTarget, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(platform.drawTarget, 255);
    SDL_RenderCopy(platform.renderer, platform.drawTarget, &region, &dst);
    SDL_SetRenderTarget(platform.renderer, platform.drawTarget);
    return 0;
  }
  // A loaded picture cannot be drawn into: copy the pixels across instead.
  std::unique_ptr<Uint32[]> pixels(new Uint32[(size_t)region.w * region.h]);
  if (SDL_RenderReadPixels(platform.renderer, &region, SDL_PIXELFORMAT_ARGB8888, pixels.get(),
                           region.w * 4) != 0)
    return -1;
  return SDL_UpdateTexture(view.texture, &dst, pixels.get(), region.w * 4) == 0 ? 0 : -1;
}

namespace {

// The region of the draw target as an opaque ARGB8888 surface, or null.
SDL_Surface* ReadScreenRegion(int x1, int y1, int x2, int y2) {
  SDL_Rect region;
  if (!platform.renderer || !ClipToTarget(x1, y1, x2, y2, &region)) return nullptr;
  FlushDrawList();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, region.w, region.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  if (SDL_RenderReadPixels(platform.renderer, &region, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                           surface->pitch) != 0) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  // The draw target's alpha is not part of the picture: save it opaque.
  Uint32* px = (Uint32*)surface->pixels;
  for (int y = 0; y < region.h; y++)
    for (int x = 0; x < region.w; x++) px[y * (surface->pitch / 4) + x] |= 0xFF000000u;
  return surface;
}

struct PictureWrite {
  SDL_Surface* surface = nullptr;
  std::string path;
};

void WritePictureOffFrame(void* data) {
  PictureWrite* write = static_cast<PictureWrite*>(data);
  if (!WriteSurfacePng(write->surface, write->path.c_str())) {
    RemoveFileName(write->path.c_str());
    fprintf(stderr, "hollowmere: %s could not be written\n", write->path.c_str());
  }
  SDL_FreeSurface(write->surface);
  delete write;
}

}  // namespace

int SaveScreenPng(int x1, int y1, int x2, int y2, const char* path) {
  TraceLine("SaveScreenPng %d %d %d %d %s", x1, y1, x2, y2, path ? path : "");
  if (!path) return -1;
  SDL_Surface* surface = ReadScreenRegion(x1, y1, x2, y2);
  if (!surface) return -1;
  const bool ok = WriteSurfacePng(surface, path);
  SDL_FreeSurface(surface);
  return ok ? 0 : -1;
}

int SaveScreenPngOffFrame(int x1, int y1, int x2, int y2, const char* path) {
  TraceLine("SaveScreenPng %d %d %d %d %s", x1, y1, x2, y2, path ? path : "");
  if (!path) return -1;
  SDL_Surface* surface = ReadScreenRegion(x1, y1, x2, y2);
  if (!surface) return -1;
  DoFileWorkOffFrame(WritePictureOffFrame, new PictureWrite{surface, path});
  return 0;
}

int DeleteHandle(int handle) {
  TraceLine("DeleteHandle %s", HandleName(handle).c_str());
  auto it = imageStore.images.find(handle);
  if (it != imageStore.images.end()) {
    TexturesChanging();  // queued draws may still use the texture
    imageStore.images.erase(it);
    return 0;
  }
  return DeleteSound(handle) ? 0 : -1;
}

void SetDrawFilter(int mode) {
  imageStore.drawFilter = mode;
}

void SetBlend(int mode, int opacity) {
  imageStore.blendMode = mode != 0 ? 1 : 0;
  imageStore.blendOpacity = opacity < 0 ? 0 : opacity > 255 ? 255 : opacity;
}

int BlendAlpha() {
  return imageStore.blendMode ? imageStore.blendOpacity : 255;
}

const char* TraceBlend() {
  static char text[32];
  if (!imageStore.blendMode) return "blend=none";
  snprintf(text, sizeof text, "blend=alpha:%d", imageStore.blendOpacity);
  return text;
}

void PrepareTexture(const ImageView& view, int t) {
  SDL_Texture* texture = view.texture;
  // Blending an opaque picture at full opacity gives the picture itself.
  bool blend = (t != 0 && !view.opaque) ||
               (imageStore.blendMode != 0 && imageStore.blendOpacity < 255) ||
               (imageStore.blendMode != 0 && !view.opaque);
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(texture, (Uint8)BlendAlpha());
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureScaleMode(texture,
                          imageStore.drawFilter == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}
