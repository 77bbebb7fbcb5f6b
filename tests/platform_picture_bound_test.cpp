// A picture costs work in proportion to its own size: a PNG whose compressed
// data goes on far past its rows, or that carries large compressed extras, is
// refused or loaded without inflating what follows. The work is counted as the
// bytes zlib inflates while the picture loads (every inflate call of this test
// program, the PNG decoder's included, passes through the counter below).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "support/game_folder.h"

namespace {
unsigned long long inflatedBytes = 0;
}  // namespace

extern "C" int inflate(z_streamp stream, int flush) {
  using InflateFn = int (*)(z_streamp, int);
  static InflateFn real = reinterpret_cast<InflateFn>(dlsym(RTLD_NEXT, "inflate"));
  const uLong before = stream ? stream->total_out : 0;
  const int rc = real(stream, flush);
  if (stream) inflatedBytes += stream->total_out - before;
  return rc;
}

namespace {

void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  Put32(png, static_cast<uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(body.data()), (uInt)body.size())));
}

std::string Deflate(const std::string& raw) {
  uLongf size = compressBound(raw.size());
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                      reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9),
            Z_OK);
  out.resize(size);
  return out;
}

constexpr int kSide = 64;
constexpr size_t kRowsBytes = kSide * (1 + 4 * kSide);  // filter byte and RGBA pixels per row
constexpr size_t kTrailing = 24u << 20;                 // what hostile files add: 24 MiB

// A 64x64 RGBA picture of one colour. `trailing` zero bytes follow its rows
// inside the compressed stream; `text` adds a compressed text chunk of that
// many bytes before the picture data.
std::string Picture(size_t trailing, size_t text) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, kSide);
  Put32(header, kSide);
  header += std::string("\x08\x06\x00\x00\x00", 5);
  Chunk(png, "IHDR", header);
  if (text > 0) Chunk(png, "zTXt", std::string("Comment\0\0", 9) + Deflate(std::string(text, 'x')));
  std::string rows;
  for (int y = 0; y < kSide; ++y) {
    rows += '\0';
    for (int x = 0; x < kSide; ++x) rows += std::string("\x20\x40\x80\xff", 4);
  }
  const std::string data = Deflate(rows + std::string(trailing, '\0'));
  for (size_t at = 0; at < data.size(); at += 65536) Chunk(png, "IDAT", data.substr(at, 65536));
  Chunk(png, "IEND", "");
  return png;
}

TEST(PictureBound, InflatingStopsAtThePicturesOwnSize) {
  const struct {
    const char* name;
    size_t trailing, text;
    bool loads;
  } cases[] = {
      {"plain picture", 0, 0, true},
      {"rows followed by 24 MiB of zeros in the same stream", kTrailing, 0, false},
      {"a compressed comment of 24 MiB", 0, kTrailing, true},
  };
  GameFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Picture(c.trailing, c.text);
    ASSERT_LT(file.size(), 200000u);  // a small file
    folder.WriteFile("pic.png", file);
    inflatedBytes = 0;
    SDL_Surface* surface = LoadPngSurface((folder.path() + "/pic.png").c_str());
    EXPECT_EQ(surface != nullptr, c.loads);
    if (surface) {
      EXPECT_EQ(surface->w, kSide);
      SDL_FreeSurface(surface);
    }
    // The picture's rows, checked once and decoded once, and no more.
    EXPECT_LE(inflatedBytes, 2 * kRowsBytes + 1024);
  }
}

}  // namespace
