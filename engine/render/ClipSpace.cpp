/*
 * Converts between clip coordinates and window pixels, and lays quads out as two triangles in a
 * triangle list. appendQuad and quadAt are inverses, so forEachClipRun and the other readers of a
 * triangle list can recover corners from what appendQuad wrote.
 */
#include "render/ClipSpace.h"

#include <algorithm>

namespace ko {

void appendQuad(sf::VertexArray& triangles, const Quad& corners) {
  const int order[VERTICES_PER_QUAD] = {0, 1, 2, 2, 1, 3};
  for (int i : order) triangles.append(corners[i]);
}

void quadAt(const sf::VertexArray& triangles, std::size_t i, Quad& corners) {
  corners[0] = triangles[VERTICES_PER_QUAD * i];
  corners[1] = triangles[VERTICES_PER_QUAD * i + 1];
  corners[2] = triangles[VERTICES_PER_QUAD * i + 2];
  // Vertices 3 and 4 repeat corners 2 and 1; corner 3 is only the sixth vertex.
  corners[3] = triangles[VERTICES_PER_QUAD * i + 5];
}

sf::View windowPixelView(const sf::View& view, float scale) {
  // At scale 1 the view is returned as it is, so the designed window's arithmetic is untouched.
  if (scale == 1) return view;
  sf::View scaled = view;
  scaled.setCenter(view.getCenter() * scale);
  scaled.setSize(view.getSize() * scale);
  return scaled;
}

// With area left 0 and width 800: x = 0 gives -1, 400 gives 0, 800 gives 1; y at area.top gives 1.
sf::Vector2f pixelToClip(int x, int y, sf::IntRect area) {
  return sf::Vector2f(2.f * static_cast<float>(x - area.left) / static_cast<float>(area.width) - 1,
                      1 - 2.f * static_cast<float>(y - area.top) / static_cast<float>(area.height));
}

PixelRect pixelBounds(const Quad& corners, sf::IntRect area, int margin) {
  float min_x = corners[0].position.x, max_x = min_x;
  float min_y = corners[0].position.y, max_y = min_y;
  for (const sf::Vertex& v : corners) {
    min_x = std::min(min_x, v.position.x);
    max_x = std::max(max_x, v.position.x);
    min_y = std::min(min_y, v.position.y);
    max_y = std::max(max_y, v.position.y);
  }
  // Clip y points up, pixel rows down. Far-off quads are cut to a range
  // ints hold; nothing out there is drawn anyway.
  auto pixel = [](double clip, int start, int size, bool down) {
    // For rows, clip 1 maps to start and clip -1 to start + size, which is why the top comes from
    // max_y below.
    const double p = start + (down ? 1 - clip : clip + 1) * 0.5 * size;
    return std::max(-1e6, std::min(p, 1e6));
  };
  // Rounded by hand: this runs several times for every cell drawn, and the
  // library's floor and ceil are calls on the processors built for.
  auto down = [](double p) {
    // Truncation rounds negatives towards zero, so -0.5 becomes 0, which is above it, and -1 is
    // returned; whole values come back unchanged.
    const int i = static_cast<int>(p);
    return i > p ? i - 1 : i;
  };
  auto up = [](double p) {
    const int i = static_cast<int>(p);
    return i < p ? i + 1 : i;
  };
  return {down(pixel(min_x, area.left, area.width, false)) - margin,
          down(pixel(max_y, area.top, area.height, true)) - margin,
          up(pixel(max_x, area.left, area.width, false)) + margin,
          up(pixel(min_y, area.top, area.height, true)) + margin};
}

bool reachesPastEdge(const Quad& corners) {
  for (const sf::Vertex& v : corners) {
    // Strict comparisons: a corner exactly on -1 or 1 does not count as past.
    if (v.position.x < -1 || v.position.x > 1 || v.position.y < -1 || v.position.y > 1) return true;
  }
  return false;
}

void forEachClipRun(const sf::VertexArray& triangles, std::size_t first, std::size_t count,
                    const std::function<void(std::size_t first, std::size_t count)>& draw) {
  const std::size_t begin = first / VERTICES_PER_QUAD;
  // Quad indices; a partial quad at the end of the range is dropped by the division.
  const std::size_t end = (first + count) / VERTICES_PER_QUAD;
  std::size_t run_start = begin;
  bool past_edge = false;
  Quad quad;
  for (std::size_t i = begin; i < end; ++i) {
    quadAt(triangles, i, quad);
    const bool past = reachesPastEdge(quad);
    // i > run_start keeps an empty run from being drawn when the first quad already reaches past
    // the edge, since past_edge starts false.
    if (past != past_edge && i > run_start) {
      draw(run_start * VERTICES_PER_QUAD, (i - run_start) * VERTICES_PER_QUAD);
      run_start = i;
    }
    past_edge = past;
  }
  if (end > run_start) draw(run_start * VERTICES_PER_QUAD, (end - run_start) * VERTICES_PER_QUAD);
}

bool outsideWindow(const Quad& corners) {
  // Each flag stays true only when all four corners lie past that same edge; a quad whose corners
  // are spread past different edges is kept.
  bool left = true, right = true, above = true, below = true;
  for (const sf::Vertex& v : corners) {
    left = left && v.position.x < -1;
    right = right && v.position.x > 1;
    below = below && v.position.y < -1;
    above = above && v.position.y > 1;
  }
  return left || right || above || below;
}

}  // namespace ko
