/*
 * Records which pixels of a width by height area were touched, one bit per pixel in rows of
 * words_per_row 64-bit words, and answers the bounding rectangle of touched pixels within a query.
 * Rectangles are clamped to the area first; those spanning more words than WordMasks holds are
 * split into slabs by recursion. After touchAll(), until reset(), every query returns its clamped
 * rectangle.
 */
#include "render/BoxCoverage.h"

#include <algorithm>

namespace ko {

namespace {

// Bits [from, to) of a word, with 0 <= from < to <= 64.
std::uint64_t bitRange(int from, int to) {
  // A shift by 64 is undefined, so 64 is handled apart; bitRange(3, 6) is 0b111000.
  const std::uint64_t upto = to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
  return upto & ~((std::uint64_t{1} << from) - 1);
}

// Both builtins are undefined for 0; the only caller skips zero words.
int lowestBit(std::uint64_t word) { return __builtin_ctzll(word); }
int highestBit(std::uint64_t word) { return 63 - __builtin_clzll(word); }

}  // namespace

void BoxCoverage::reset(int new_width, int new_height) {
  width = std::max(new_width, 0);
  height = std::max(new_height, 0);
  // Rounded up: a width of 65 needs 2 words per row.
  words_per_row = (width + 63) / 64;
  all_touched = false;
  bits.assign(static_cast<std::size_t>(words_per_row) * static_cast<std::size_t>(height), 0);
}

void BoxCoverage::touchAll() { all_touched = true; }

PixelRect BoxCoverage::clamped(PixelRect rect) const {
  return {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width),
          std::min(rect.bottom, height)};
}

// Rectangles wider than the masks hold are taken in slabs that fit.
PixelRect BoxCoverage::firstSlab(PixelRect r) {
  const int widest = 64 * WordMasks::MOST;
  // The slab starts at the word holding r.left and spans at most MOST words, so its right edge is
  // cut on a word boundary; with left 70 it ends at 64 + 64 * MOST.
  if (r.right - 64 * (r.left / 64) > widest) r.right = 64 * (r.left / 64) + widest;
  return r;
}

void BoxCoverage::touch(PixelRect rect) {
  const PixelRect r = clamped(rect);
  // Once everything counts as touched, no bits are kept.
  if (all_touched || r.empty()) return;
  const PixelRect slab = firstSlab(r);
  // The part past the slab is handled by recursion, each call taking one slab.
  if (slab.right < r.right) touch({slab.right, r.top, r.right, r.bottom});
  WordMasks masks(slab);
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint64_t* row = rowOf(y) + masks.first_word;
    for (int w = 0; w < masks.count; ++w) row[w] |= masks.mask[w];
  }
}

PixelRect BoxCoverage::touchedWithin(PixelRect rect) const {
  const PixelRect r = clamped(rect);
  // Every empty answer is the rectangle 0, 0, 0, 0.
  if (r.empty()) return {0, 0, 0, 0};
  if (all_touched) return r;
  const PixelRect slab = firstSlab(r);
  if (slab.right < r.right) {
    const PixelRect here = touchedWithin(slab);
    const PixelRect rest = touchedWithin({slab.right, r.top, r.right, r.bottom});
    if (here.empty()) return rest;
    if (rest.empty()) return here;
    // The slab lies wholly left of the rest, so left comes from here and right from rest.
    return {here.left, std::min(here.top, rest.top), rest.right,
            std::max(here.bottom, rest.bottom)};
  }
  WordMasks masks(r);
  // Every hit of the rows, word by word, and the first and last row hit.
  std::uint64_t hits[WordMasks::MOST] = {};
  int top = -1, bottom = -1;
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint64_t* row = rowOf(y) + masks.first_word;
    std::uint64_t any = 0;
    for (int w = 0; w < masks.count; ++w) {
      const std::uint64_t hit = row[w] & masks.mask[w];
      hits[w] |= hit;
      any |= hit;
    }
    if (any == 0) continue;
    if (top < 0) top = y;
    // bottom is exclusive, one past the last row with a hit.
    bottom = y + 1;
  }
  if (top < 0) return {0, 0, 0, 0};
  int left = -1, right = -1;
  for (int w = 0; w < masks.count; ++w) {
    if (hits[w] == 0) continue;
    const int base = 64 * (masks.first_word + w);
    // Words go left to right, so the first non-zero word gives left and the last gives right; hits
    // at bits 2 to 5 of word 1 give left 66 and right 70.
    if (left < 0) left = base + lowestBit(hits[w]);
    right = base + highestBit(hits[w]) + 1;
  }
  return {left, top, right, bottom};
}

BoxCoverage::WordMasks::WordMasks(PixelRect r) {
  first_word = r.left / 64;
  const int last_word = (r.right - 1) / 64;
  count = last_word - first_word + 1;
  for (int w = 0; w < count; ++w) {
    const int word = first_word + w;
    // Each word's mask covers the part of r inside it; r from 60 to 70 gives bits 60 to 63 of word
    // 0 and bits 0 to 5 of word 1.
    mask[w] = bitRange(std::max(r.left - 64 * word, 0), std::min(r.right - 64 * word, 64));
  }
}

}  // namespace ko
