#include "platform/picture_scale.h"

#include <string.h>

namespace {

// a and b mixed per 8-bit channel, b weighing f/256 (f in 0..255). Two
// channels at a time share a 32-bit product: 255 * 256 + 128 fits 16 bits.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = ((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8;
  const uint32_t ag = ((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u;
  return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// The same mix, byte by byte over whole rows, written for the compiler's
// vector instructions.
void MixRows(const unsigned char* __restrict a, const unsigned char* __restrict b,
             unsigned char* __restrict out, int bytes, int f) {
  const unsigned g = 256 - (unsigned)f;
  for (int i = 0; i < bytes; i++)
    out[i] = (unsigned char)(((unsigned)a[i] * g + (unsigned)b[i] * (unsigned)f + 128u) >> 8);
}

void CopyRow(const uint32_t* __restrict from, uint32_t* __restrict to, int n, uint32_t orMask) {
  for (int i = 0; i < n; i++) to[i] = from[i] | orMask;
}

void OrRow(uint32_t* row, int n, uint32_t orMask) {
  for (int i = 0; i < n; i++) row[i] |= orMask;
}

}  // namespace

void PictureScaler::BuildAxis(int src, int dst, std::vector<int>* lo, std::vector<int>* hi,
                              std::vector<int>* weight, std::vector<int>* blockStart) const {
  lo->assign((size_t)dst, 0);
  hi->assign((size_t)dst, 0);
  weight->assign((size_t)dst, 0);
  for (int d = 0; d < dst; d++) {
    if (!smooth_) {
      // The source pixel under destination pixel d's centre.
      const int under = (int)((2LL * d + 1) * src / (2LL * dst));
      (*lo)[(size_t)d] = (*hi)[(size_t)d] = under < src ? under : src - 1;
      continue;
    }
    // The centre of destination pixel d, in source pixels (16.16), less half
    // a pixel: the position between the two source pixels' centres.
    long long pos = ((2LL * d + 1) * src * 65536) / (2LL * dst) - 32768;
    if (pos < 0) pos = 0;
    int first = (int)(pos >> 16);
    int f = (int)(((pos & 0xFFFF) + 128) >> 8);
    if (f == 256) {
      first++;
      f = 0;
    }
    if (first >= src - 1) {
      first = src - 1;
      f = 0;
    }
    (*lo)[(size_t)d] = first;
    (*hi)[(size_t)d] = first + 1 < src ? first + 1 : first;
    (*weight)[(size_t)d] = f;
  }
  const int tiles = (src + kTile - 1) / kTile;
  blockStart->assign((size_t)tiles + 1, dst);
  int d = 0;
  for (int t = 0; t < tiles; t++) {
    while (d < dst && (*lo)[(size_t)d] < t * kTile) d++;
    (*blockStart)[(size_t)t] = d;
  }
}

bool PictureScaler::Resize(int srcW, int srcH, int dstW, int dstH, bool smooth) {
  if (srcW < 1 || srcH < 1 || dstW < 1 || dstH < 1 || srcW > kMaxSide || srcH > kMaxSide ||
      dstW > kMaxSide || dstH > kMaxSide) {
    srcW_ = srcH_ = dstW_ = dstH_ = 0;
    return false;
  }
  if (srcW == srcW_ && srcH == srcH_ && dstW == dstW_ && dstH == dstH_ && smooth == smooth_)
    return true;
  if (srcW != srcW_ || srcH != srcH_) {
    shown_.assign((size_t)srcW * srcH, 0);
    tilesX_ = (srcW + kTile - 1) / kTile;
    tilesY_ = (srcH + kTile - 1) / kTile;
    dirty_.assign((size_t)tilesX_ * tilesY_, 0);
    runRect_.assign((size_t)tilesX_, 0);
    runEnd_.assign((size_t)tilesX_, 0);
    runRow_.assign((size_t)tilesX_, 0);
    pending_.clear();
    pending_.reserve((size_t)tilesX_ * tilesY_);
  }
  srcW_ = srcW;
  srcH_ = srcH;
  dstW_ = dstW;
  dstH_ = dstH;
  smooth_ = smooth;
  BuildAxis(srcW, dstW, &colLo_, &colHi_, &colWeight_, &colBlock_);
  BuildAxis(srcH, dstH, &rowLo_, &rowHi_, &rowWeight_, &rowBlock_);
  for (std::vector<uint32_t>& row : across_) row.assign((size_t)dstW, 0);
  all_ = true;
  return true;
}

void PictureScaler::TakeRows(int y, int rows, const uint32_t* pixels, int pitch) {
  if (!Ready() || !pixels || y < 0 || rows <= 0 || y >= srcH_) return;
  if (rows > srcH_ - y) rows = srcH_ - y;
  const size_t rowBytes = (size_t)srcW_ * 4;
  for (int r = 0; r < rows; r++) {
    const int sy = y + r;
    const uint32_t* row = pixels + (size_t)r * pitch;
    uint32_t* old = shown_.data() + (size_t)sy * srcW_;
    if (all_) {
      memcpy(old, row, rowBytes);
      continue;
    }
    if (memcmp(old, row, rowBytes) == 0) continue;
    // A block reads its own tile and the first column and row of the next
    // tiles: a change there reaches the blocks before as well.
    const int ty = sy / kTile;
    const bool firstRow = ty > 0 && sy % kTile == 0;
    for (int tx = 0; tx < tilesX_; tx++) {
      const int x = tx * kTile;
      const int n = srcW_ - x < kTile ? srcW_ - x : kTile;
      if (memcmp(old + x, row + x, (size_t)n * 4) == 0) continue;
      const bool firstColumn = tx > 0 && old[x] != row[x];
      Mark(tx, ty);
      if (firstColumn) Mark(tx - 1, ty);
      if (firstRow) {
        Mark(tx, ty - 1);
        if (firstColumn) Mark(tx - 1, ty - 1);
      }
    }
    memcpy(old, row, rowBytes);
  }
}

// Source row sy scaled across the destination columns [x, x + w), from the
// two rows kept when it is one of them; otherwise it replaces the kept row
// that is not `keep`.
const uint32_t* PictureScaler::SourceRow(int sy, int keep, int x, int w) {
  if (acrossRow_[0] == sy) return across_[0].data();
  if (acrossRow_[1] == sy) return across_[1].data();
  const int slot = acrossRow_[0] == keep ? 1 : 0;
  uint32_t* out = across_[slot].data();
  ScaleAcross(shown_.data() + (size_t)sy * srcW_, out, x, w);
  acrossRow_[slot] = sy;
  return out;
}

// One source row scaled across the destination columns [x, x + w).
void PictureScaler::ScaleAcross(const uint32_t* in, uint32_t* out, int x, int w) const {
  const int* lo = colLo_.data() + x;
  if (!smooth_) {
    for (int i = 0; i < w; i++) out[i] = in[lo[i]];
    return;
  }
  const int* hi = colHi_.data() + x;
  const int* weight = colWeight_.data() + x;
  for (int i = 0; i < w; i++) out[i] = Mix(in[lo[i]], in[hi[i]], (uint32_t)weight[i]);
}

void PictureScaler::ScaleRect(const ::ScaleRect& r, uint32_t* dst, int pitch, uint32_t orMask) {
  acrossRow_[0] = acrossRow_[1] = -1;
  for (int dy = r.y; dy < r.y + r.h; dy++) {
    const int f = rowWeight_[(size_t)dy];
    const int top = rowLo_[(size_t)dy];
    uint32_t* out = dst + (size_t)dy * pitch + r.x;
    const uint32_t* a = SourceRow(top, -1, r.x, r.w);
    if (f == 0) {
      CopyRow(a, out, r.w, orMask);
      continue;
    }
    const uint32_t* b = SourceRow(rowHi_[(size_t)dy], top, r.x, r.w);
    MixRows((const unsigned char*)a, (const unsigned char*)b, (unsigned char*)out, r.w * 4, f);
    if (orMask) OrRow(out, r.w, orMask);
  }
}

int PictureScaler::Update(uint32_t* dst, int pitch, uint32_t orMask, ::ScaleRect* rects,
                          int maxRects) {
  if (!Ready() || !dst) return 0;
  const ::ScaleRect whole = {0, 0, dstW_, dstH_};
  pending_.clear();
  if (all_) {
    pending_.push_back(whole);
    memset(dirty_.data(), 0, dirty_.size());
    all_ = false;
  } else {
    // Runs of changed tiles along each tile row; a run that repeats the one
    // just above it grows that rectangle instead of starting another.
    for (int t = 0; t < tilesX_; t++) runRow_[(size_t)t] = -2;
    for (int ty = 0; ty < tilesY_; ty++) {
      unsigned char* row = dirty_.data() + (size_t)ty * tilesX_;
      const int y = rowBlock_[(size_t)ty];
      const int h = rowBlock_[(size_t)ty + 1] - y;
      int tx = 0;
      while (tx < tilesX_) {
        if (!row[tx]) {
          tx++;
          continue;
        }
        const int start = tx;
        while (tx < tilesX_ && row[tx]) row[tx++] = 0;
        const int end = tx - 1;
        const int x = colBlock_[(size_t)start];
        const int w = colBlock_[(size_t)end + 1] - x;
        if (w <= 0 || h <= 0) continue;
        if (runRow_[(size_t)start] == ty - 1 && runEnd_[(size_t)start] == end) {
          pending_[(size_t)runRect_[(size_t)start]].h += h;
        } else {
          pending_.push_back(::ScaleRect{x, y, w, h});
          runRect_[(size_t)start] = (int)pending_.size() - 1;
          runEnd_[(size_t)start] = end;
        }
        runRow_[(size_t)start] = ty;
      }
    }
  }
  for (const ::ScaleRect& r : pending_) ScaleRect(r, dst, pitch, orMask);
  const int count = (int)pending_.size();
  if (count == 0 || !rects || maxRects <= 0) return 0;
  if (count > maxRects) {
    rects[0] = whole;
    return 1;
  }
  for (int i = 0; i < count; i++) rects[i] = pending_[(size_t)i];
  return count;
}
