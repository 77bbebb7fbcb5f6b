// The window picture's smooth scaling: against a plain floating-point
// bilinear scale at several factors, and the partial rewrite after a few
// pixels change (at tile edges, at the picture's edges) against a full
// rescale of the same picture.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

#include <vector>

#include "platform/picture_scale.h"

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t& at(int x, int y) { return px[(size_t)y * w + x]; }
};

// Noise over gradients, so that neighbouring pixels differ in every channel.
Picture MakePicture(int w, int h, uint32_t seed) {
  Picture p{w, h, std::vector<uint32_t>((size_t)w * h)};
  uint32_t s = seed * 2654435761u + 1;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      s = s * 1664525u + 1013904223u;
      const uint32_t r = (uint32_t)(x * 255 / (w > 1 ? w - 1 : 1));
      const uint32_t g = (uint32_t)(y * 255 / (h > 1 ? h - 1 : 1));
      const uint32_t b = s >> 24;
      p.at(x, y) = (s & 0x01000000u ? 0xFF000000u : 0u) | r << 16 | g << 8 | b;
    }
  return p;
}

// One channel of the bilinear scale, pixel centres matched, clamped at the edges.
double Reference(const Picture& p, int dw, int dh, int dx, int dy, int shift) {
  auto axis = [](int d, int src, int dst, int* i0, int* i1, double* f) {
    double pos = (d + 0.5) * src / dst - 0.5;
    if (pos < 0) pos = 0;
    if (pos > src - 1) pos = src - 1;
    *i0 = (int)floor(pos);
    *i1 = *i0 + 1 < src ? *i0 + 1 : *i0;
    *f = pos - *i0;
  };
  int x0, x1, y0, y1;
  double fx, fy;
  axis(dx, p.w, dw, &x0, &x1, &fx);
  axis(dy, p.h, dh, &y0, &y1, &fy);
  auto c = [&](int x, int y) { return (double)((p.px[(size_t)y * p.w + x] >> shift) & 0xFF); };
  const double top = c(x0, y0) * (1 - fx) + c(x1, y0) * fx;
  const double bottom = c(x0, y1) * (1 - fx) + c(x1, y1) * fx;
  return top * (1 - fy) + bottom * fy;
}

// The destination with a few spare pixels at each row's end, which must
// stay untouched.
struct Dest {
  static constexpr uint32_t kSpare = 0x5A5A5A5Au;
  int w, h, pitch;
  std::vector<uint32_t> px;
  Dest(int w_, int h_) : w(w_), h(h_), pitch(w_ + 3), px((size_t)pitch * h_, kSpare) {}
  uint32_t at(int x, int y) const { return px[(size_t)y * pitch + x]; }
  bool SparesIntact() const {
    for (int y = 0; y < h; y++)
      for (int x = w; x < pitch; x++)
        if (at(x, y) != kSpare) return false;
    return true;
  }
};

void Take(PictureScaler* s, const Picture& p) {
  // In bands, as the window takes them, the last one short.
  for (int y = 0; y < p.h; y += 7) s->TakeRows(y, 7, p.px.data() + (size_t)y * p.w, p.w);
}

Dest FullScale(const Picture& p, int dw, int dh, bool smooth = true) {
  PictureScaler s;
  EXPECT_TRUE(s.Resize(p.w, p.h, dw, dh, smooth));
  Take(&s, p);
  Dest d(dw, dh);
  ScaleRect rects[4];
  EXPECT_EQ(s.Update(d.px.data(), d.pitch, 0, rects, 4), 1);
  return d;
}

struct SizeCase {
  int sw, sh, dw, dh;
  bool smooth = true;
};

TEST(PlatformPictureScale, MatchesBilinearReference) {
  const SizeCase cases[] = {
      {800, 600, 1440, 1080},  // full HD, bars at the sides: 1.8
      {40, 30, 60, 45},        // 1.5
      {40, 30, 96, 72},        // 2.4
      {40, 30, 80, 60},        // a whole multiple is smoothed too when asked
      {40, 30, 30, 22},        // a smaller window: 0.75
      {37, 23, 101, 59},       // uneven factors across and down
      {1, 1, 5, 3},           {3, 2, 1, 1},
  };
  for (const SizeCase& c : cases) {
    const Picture p = MakePicture(c.sw, c.sh, (uint32_t)(c.sw + c.dw));
    const Dest d = FullScale(p, c.dw, c.dh);
    double worst = 0;
    for (int y = 0; y < c.dh; y++)
      for (int x = 0; x < c.dw; x++)
        for (int shift = 0; shift < 32; shift += 8) {
          const double want = Reference(p, c.dw, c.dh, x, y, shift);
          const double diff = fabs(want - (double)((d.at(x, y) >> shift) & 0xFF));
          if (diff > worst) worst = diff;
        }
    EXPECT_LE(worst, 2.0) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    EXPECT_TRUE(d.SparesIntact()) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
  }
}

TEST(PlatformPictureScale, SharpMakesSquaresOfSourcePixels) {
  const SizeCase cases[] = {
      {800, 600, 800, 600, false},    // the window at the picture's size: a copy
      {800, 600, 1600, 1200, false},  // twice
      {40, 30, 120, 90, false},       // three times
  };
  for (const SizeCase& c : cases) {
    Picture p = MakePicture(c.sw, c.sh, 5);
    const Dest d = FullScale(p, c.dw, c.dh, false);
    const int k = c.dw / c.sw;
    bool same = true;
    for (int y = 0; y < c.dh; y++)
      for (int x = 0; x < c.dw; x++) same = same && d.at(x, y) == p.at(x / k, y / k);
    EXPECT_TRUE(same) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    EXPECT_TRUE(d.SparesIntact());
  }
}

TEST(PlatformPictureScale, OrMaskSetsTheTopByte) {
  const Picture p = MakePicture(20, 10, 3);
  PictureScaler s;
  ASSERT_TRUE(s.Resize(20, 10, 36, 18, true));
  Take(&s, p);
  Dest d(36, 18);
  ScaleRect r;
  ASSERT_EQ(s.Update(d.px.data(), d.pitch, 0xFF000000u, &r, 1), 1);
  const Dest plain = FullScale(p, 36, 18);
  for (int y = 0; y < 18; y++)
    for (int x = 0; x < 36; x++) ASSERT_EQ(d.at(x, y), plain.at(x, y) | 0xFF000000u);
}

// Pixels changed between frames; each step changes its pixels on top of
// the picture the step before left.
struct Change {
  int x, y;
};

TEST(PlatformPictureScale, PartialRewriteEqualsFullRescale) {
  // Sources of whole and partial tiles (the tile is 16 pixels).
  const SizeCase sizes[] = {
      {83, 50, 149, 90},          // 1.8 with partial tiles at the right and bottom
      {64, 48, 96, 72},           // 1.5
      {64, 48, 154, 115},         // 2.4
      {83, 50, 50, 30},           // a smaller window
      {83, 50, 166, 100, false},  // sharp, twice
      {64, 48, 64, 48, false},    // sharp, the same size
  };
  for (const SizeCase& c : sizes) {
    const std::vector<std::vector<Change>> steps = {
        {{20, 20}},           // inside a tile
        {{16, 5}},            // a tile's first column
        {{15, 5}},            // a tile's last column
        {{5, 16}, {40, 31}},  // a tile's first row, another's last
        {{16, 32}},           // the corner of four tiles
        {{0, 0}},             // the picture's corners
        {{c.sw - 1, c.sh - 1}, {c.sw - 1, 0}},
        {{0, c.sh - 1}, {c.sw - 1, c.sh / 2}},  // the last, partial tiles
        {{1, 1}, {30, 30}, {64, 17}, {47, 47}},
    };
    Picture p = MakePicture(c.sw, c.sh, 7);
    PictureScaler s;
    ASSERT_TRUE(s.Resize(c.sw, c.sh, c.dw, c.dh, c.smooth));
    Take(&s, p);
    Dest d(c.dw, c.dh);
    ScaleRect rects[64];
    ASSERT_EQ(s.Update(d.px.data(), d.pitch, 0, rects, 64), 1);
    int step = 0;
    for (const std::vector<Change>& changes : steps) {
      step++;
      for (const Change& ch : changes) p.at(ch.x, ch.y) ^= 0x00FFFFFFu;
      const Dest before = d;
      Take(&s, p);
      const int n = s.Update(d.px.data(), d.pitch, 0, rects, 64);
      const Dest want = FullScale(p, c.dw, c.dh, c.smooth);
      bool covered = true, equal = true;
      for (int y = 0; y < c.dh; y++)
        for (int x = 0; x < c.dw; x++) {
          if (d.at(x, y) != want.at(x, y)) equal = false;
          if (d.at(x, y) == before.at(x, y)) continue;
          bool in = false;
          for (int i = 0; i < n; i++)
            in = in || (x >= rects[i].x && x < rects[i].x + rects[i].w && y >= rects[i].y &&
                        y < rects[i].y + rects[i].h);
          covered = covered && in;
        }
      EXPECT_TRUE(equal) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " step "
                         << step;
      EXPECT_TRUE(covered) << "a rewritten pixel outside the rectangles, step " << step;
      EXPECT_GT(n, 0) << "step " << step;
      EXPECT_TRUE(d.SparesIntact()) << "step " << step;
    }
  }
}

TEST(PlatformPictureScale, ReportsWhatItRewrote) {
  Picture p = MakePicture(64, 64, 11);
  PictureScaler s;
  ASSERT_TRUE(s.Resize(64, 64, 115, 115, true));
  Take(&s, p);
  Dest d(115, 115);
  ScaleRect rects[2];
  ASSERT_EQ(s.Update(d.px.data(), d.pitch, 0, rects, 2), 1);
  // The same picture again: nothing to rewrite.
  Take(&s, p);
  EXPECT_EQ(s.Update(d.px.data(), d.pitch, 0, rects, 2), 0);
  // One pixel inside a tile: one small rectangle around its place.
  p.at(40, 40) ^= 0xFFu;
  Take(&s, p);
  ASSERT_EQ(s.Update(d.px.data(), d.pitch, 0, rects, 2), 1);
  EXPECT_LE(rects[0].w, 40);
  EXPECT_LE(rects[0].h, 40);
  EXPECT_TRUE(rects[0].x <= 72 && rects[0].x + rects[0].w > 72) << rects[0].x;
  // Changes scattered wider than the rectangles allowed: the whole destination.
  p.at(2, 2) ^= 0xFFu;
  p.at(60, 2) ^= 0xFFu;
  p.at(2, 60) ^= 0xFFu;
  Take(&s, p);
  ASSERT_EQ(s.Update(d.px.data(), d.pitch, 0, rects, 2), 1);
  EXPECT_EQ(rects[0].x, 0);
  EXPECT_EQ(rects[0].w, 115);
  EXPECT_EQ(rects[0].h, 115);
  // After RewriteAll (the window lost its pixels), all of it again.
  s.RewriteAll();
  Take(&s, p);
  ASSERT_EQ(s.Update(d.px.data(), d.pitch, 0, rects, 2), 1);
  EXPECT_EQ(rects[0].w * rects[0].h, 115 * 115);
}

TEST(PlatformPictureScale, RefusesSizesOutOfBounds) {
  PictureScaler s;
  const SizeCase bad[] = {{0, 600, 100, 100},
                          {800, 600, 0, 1},
                          {800, 600, PictureScaler::kMaxSide + 1, 10},
                          {-4, 3, 10, 10}};
  for (const SizeCase& c : bad) {
    EXPECT_FALSE(s.Resize(c.sw, c.sh, c.dw, c.dh, true));
    EXPECT_FALSE(s.Ready());
    uint32_t px[4] = {};
    s.TakeRows(0, 1, px, 4);  // ignored, not read past
    EXPECT_EQ(s.Update(px, 4, 0, nullptr, 0), 0);
  }
}

}  // namespace
