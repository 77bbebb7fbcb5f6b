// Scaling of the game's picture to the window's size, for the software
// renderer, redoing only what the last picture changed.
//
// Pixels are 32 bits, four 8-bit channels, each channel interpolated on its
// own (XRGB and ARGB alike). A destination pixel's centre is mapped to the
// source. Smooth scaling interpolates between the two nearest source columns
// and rows (bilinear), with 8-bit weights worked out once per column and per
// row; a position before the first pixel's centre or past the last one's
// takes that pixel. Sharp scaling takes the source pixel under the centre
// (at a whole multiple, each source pixel becomes a square of them).
//
// The scaler keeps the last source picture it was given. Each new picture is
// compared with it in tiles of kTile x kTile pixels, and Update rewrites only
// the destination pixels whose source neighbourhood changed, so the result is
// always the one a full rescale would give. No memory is allocated after
// Resize.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

// A rectangle of destination pixels.
struct ScaleRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class PictureScaler {
 public:
  static constexpr int kTile = 16;
  // Sides beyond this are refused (SDL's own surfaces stop there too).
  static constexpr int kMaxSide = 16384;

  // Prepares for a source of srcW x srcH scaled to dstW x dstH, smooth or
  // sharp. False when a side is outside 1..kMaxSide, and the scaler is then
  // unusable until a Resize succeeds. A change of size or of smoothness makes
  // the next Update rewrite all.
  bool Resize(int srcW, int srcH, int dstW, int dstH, bool smooth);
  bool Ready() const { return srcW_ > 0; }
  int DestWidth() const { return dstW_; }
  int DestHeight() const { return dstH_; }

  // Takes rows [y, y + rows) of the new source picture (pitch in pixels) and
  // notes which of them differ from the picture taken before. Every row of
  // the picture is taken before each Update.
  void TakeRows(int y, int rows, const uint32_t* pixels, int pitch);
  // The next Update rewrites the whole destination (its pixels were lost).
  void RewriteAll() { all_ = true; }

  // Writes the destination pixels that the picture's changes reach into dst
  // (its top-left pixel; pitch in pixels), each ORed with orMask. The areas
  // written go to rects, at most maxRects of them; when there would be more,
  // one rectangle covering the whole destination. Returns the count (0 when
  // nothing changed).
  int Update(uint32_t* dst, int pitch, uint32_t orMask, ScaleRect* rects, int maxRects);

 private:
  void BuildAxis(int src, int dst, std::vector<int>* lo, std::vector<int>* hi,
                 std::vector<int>* weight, std::vector<int>* blockStart) const;
  void ScaleAcross(const uint32_t* in, uint32_t* out, int x, int w) const;
  void Mark(int tx, int ty) { dirty_[(size_t)ty * tilesX_ + tx] = 1; }
  const uint32_t* SourceRow(int sy, int keep, int x, int w);
  void ScaleRect(const ::ScaleRect& r, uint32_t* dst, int pitch, uint32_t orMask);

  int srcW_ = 0, srcH_ = 0, dstW_ = 0, dstH_ = 0;
  int tilesX_ = 0, tilesY_ = 0;
  bool smooth_ = true;
  bool all_ = true;
  // Per destination column and row: the two source pixels and the weight of
  // the second (0..255, out of 256; always 0 when sharp).
  std::vector<int> colLo_, colHi_, colWeight_;
  std::vector<int> rowLo_, rowHi_, rowWeight_;
  // Tile column t covers the destination columns [colBlock_[t], colBlock_[t+1]):
  // those whose first source column lies in the tile. They read source
  // columns up to the next tile's first one. Rows likewise.
  std::vector<int> colBlock_, rowBlock_;
  std::vector<uint32_t> shown_;       // the last source picture taken
  std::vector<unsigned char> dirty_;  // per tile: destination block to rewrite
  // Two source rows scaled across, for the rows being blended.
  std::vector<uint32_t> across_[2];
  int acrossRow_[2] = {-1, -1};
  // Rectangles of the update being built, and per tile column the rectangle
  // that a run starting there in the previous tile row extended.
  std::vector<::ScaleRect> pending_;
  std::vector<int> runRect_, runEnd_, runRow_;
};
