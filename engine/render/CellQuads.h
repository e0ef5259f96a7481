// The pixels one character cell draws, as the window targets need them: a
// box of the cell's box colour and the bold glyph over it. The batch
// draws them as two quads in clip coordinates that colour exactly the
// pixels a box shape and a one-character text drawn on their own colour,
// so that the batch and the per-character reference agree pixel for pixel.
// Positions and sizes are in window pixels, the grid's times scale.
#pragma once

#include <SFML/Graphics.hpp>

#include <korvane/Vector.h>
#include "render/ClipSpace.h"

namespace ko {

// Where the box and the glyph of the cell whose corner is at pixel_pos (in
// grid pixels) are placed.
sf::Vector2f boxCorner(Vector pixel_pos, float scale);
sf::Vector2f glyphOrigin(Vector pixel_pos, float scale);
// The character size glyphs are rasterised at.
unsigned int glyphSize(float scale);

// The box and the glyph one cell draws, in clip coordinates; whitespace
// has no glyph.
struct CellQuads {
  Quad box;
  Quad glyph;
  bool has_glyph;
};

// projection: the matrix of the view the cell is drawn through, scaled to
// window pixels (windowPixelView).
CellQuads cellQuads(const sf::Font& font, const float* projection, Vector pixel_pos, float scale,
                    sf::Uint32 ch, sf::Color fill, sf::Color ink);

}  // namespace ko
