// Where the drawing pipeline's geometry meets the window's pixels. The
// batch holds quads in clip coordinates, x rightwards and y upwards from
// -1 to 1 across the area of the window a view's viewport covers; the
// pixel-exact work (cutting boxes, comparing tiles, marking them) is done
// in whole window pixels. Both conversions, the one view the quads are
// drawn through, and the one way a quad is laid out in a vertex array live
// here, so that the pipeline's parts cannot drift apart.
#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/View.hpp>
#include <cstddef>
#include <functional>

namespace ko {

// Corners top-left, top-right, bottom-left, bottom-right.
using Quad = sf::Vertex[4];

// A quad is two triangles in a triangle list: corners 0 1 2, then 2 1 3.
const std::size_t VERTICES_PER_QUAD = 6;
void appendQuad(sf::VertexArray& triangles, const Quad& corners);
// The corners of quad i of a triangle list laid out as appendQuad does.
void quadAt(const sf::VertexArray& triangles, std::size_t i, Quad& corners);

// A view whose projection is the identity, for vertices already in clip
// coordinates.
inline const sf::View CLIP_VIEW(sf::Vector2f(0, 0), sf::Vector2f(2, -2));

// The clip-coordinate view over the same part of the window as the view it
// stands in for.
inline sf::View clipView(const sf::View& view) {
  sf::View clip = CLIP_VIEW;
  clip.setViewport(view.getViewport());
  return clip;
}

// The clip-coordinate view for drawing into an image held upside down to
// OpenGL (rows counted from the top): its viewport is mirrored top to
// bottom, so that the window library places it where the original lies
// in the window.
inline sf::View upsideDownClipView(const sf::View& view) {
  sf::View clip = CLIP_VIEW;
  const sf::FloatRect v = view.getViewport();
  clip.setViewport(sf::FloatRect(v.left, 1 - v.top - v.height, v.width, v.height));
  return clip;
}

// The view, scaled so that coordinates in window pixels (grid pixels times
// scale) land where the view puts grid pixels: characters are laid out at
// the size they are shown and rasterised at.
sf::View windowPixelView(const sf::View& view, float scale);

// A rectangle of whole pixels, [left, right) x [top, bottom).
struct PixelRect {
  int left, top, right, bottom;
  bool empty() const { return left >= right || top >= bottom; }
};

// The clip coordinates of the window pixel border (x, y) in an area of the
// window, in the arithmetic every part of the pipeline shares.
sf::Vector2f pixelToClip(int x, int y, sf::IntRect area);

// Every pixel a quad given in clip coordinates can colour, in the pixels
// of a target whose area (the viewport the clip coordinates span) is
// given, with margin pixels to spare on each side; not clamped to the area
// or the target. A pixel is coloured only when its centre lies inside the
// quad, so the whole pixels around it hold every one unless rounding in
// the pipeline moves an edge by half a pixel: the coverage of boxes needs
// no margin, and every pixel of margin there would make boxes draw more.
PixelRect pixelBounds(const Quad& corners, sf::IntRect area, int margin);

// Whether any corner lies past an edge of clip space, so that the
// renderer must clip the quad.
bool reachesPastEdge(const Quad& corners);

// Calls draw(first, count) for consecutive runs of the vertices [first,
// first + count) of a triangle list of quads, in order, each run either wholly inside clip space or
// wholly reaching past it. The software renderer takes every vertex of a draw through its slow
// clipping path when one quad needs clipping, at a cost that grows with the square of the draw's
// size: a full grid whose last column and row reach past the window's edges took two thirds longer
// drawn in one piece. Drawn in order, the runs give the same pixels.
void forEachClipRun(const sf::VertexArray& triangles, std::size_t first, std::size_t count,
                    const std::function<void(std::size_t first, std::size_t count)>& draw);

// A quad wholly past one edge of clip space covers no pixel of the window,
// whatever the view; one merely touching an edge is kept.
bool outsideWindow(const Quad& corners);

}  // namespace ko
