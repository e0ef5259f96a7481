// The frames both sides of the drawing bench draw, shared by the engine's
// bench and the libtcod program so that each draws exactly the same cells.
// A case is a sequence of 80 x 24 screens; each cell holds a shift that
// picks its character and colour, and a cell changes when its shift does.
#pragma once

#include <cstdint>
#include <cstring>

namespace bench_cases {

const int COLUMNS = 80, ROWS = 24;
const char GLYPHS[] = "the quick brown fox jumps over the lazy dog SEGMENTATION FAULT";
const int GLYPH_COUNT = static_cast<int>(sizeof GLYPHS - 1);

// The cases: every cell changing, none, about one cell in twenty scattered
// over the screen (a different scatter each frame), and the cells of a few
// falling blocks.
const char* const NAMES[] = {"all", "none", "spread", "falling"};

// Whether the cell of a scattered frame changes: a hash of the cell and the
// step, true for about 5 % of them, spread evenly over the screen.
inline bool scattered(int col, int row, int step) {
  std::uint32_t h = static_cast<std::uint32_t>(col) * 73856093u ^
                    static_cast<std::uint32_t>(row) * 19349663u ^
                    static_cast<std::uint32_t>(step) * 83492791u;
  h ^= h >> 15;
  h *= 2654435761u;
  h ^= h >> 13;
  return h % 20 == 0;
}

// The screens of one case, frame after frame.
class Screens {
 public:
  explicit Screens(const char* name) : which(name) { std::memset(shift, 0, sizeof shift); }

  // Moves to the next frame's shifts.
  void step() {
    for (int row = 0; row < ROWS; ++row) {
      for (int col = 0; col < COLUMNS; ++col) shift[row][col] = next(col, row);
    }
    ++steps;
  }
  char glyph(int col, int row) const {
    return GLYPHS[(row * COLUMNS + col + shift[row][col]) % GLYPH_COUNT];
  }
  // One of eight colours, in the engine's order (black, red, green, yellow,
  // blue, magenta, cyan, white).
  int ink(int col, int row) const { return (row + col + shift[row][col]) % 8; }

 private:
  int next(int col, int row) const {
    const int s = shift[row][col];
    if (std::strcmp(which, "all") == 0) return steps % 2 == 1 ? 7 : 0;
    if (std::strcmp(which, "spread") == 0) return scattered(col, row, steps) ? s + 7 : s;
    if (std::strcmp(which, "falling") == 0) {
      return (col / 4 + row + steps) % 20 == 0 && col % 4 != 3 ? 7 : 0;
    }
    return s;
  }

  const char* which;
  int steps = 0;
  int shift[ROWS][COLUMNS];
};

}  // namespace bench_cases
