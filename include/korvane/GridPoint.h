// A cell of a grid by column and row, as the grid tools (field of view,
// paths, the tile layer) take and give them: plain data, copied freely.
#pragma once

namespace ko {

struct GridPoint {
  int x = 0;
  int y = 0;
};

inline bool operator==(GridPoint a, GridPoint b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(GridPoint a, GridPoint b) { return !(a == b); }

}  // namespace ko
