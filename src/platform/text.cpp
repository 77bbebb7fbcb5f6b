// Shift-JIS text: conversion to UTF-8 (CP932, cp932.h), the Japanese font (the
// one the game folder carries, else a system font: through fontconfig, or from
// Windows' Fonts folder), and a
// cache of rendered strings so that a page drawn again with the same text,
// size and colours costs no glyph rendering.
#include <SDL2/SDL_ttf.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <unordered_map>

#include "platform/cp932.h"
#include "platform/frame_list.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/text_measure.h"

#ifdef _WIN32
#include "platform/windows_api.h"
#else
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#endif

namespace {

constexpr int kMaxFonts = 16;    // distinct sizes (with and without outline)
constexpr int kMaxCached = 512;  // rendered strings kept as textures
// and the pixels they may hold together: a typed-out page leaves a texture
// for every prefix of its rows, so the count alone would let the cache grow
// to tens of megabytes over a long session.
constexpr long long kMaxCachedBytes = 4LL << 20;
constexpr int kOutline = 1;  // outline width of edged text, pixels
// Japanese fonts run to a few tens of megabytes (collections of several faces).
constexpr size_t kMaxFontBytes = 64u << 20;

struct FontSlot {
  int size = 0;
  int outline = 0;
  TTF_Font* font = nullptr;
};

struct CachedText {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  int offset = 0;  // the texture is drawn this many pixels up and left (outline)
  unsigned long long lastUse = 0;
};

// The fonts opened, the font file found and the cache of rendered strings.
struct TextState {
  int fontSize = 16;
  FontSlot fonts[kMaxFonts];
  int nextFontSlot = 0;
  std::string fontFile;
  int fontIndex = 0;
  bool fontSearched = false;
  bool fontBundled = false;  // fontFile is the game folder's own font
  std::string fontBytes;     // fontFile's contents, read once; every size opens from them
  std::unordered_map<std::string, CachedText> textCache;
  long long cachedBytes = 0;
  unsigned long long useCounter = 0;
  int renderedCount = 0;
};
TextState textState;

// A system font for Japanese text through fontconfig, or "" when fontconfig
// has none that covers Japanese.
std::string SystemJapaneseFont(int* index) {
  std::string file;
#if defined(_WIN32)
  // Windows' own Japanese fonts, in the system's Fonts folder.
  *index = 0;
  wchar_t windows[MAX_PATH];
  const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return file;
  const char* const candidates[] = {"msgothic.ttc", "YuGothM.ttc", "meiryo.ttc"};
  for (const char* name : candidates) {
    std::string path = Utf8Path(windows) + "\\Fonts\\" + name;
    if (GetFileAttributesW(WidePath(path.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES) return path;
  }
  return file;
#elif defined(__EMSCRIPTEN__)
  // The browser has no fontconfig and no system fonts to offer: the game
  // folder carries its own.
  (void)index;
  return file;
#else
  if (!FcInit()) return file;
  FcPattern* pattern = FcNameParse((const FcChar8*)"sans-serif:lang=ja");
  if (!pattern) return file;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    // The best match may be any font at all when none covers Japanese.
    FcLangSet* languages = nullptr;
    bool japanese = FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
                    languages && FcLangSetHasLang(languages, (const FcChar8*)"ja") == FcLangEqual;
    FcChar8* path = nullptr;
    if (japanese && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      file = (const char*)path;
      int i = 0;
      *index = FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch ? i : 0;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
#endif
}

// The full path of a readable file given relative to the working folder, or "".
std::string FullPathOf(const char* relative) {
#ifdef _WIN32
  const std::wstring wide = WidePath(relative);
  wchar_t full[MAX_PATH * 4];
  if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES ||
      GetFullPathNameW(wide.c_str(), MAX_PATH * 4, full, nullptr) == 0)
    return std::string();
  return Utf8Path(full);
#else
  char full[PATH_MAX];
  if (access(relative, R_OK) != 0 || !realpath(relative, full)) return std::string();
  return full;
#endif
}

void FindFontFile() {
  if (textState.fontSearched) return;
  textState.fontSearched = true;
  textState.fontIndex = 0;
  // Held as a full path: the working folder may change later (tests do).
  const std::string bundled = FullPathOf(kBundledFont);
  if (!bundled.empty()) {
    textState.fontFile = bundled;
    textState.fontBundled = true;
    return;
  }
  textState.fontFile = SystemJapaneseFont(&textState.fontIndex);
  if (textState.fontFile.empty())
    fprintf(stderr,
            "hollowmere: no Japanese font: %s is missing and fontconfig finds none; "
            "text will not be shown\n",
            kBundledFont);
}

// Opens the font file at a size. The file is read once, whole, through the
// bounded read of regular files (a pipe or device under its name is refused at
// once), and every size opens from those bytes. `readable` says whether the
// file could be read at all.
TTF_Font* OpenFontFile(int size, bool* readable) {
  *readable = false;
  if (textState.fontBytes.empty()) {
    bool tooLong = false;
    if (!ReadRegularFile(textState.fontFile.c_str(), kMaxFontBytes, &textState.fontBytes,
                         &tooLong) ||
        tooLong || textState.fontBytes.empty()) {
      textState.fontBytes.clear();
      return nullptr;
    }
  }
  *readable = true;
  SDL_RWops* rw = SDL_RWFromConstMem(textState.fontBytes.data(), (int)textState.fontBytes.size());
  if (!rw) return nullptr;
  return TTF_OpenFontIndexRW(rw, 1, size, textState.fontIndex);
}

TTF_Font* FontFor(int size, int outline) {
  for (FontSlot& f : textState.fonts)
    if (f.font && f.size == size && f.outline == outline) return f.font;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  FindFontFile();
  if (textState.fontFile.empty()) return nullptr;
  bool readable = false;
  TTF_Font* font = OpenFontFile(size, &readable);
  if (!font && textState.fontBundled) {
    textState.fontBundled = false;
    // A damaged bundled font: fall back to the system's.
    fprintf(stderr, "hollowmere: cannot open %s: %s\n", kBundledFont,
            readable ? TTF_GetError() : "not a regular file that can be read");
    // Sizes opened from the old bytes close before the bytes go.
    for (FontSlot& f : textState.fonts) {
      if (f.font) TTF_CloseFont(f.font);
      f = FontSlot{};
    }
    textState.fontBytes.clear();
    textState.fontFile = SystemJapaneseFont(&textState.fontIndex);
    if (textState.fontFile.empty()) {
      fprintf(stderr,
              "hollowmere: no Japanese font: fontconfig finds none; text will not be shown\n");
      return nullptr;
    }
    font = OpenFontFile(size, &readable);
  }
  if (!font) return nullptr;
  if (outline) TTF_SetFontOutline(font, outline);
  FontSlot& slot = textState.fonts[textState.nextFontSlot];
  textState.nextFontSlot = (textState.nextFontSlot + 1) % kMaxFonts;
  if (slot.font) TTF_CloseFont(slot.font);  // oldest size makes way; cache entries keep textures
  slot.font = font;
  slot.size = size;
  slot.outline = outline;
  return font;
}

SDL_Color ToSdlColour(unsigned c) {
  return SDL_Color{(Uint8)((c >> 16) & 255), (Uint8)((c >> 8) & 255), (Uint8)(c & 255), 255};
}

// Renders text (UTF-8) into a texture; the outline, when asked for, is drawn
// behind the glyphs in the edge colour.
bool RenderText(const std::string& utf8, int size, unsigned colour, unsigned edge, bool underline,
                CachedText* out) {
  TTF_Font* font = FontFor(size, 0);
  if (!font) return false;
  textState.renderedCount++;
  TTF_SetFontStyle(font, underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL);
  SDL_Surface* inner = TTF_RenderUTF8_Blended(font, utf8.c_str(), ToSdlColour(colour));
  TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
  if (!inner) return false;
  SDL_Surface* result = inner;
  int offset = 0;
  if (edge != 0) {
    TTF_Font* outlined = FontFor(size, kOutline);
    SDL_Surface* back =
        outlined ? TTF_RenderUTF8_Blended(outlined, utf8.c_str(), ToSdlColour(edge)) : nullptr;
    if (back) {
      SDL_Rect at = {kOutline, kOutline, inner->w, inner->h};
      SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(inner, nullptr, back, &at);
      SDL_FreeSurface(inner);
      result = back;
      offset = kOutline;
    }
  }
  out->texture = SDL_CreateTextureFromSurface(platform.renderer, result);
  out->w = result->w;
  out->h = result->h;
  out->offset = offset;
  SDL_FreeSurface(result);
  if (!out->texture) return false;
  SDL_SetTextureBlendMode(out->texture, SDL_BLENDMODE_BLEND);
  return true;
}

void EvictOldest() {
  auto oldest = textState.textCache.end();
  for (auto it = textState.textCache.begin(); it != textState.textCache.end(); ++it)
    if (oldest == textState.textCache.end() || it->second.lastUse < oldest->second.lastUse)
      oldest = it;
  if (oldest == textState.textCache.end()) return;
  TexturesChanging();
  textState.cachedBytes -= (long long)oldest->second.w * oldest->second.h * 4;
  if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
  textState.textCache.erase(oldest);
}

void TraceText(int x, int y, const char* text, unsigned colour) {
  if (!TraceActive()) return;
  TraceLine("DrawText %d %d size=%d color=%u,%u,%u %s", x, y, textState.fontSize,
            (colour >> 16) & 255, (colour >> 8) & 255, colour & 255, TraceQuote(text).c_str());
}

}  // namespace

bool IsSjisLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::string SjisToUtf8(const char* sjis) {
  if (!sjis) return std::string();
  return Cp932ToUtf8(sjis, strlen(sjis));
}

std::string Utf8ToSjis(const std::string& utf8) {
  return Utf8ToCp932(utf8.data(), utf8.size());
}

int AppendSjisLimited(char* buffer, int maxBytes, const char* sjis) {
  if (!buffer || !sjis || maxBytes < 0) return 0;
  int len = (int)strnlen(buffer, (size_t)maxBytes + 1);
  int added = 0;
  for (int i = 0; sjis[i] != 0;) {
    int charLen = (IsSjisLeadByte((unsigned char)sjis[i]) && sjis[i + 1] != 0) ? 2 : 1;
    if (len + charLen > maxBytes) break;
    memcpy(buffer + len, sjis + i, (size_t)charLen);
    len += charLen;
    added += charLen;
    i += charLen;
  }
  buffer[len] = 0;
  return added;
}

int RemoveLastSjisChar(char* buffer) {
  if (!buffer || buffer[0] == 0) return 0;
  int len = (int)strlen(buffer);
  // Walk from the start: only a forward walk knows where characters begin.
  int last = 0;
  for (int i = 0; i < len;) {
    last = i;
    i += (IsSjisLeadByte((unsigned char)buffer[i]) && i + 1 < len) ? 2 : 1;
  }
  buffer[last] = 0;
  return len - last;
}

int RenderedTextCount() {
  return textState.renderedCount;
}

unsigned MakeColor(int r, int g, int b) {
  auto clamp = [](int v) { return (unsigned)(v < 0 ? 0 : v > 255 ? 255 : v); };
  return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

void SetFontSize(int pixels) {
  textState.fontSize = pixels < 1 ? 1 : pixels > 200 ? 200 : pixels;
}
int GetFontSize() {
  return textState.fontSize;
}

namespace {

// The cache key: the drawing state's bytes, a mark telling which encoding
// the text is in, then the text itself.
std::string CacheKey(char encoding, unsigned colour, unsigned edge, bool underline,
                     const char* text, size_t length) {
  const unsigned state[4] = {(unsigned)textState.fontSize, colour & 0xFFFFFF, edge & 0xFFFFFF,
                             underline ? 1u : 0u};
  std::string key;
  key.reserve(sizeof state + 1 + length);
  key.append((const char*)state, sizeof state);
  key += encoding;
  key.append(text, length);
  return key;
}

// Draws the cached texture for key, rendering utf8() into it on a miss.
// Returns the text's width.
template <typename MakeUtf8>
int DrawCached(int x, int y, const std::string& key, MakeUtf8 utf8, unsigned colour, unsigned edge,
               bool underline) {
  auto it = textState.textCache.find(key);
  if (it == textState.textCache.end()) {
    CachedText made;
    if (!RenderText(utf8(), textState.fontSize, colour, edge, underline, &made)) return 0;
    const long long bytes = (long long)made.w * made.h * 4;
    for (int i = 0; i < kMaxCached && !textState.textCache.empty() &&
                    ((int)textState.textCache.size() >= kMaxCached ||
                     textState.cachedBytes + bytes > kMaxCachedBytes);
         i++)
      EvictOldest();
    textState.cachedBytes += bytes;
    it = textState.textCache.emplace(key, made).first;
  }
  CachedText& c = it->second;
  c.lastUse = ++textState.useCounter;
  SDL_SetTextureAlphaMod(c.texture, (Uint8)BlendAlpha());
  SDL_Rect src = {0, 0, c.w, c.h};
  SDL_Rect dst = {x - c.offset, y - c.offset, c.w, c.h};
  QueueCopy(c.texture, src, dst);
  return c.w - 2 * c.offset;
}

}  // namespace

int DrawUtf8Untraced(int x, int y, const std::string& utf8, unsigned colour, unsigned edge,
                     bool underline) {
  if (!platform.renderer || utf8.empty()) return 0;
  std::string key = CacheKey('u', colour, edge, underline, utf8.data(), utf8.size());
  return DrawCached(
      x, y, key, [&utf8]() -> const std::string& { return utf8; }, colour, edge, underline);
}

int GetTextWidth(const char* text) {
  if (!text || !*text) return 0;
  TTF_Font* font = FontFor(textState.fontSize, 0);
  if (!font) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, SjisToUtf8(text).c_str(), &w, &h) != 0) return 0;
  return w;
}

int DrawText(int x, int y, const char* text, unsigned colour, unsigned edgeColour) {
  if (!text) text = "";
  TraceText(x, y, text, colour);
  // Keyed by the Shift-JIS bytes: a string already drawn costs no conversion.
  if (!platform.renderer || !*text) return 0;
  std::string key = CacheKey('s', colour, edgeColour, false, text, strlen(text));
  DrawCached(
      x, y, key, [text]() { return SjisToUtf8(text); }, colour, edgeColour, false);
  return 0;
}

bool MeasureText(const char* text, int size, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  if (!text) text = "";
  TTF_Font* font = FontFor(size < 1 ? 1 : size > 200 ? 200 : size, 0);
  if (!font) return false;
  if (!*text) {
    if (height) *height = TTF_FontHeight(font);
    return true;
  }
  // Rendered exactly as DrawText renders it, so the size is the size drawn.
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended(font, SjisToUtf8(text).c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return false;
  if (width) *width = surface->w;
  if (height) *height = surface->h;
  SDL_FreeSurface(surface);
  return true;
}

int DrawTextFormat(int x, int y, unsigned colour, const char* format, ...) {
  char text[1024];
  text[0] = 0;
  if (format) {
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
  }
  return DrawText(x, y, text, colour, 0);
}

int CachedTextCount() {
  return (int)textState.textCache.size();
}

void FreeTextCache() {
  TexturesChanging();
  for (auto& entry : textState.textCache)
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
  textState.textCache.clear();
  textState.cachedBytes = 0;
}

void FreeFonts() {
  for (FontSlot& f : textState.fonts) {
    if (f.font) TTF_CloseFont(f.font);
    f = FontSlot{};
  }
  textState.nextFontSlot = 0;
  if (TTF_WasInit()) TTF_Quit();
}
