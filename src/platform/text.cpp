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
#include <vector>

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

constexpr int kMaxFonts = 32;      // distinct files and sizes (with and without outline)
constexpr int kMaxChainFonts = 8;  // fonts a character is looked for in
constexpr int kMaxCached = 512;    // rendered strings kept as textures
// and the pixels they may hold together: a typed-out page leaves a texture
// for every prefix of its rows, so the count alone would let the cache grow
// to tens of megabytes over a long session.
constexpr long long kMaxCachedBytes = 4LL << 20;
constexpr int kOutline = 1;  // outline width of edged text, pixels
// Japanese fonts run to a few tens of megabytes (collections of several faces).
constexpr size_t kMaxFontBytes = 64u << 20;

struct FontSlot {
  int file = -1;  // index into the chain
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

struct FontFile {
  std::string path;     // full path
  int index = 0;        // face in a collection
  std::string shown;    // as named to the player
  bool failed = false;  // could not be opened: skipped from then on
  bool subset = false;  // a subset of a whole font further down the chain
  // The file's contents, read once; every size opens from them, so they stay
  // (at the same address: the chain's room is reserved) while the chain does.
  std::string bytes;
};

// The fonts opened, the font files found and the cache of rendered strings.
struct TextState {
  int fontSize = 16;
  FontSlot fonts[kMaxFonts];
  int nextFontSlot = 0;
  std::vector<std::string> wanted;  // SetTextFonts's paths, relative to the game folder
  std::vector<FontFile> chain;
  bool fontSearched = false;
  bool systemTried = false;
  std::unordered_map<std::string, CachedText> textCache;
  long long cachedBytes = 0;
  unsigned long long useCounter = 0;
  int renderedCount = 0;
};
TextState textState;
int textEncoding = TextShiftJis;

}  // namespace

namespace {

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
  // The path is all the game wants of fontconfig: its configuration and font
  // list are let go at once rather than held (and left behind) to the end.
  FcFini();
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

void AddSystemFont() {
  if (textState.systemTried) return;
  textState.systemTried = true;
  FontFile system;
  system.path = SystemJapaneseFont(&system.index);
  system.shown = system.path;
  if (!system.path.empty()) textState.chain.push_back(system);
}

bool ChainUsable() {
  for (const FontFile& f : textState.chain)
    if (!f.failed) return true;
  return false;
}

void FindFontFiles() {
  if (textState.fontSearched) return;
  textState.fontSearched = true;
  textState.chain.clear();
  // The wanted fonts, their subsets and the system's.
  textState.chain.reserve(2 * kMaxChainFonts + 1);
  textState.systemTried = false;
  // Held as full paths: the working folder may change later (tests do).
  std::vector<std::string> wanted = textState.wanted;
  if (wanted.empty()) wanted.push_back(kBundledFont);
  // A font may have a subset of itself beside it, NAME.subset: the glyphs of
  // every text the game carries (a web page downloads it first, in place of
  // the whole font). The subsets come first, in the fonts' order, then the
  // whole fonts: a character of those texts is drawn by the same font as
  // without the subsets, and a whole font is read only for a character that
  // no subset has (a name the player types).
  std::vector<FontFile> subsets;
  std::vector<FontFile> whole;
  for (const std::string& relative : wanted) {
    if ((int)whole.size() >= kMaxChainFonts) break;
    const std::string full = FullPathOf(relative.c_str());
    if (full.empty()) continue;
    FontFile f;
    f.path = full;
    f.shown = relative;
    whole.push_back(f);
    const std::string subsetName = relative + ".subset";
    const std::string subset = FullPathOf(subsetName.c_str());
    if (subset.empty()) continue;
    FontFile part;
    part.path = subset;
    part.shown = subsetName;
    part.subset = true;
    subsets.push_back(part);
  }
  textState.chain = subsets;
  textState.chain.insert(textState.chain.end(), whole.begin(), whole.end());
  if (!textState.chain.empty()) return;
  AddSystemFont();
  if (textState.chain.empty())
    fprintf(stderr,
            "hollowmere: no Japanese font: %s is missing and fontconfig finds none; "
            "text will not be shown\n",
            kBundledFont);
}

// The font of chain entry `file` at a size, opened on first use; null when it
// cannot be opened (the entry is then skipped for good). The file is read
// once, whole, through the bounded read of regular files (a pipe or device
// under its name is refused at once), and every size opens from those bytes.
TTF_Font* FontOf(int file, int size, int outline) {
  for (FontSlot& f : textState.fonts)
    if (f.font && f.file == file && f.size == size && f.outline == outline) return f.font;
  if (file < 0 || file >= (int)textState.chain.size() || textState.chain[file].failed)
    return nullptr;
  FontFile& source = textState.chain[file];
  bool readable = !source.bytes.empty();
  if (!readable) {
    bool tooLong = false;
    readable = ReadRegularFile(source.path.c_str(), kMaxFontBytes, &source.bytes, &tooLong) &&
               !tooLong && !source.bytes.empty();
    if (!readable) source.bytes.clear();
  }
  TTF_Font* font = nullptr;
  if (readable) {
    SDL_RWops* rw = SDL_RWFromConstMem(source.bytes.data(), (int)source.bytes.size());
    if (rw) font = TTF_OpenFontIndexRW(rw, 1, size, source.index);
  }
  if (!font) {
    source.failed = true;
    fprintf(stderr, "hollowmere: cannot open %s: %s\n", source.shown.c_str(),
            readable ? TTF_GetError() : "not a regular file that can be read");
    if (!ChainUsable()) {
      AddSystemFont();
      if (!ChainUsable())
        fprintf(stderr,
                "hollowmere: no Japanese font: fontconfig finds none; text will not be shown\n");
    }
    return nullptr;
  }
  if (outline) TTF_SetFontOutline(font, outline);
  FontSlot& slot = textState.fonts[textState.nextFontSlot];
  textState.nextFontSlot = (textState.nextFontSlot + 1) % kMaxFonts;
  if (slot.font) TTF_CloseFont(slot.font);  // oldest size makes way; cache entries keep textures
  slot.font = font;
  slot.file = file;
  slot.size = size;
  slot.outline = outline;
  return font;
}

// The first font of the chain that opens at this size.
TTF_Font* FontFor(int size, int outline, int* file = nullptr) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  FindFontFiles();
  for (int i = 0; i < (int)textState.chain.size(); ++i) {
    TTF_Font* font = FontOf(i, size, outline);
    if (font) {
      if (file) *file = i;
      return font;
    }
  }
  return nullptr;
}

// A piece of text drawn with one font of the chain.
struct Run {
  std::string utf8;
  int file = 0;
};

// Splits text into runs, each character going to the first font that has it
// (the first usable font when none has it). Text the first font covers
// whole is one run.
std::vector<Run> SplitRuns(const std::string& utf8, int size) {
  std::vector<Run> runs;
  int first = -1;
  if (!FontFor(size, 0, &first)) return runs;
  const unsigned char* p = (const unsigned char*)utf8.data();
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp = 0;
    int n = DecodeUtf8(p + i, utf8.size() - i, &cp);
    if (n == 0) n = 1;
    int file = first;
    TTF_Font* primary = FontOf(first, size, 0);
    if (cp > ' ' && primary && !TTF_GlyphIsProvided32(primary, cp)) {
      for (int k = first + 1; k < (int)textState.chain.size(); ++k) {
        TTF_Font* other = FontOf(k, size, 0);
        if (other && TTF_GlyphIsProvided32(other, cp)) {
          file = k;
          break;
        }
      }
    }
    if (runs.empty() || runs.back().file != file) runs.push_back(Run{std::string(), file});
    runs.back().utf8.append(utf8, i, (size_t)n);
    i += (size_t)n;
  }
  return runs;
}

// Renders text in one colour with the fonts of the chain; null on failure.
SDL_Surface* RenderRuns(const std::string& utf8, int size, int outline, SDL_Color colour) {
  std::vector<Run> runs = SplitRuns(utf8, size);
  if (runs.empty()) return nullptr;
  if (runs.size() == 1) {
    TTF_Font* font = FontOf(runs[0].file, size, outline);
    return font ? TTF_RenderUTF8_Blended(font, utf8.c_str(), colour) : nullptr;
  }
  // Each run is drawn on the common baseline: the highest ascent sets it.
  std::vector<SDL_Surface*> pieces;
  int width = 0, ascent = 0, descent = 0;
  for (const Run& r : runs) {
    TTF_Font* font = FontOf(r.file, size, outline);
    SDL_Surface* piece = font ? TTF_RenderUTF8_Blended(font, r.utf8.c_str(), colour) : nullptr;
    pieces.push_back(piece);
    if (!piece) continue;
    width += piece->w;
    const int a = TTF_FontAscent(font);
    if (a > ascent) ascent = a;
    if (piece->h - a > descent) descent = piece->h - a;
  }
  SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32,
                                                                SDL_PIXELFORMAT_ARGB8888)
                               : nullptr;
  int x = 0;
  for (size_t k = 0; k < pieces.size(); ++k) {
    SDL_Surface* piece = pieces[k];
    if (!piece) continue;
    if (out) {
      TTF_Font* font = FontOf(runs[k].file, size, outline);
      SDL_Rect at = {x, ascent - (font ? TTF_FontAscent(font) : 0), piece->w, piece->h};
      SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(piece, nullptr, out, &at);
    }
    x += piece->w;
    SDL_FreeSurface(piece);
  }
  return out;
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
  SDL_Surface* inner = RenderRuns(utf8, size, 0, ToSdlColour(colour));
  TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
  if (!inner) return false;
  SDL_Surface* result = inner;
  int offset = 0;
  if (edge != 0) {
    SDL_Surface* back = RenderRuns(utf8, size, kOutline, ToSdlColour(edge));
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

void SetTextEncoding(int encoding) {
  textEncoding = encoding == TextUtf8 ? TextUtf8 : TextShiftJis;
}

int GetTextEncoding() {
  return textEncoding;
}

int CharBytes(const char* text) {
  if (!text || text[0] == 0) return 0;
  const unsigned char b = (unsigned char)text[0];
  if (textEncoding == TextShiftJis) return IsSjisLeadByte(b) && text[1] != 0 ? 2 : 1;
  if (b < 0x80) return 1;
  uint32_t cp = 0;
  const int n = DecodeUtf8((const unsigned char*)text, strnlen(text, 4), &cp);
  return n > 0 ? n : 1;
}

void SetTextFonts(const char* const* paths, int count) {
  std::vector<std::string> wanted;
  for (int i = 0; paths && i < count && i < kMaxChainFonts; ++i)
    if (paths[i] && paths[i][0]) wanted.push_back(paths[i]);
  if (wanted == textState.wanted) return;
  textState.wanted = wanted;
  // Everything drawn so far was drawn with the old fonts.
  FreeTextCache();
  for (FontSlot& f : textState.fonts) {
    if (f.font) TTF_CloseFont(f.font);
    f = FontSlot{};
  }
  textState.nextFontSlot = 0;
  textState.fontSearched = false;
}

namespace {
// UTF-8 with every byte that starts no character replaced by '?'.
std::string CleanUtf8(const char* text, size_t len) {
  std::string out;
  out.reserve(len);
  for (size_t i = 0; i < len;) {
    uint32_t cp = 0;
    const int n = DecodeUtf8((const unsigned char*)text + i, len - i, &cp);
    if (n == 0) {
      out += '?';
      ++i;
    } else {
      out.append(text + i, (size_t)n);
      i += (size_t)n;
    }
  }
  return out;
}
}  // namespace

std::string TextToUtf8(const char* text) {
  if (!text) return std::string();
  if (textEncoding == TextShiftJis) return SjisToUtf8(text);
  return CleanUtf8(text, strlen(text));
}

std::string Utf8ToText(const std::string& utf8) {
  if (textEncoding == TextShiftJis) return Utf8ToSjis(utf8);
  return CleanUtf8(utf8.data(), utf8.size());
}

std::string SjisToUtf8(const char* sjis) {
  if (!sjis) return std::string();
  return Cp932ToUtf8(sjis, strlen(sjis));
}

std::string Utf8ToSjis(const std::string& utf8) {
  return Utf8ToCp932(utf8.data(), utf8.size());
}

int AppendTextLimited(char* buffer, int maxBytes, const char* sjis) {
  if (!buffer || !sjis || maxBytes < 0) return 0;
  int len = (int)strnlen(buffer, (size_t)maxBytes + 1);
  int added = 0;
  for (int i = 0; sjis[i] != 0;) {
    const int charLen = CharBytes(sjis + i);
    if (len + charLen > maxBytes) break;
    memcpy(buffer + len, sjis + i, (size_t)charLen);
    len += charLen;
    added += charLen;
    i += charLen;
  }
  buffer[len] = 0;
  return added;
}

int RemoveLastChar(char* buffer) {
  if (!buffer || buffer[0] == 0) return 0;
  int len = (int)strlen(buffer);
  // Walk from the start: only a forward walk knows where characters begin.
  int last = 0;
  for (int i = 0; i < len;) {
    last = i;
    i += CharBytes(buffer + i);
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
  int width = 0;
  for (const Run& r : SplitRuns(TextToUtf8(text), textState.fontSize)) {
    TTF_Font* font = FontOf(r.file, textState.fontSize, 0);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, r.utf8.c_str(), &w, &h) != 0) return 0;
    width += w;
  }
  return width;
}

int DrawText(int x, int y, const char* text, unsigned colour, unsigned edgeColour) {
  if (!text) text = "";
  TraceText(x, y, text, colour);
  // Keyed by the text's own bytes: a string already drawn costs no conversion.
  if (!platform.renderer || !*text) return 0;
  std::string key =
      CacheKey(textEncoding == TextUtf8 ? 'u' : 's', colour, edgeColour, false, text, strlen(text));
  DrawCached(
      x, y, key, [text]() { return TextToUtf8(text); }, colour, edgeColour, false);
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
  SDL_Surface* surface = RenderRuns(TextToUtf8(text),
                                    size < 1     ? 1
                                    : size > 200 ? 200
                                                 : size,
                                    0, SDL_Color{255, 255, 255, 255});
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

void DownloadWholeFonts() {
  if (!FetchesFilesAhead()) return;
  FindFontFiles();
  std::vector<const char*> paths;
  for (const FontFile& f : textState.chain)
    if (!f.subset && !f.failed) paths.push_back(f.path.c_str());
  DownloadAhead(paths.data(), (int)paths.size());
}

void GetSystemLanguage(char* out, int size) {
  if (!out || size <= 0) return;
  out[0] = 0;
  if (platformConfig.replay) {
    snprintf(out, (size_t)size, "%s", platformConfig.systemLanguage);
    return;
  }
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return;
  if (locales[0].language) {
    if (locales[0].country)
      snprintf(out, (size_t)size, "%s-%s", locales[0].language, locales[0].country);
    else
      snprintf(out, (size_t)size, "%s", locales[0].language);
  }
  SDL_free(locales);
}

bool TextFontsCover(const std::string& utf8) {
  const int size = 18;
  int first = -1;
  if (!FontFor(size, 0, &first)) return false;
  const unsigned char* p = (const unsigned char*)utf8.data();
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = 0;
    int n = DecodeUtf8(p + i, utf8.size() - i, &cp);
    if (n == 0) return false;
    i += (size_t)n;
    if (cp <= ' ') continue;
    bool found = false;
    for (int k = first; k < (int)textState.chain.size() && !found; ++k) {
      TTF_Font* font = FontOf(k, size, 0);
      found = font && TTF_GlyphIsProvided32(font, cp);
    }
    if (!found) return false;
  }
  return true;
}
