#include "render/CellQuads.h"

#include <algorithm>

#include <korvane/GraphicsManager.h>

namespace ko {

namespace {

// A one-character text draws nothing for these.
bool isWhitespace(sf::Uint32 ch) { return ch == U' ' || ch == U'\t' || ch == U'\n' || ch == U'\r'; }

// Every glyph page keeps a white square in its top-left corner; sampling
// its middle gives plain white, so boxes share the glyphs' texture.
const sf::Vector2f WHITE_TEXEL(1, 1);

// The batch is drawn in clip coordinates: each vertex gets the coordinates
// that the pipeline computes when the same point is drawn on its own with a
// translation, in the same order (projection times translation, then that
// matrix times the point). Adding the translation first instead rounds
// differently, enough to shift a glyph's filtering by one colour step.
sf::Vector2f toClip(const float* projection, sf::Vector2f translation, sf::Vector2f local) {
  float clip[2];
  for (int i = 0; i < 2; ++i) {
    const float moved =
        (projection[i] * translation.x + projection[4 + i] * translation.y) + projection[12 + i];
    clip[i] = (projection[i] * local.x + projection[4 + i] * local.y) + moved;
  }
  return sf::Vector2f(clip[0], clip[1]);
}

}  // namespace

// Positions and sizes below are in window pixels: the designed grid's
// pixels times scale (exactly 1 in the designed window, so that its
// pixels stay as they always were).

// The box sits slightly right of and below the cell corner, where the
// bold glyph's ink actually falls.
sf::Vector2f boxCorner(Vector pixel_pos, float scale) {
  return sf::Vector2f((pixel_pos.x + charWidth() / 2 - 5) * scale,
                      (pixel_pos.y + charHeight() / 2 - 12) * scale);
}

sf::Vector2f glyphOrigin(Vector pixel_pos, float scale) {
  return sf::Vector2f(pixel_pos.x * scale, pixel_pos.y * scale);
}

// Twice the smaller cell side, so the glyph fills the narrow cell; at
// least one pixel, a size the font can be asked for in a tiny window.
unsigned int glyphSize(float scale) {
  const float smaller = charHeight() > charWidth() ? charWidth() : charHeight();
  return std::max(1u, static_cast<unsigned int>(2 * smaller * scale));
}

// The same pixels as a box shape and a one-character bold text: the box's
// corners, and the glyph's quad computed as the text lays it out (baseline
// one character size below the top, one pixel of padding around the
// glyph), offset by the text's position only at the end, as its transform
// would.
CellQuads cellQuads(const sf::Font& font, const float* projection, Vector pixel_pos, float scale,
                    sf::Uint32 ch, sf::Color fill, sf::Color ink) {
  CellQuads cell{};
  const sf::Vector2f box = boxCorner(pixel_pos, scale);
  const float box_w = charWidth() * scale, box_h = charHeight() * scale;
  cell.box[0] = sf::Vertex(toClip(projection, box, {0, 0}), fill, WHITE_TEXEL);
  cell.box[1] = sf::Vertex(toClip(projection, box, {box_w, 0}), fill, WHITE_TEXEL);
  cell.box[2] = sf::Vertex(toClip(projection, box, {0, box_h}), fill, WHITE_TEXEL);
  cell.box[3] = sf::Vertex(toClip(projection, box, {box_w, box_h}), fill, WHITE_TEXEL);
  cell.has_glyph = !isWhitespace(ch);
  if (!cell.has_glyph) return cell;
  const unsigned int size = glyphSize(scale);
  const sf::Glyph& glyph = font.getGlyph(ch, size, true);
  const float x = 0.f + font.getKerning(0, ch, size);
  const float y = static_cast<float>(size);
  const float padding = 1;
  const sf::FloatRect& bounds = glyph.bounds;
  const sf::IntRect& rect = glyph.textureRect;
  const float left = x + (bounds.left - padding), top = y + (bounds.top - padding);
  const float right = x + (bounds.left + bounds.width + padding);
  const float bottom = y + (bounds.top + bounds.height + padding);
  const float u1 = static_cast<float>(rect.left) - padding;
  const float v1 = static_cast<float>(rect.top) - padding;
  const float u2 = static_cast<float>(rect.left + rect.width) + padding;
  const float v2 = static_cast<float>(rect.top + rect.height) + padding;
  const sf::Vector2f at = glyphOrigin(pixel_pos, scale);
  cell.glyph[0] = sf::Vertex(toClip(projection, at, {left, top}), ink, {u1, v1});
  cell.glyph[1] = sf::Vertex(toClip(projection, at, {right, top}), ink, {u2, v1});
  cell.glyph[2] = sf::Vertex(toClip(projection, at, {left, bottom}), ink, {u1, v2});
  cell.glyph[3] = sf::Vertex(toClip(projection, at, {right, bottom}), ink, {u2, v2});
  return cell;
}

}  // namespace ko
