/*
 * Draws each cell straight into the window target's window as a filled rectangle and a bold
 * one-character text, while the window target begins, flushes and shows the frames. Each cell goes
 * through the window target's guard, so running out of memory drops the whole frame.
 */
#include "render/ReferenceTarget.h"

#include <korvane/GraphicsManager.h>

namespace ko {

ReferenceTarget::ReferenceTarget(WindowTarget& window_target)
    : window(window_target), text("", window_target.font(), 30) {}

void ReferenceTarget::beginFrame(sf::Color clear) { window.beginFrame(clear); }

int ReferenceTarget::drawCell(const PlacedCell& cell) {
  // Returns -1 without drawing once the frame is dropped, or if drawing runs out of memory.
  return window.drawGuarded([this, &cell] { return drawAtOnce(cell); });
}

int ReferenceTarget::drawAtOnce(const PlacedCell& cell) {
  // Left out where the batch leaves it out: it would draw nothing.
  const CellQuads quads = window.quadsOf(cell);
  if (outsideWindow(quads.box) && (!quads.has_glyph || outsideWindow(quads.glyph))) return 0;
  // Draws any collected batch first and makes the window hold the frame, so these draws land on
  // top in order.
  sf::RenderWindow& target = *window.drawDirectly();
  const float scale = window.scale();
  const Vector pixel_pos = spacesToPixels(cell.view_pos);
  // Scaled, through a view scaled back: the glyph keeps its own size.
  const sf::View view = target.getView();
  if (scale != 1) target.setView(windowPixelView(view, scale));
  rectangle.setSize(sf::Vector2f(charWidth() * scale, charHeight() * scale));
  rectangle.setFillColor(cell.fill);
  rectangle.setPosition(boxCorner(pixel_pos, scale));
  target.draw(rectangle, sf::RenderStates::Default);
  text.setString(sf::String(cell.ch));
  text.setStyle(sf::Text::Bold);
  text.setCharacterSize(glyphSize(scale));
  text.setFillColor(cell.ink);
  text.setPosition(glyphOrigin(pixel_pos, scale));
  target.draw(text, sf::RenderStates::Default);
  // Restores the caller's view so that later drawing is not scaled.
  if (scale != 1) target.setView(view);
  return 0;
}

sf::RenderWindow* ReferenceTarget::drawDirectly() { return window.drawDirectly(); }

void ReferenceTarget::flush() { window.flush(); }

void ReferenceTarget::present() { window.present(); }

}  // namespace ko
