// Which pixels of the frame being drawn something has touched so far, at
// pixel-rectangle precision, for the window target's batch: a box of the
// clear colour changes no pixel where nothing was drawn beneath it. Owned
// by the window target, reset at the start of every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "render/ClipSpace.h"

namespace ko {

class BoxCoverage {
 public:
  // Forgets every mark, for a frame of the given size.
  void reset(int width, int height);
  // From now until the next reset, every pixel counts as touched: what is
  // beneath is no longer known.
  void touchAll();
  void touch(PixelRect rect);
  // The smallest rectangle holding every touched pixel of rect; empty when
  // none is touched.
  PixelRect touchedWithin(PixelRect rect) const;

 private:
  PixelRect clamped(PixelRect rect) const;
  static PixelRect firstSlab(PixelRect r);
  std::uint64_t* rowOf(int y) {
    return &bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(words_per_row)];
  }
  const std::uint64_t* rowOf(int y) const {
    return &bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(words_per_row)];
  }
  // The bits a rectangle (of at most MOST words) covers in each word of a
  // row it spans, worked out once for all its rows.
  struct WordMasks {
    static const int MOST = 64;
    explicit WordMasks(PixelRect r);
    int first_word, count;
    std::uint64_t mask[MOST];
  };

  int width = 0, height = 0, words_per_row = 0;
  bool all_touched = false;
  // One bit per pixel, rows of 64-pixel words.
  std::vector<std::uint64_t> bits;
};

}  // namespace ko
