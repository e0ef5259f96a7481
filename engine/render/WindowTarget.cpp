#include "render/WindowTarget.h"

#include <algorithm>

#include <korvane/GraphicsManager.h>
#include <korvane/LogManager.h>

namespace ko {

WindowTarget::WindowTarget(const sf::Font& font, const Letterbox& grid_letterbox)
    : glyph_font(font), letterbox(grid_letterbox) {}

void WindowTarget::attach(sf::RenderWindow& window, DisplayProbe& probe) {
  p_window = &window;
  // Laid out for the window before, and textured with its glyph page.
  batch.clear();
  kept_frame.release();
  presenter.attach(window, probe);
  // The one place that chooses how frames are kept: where showing a frame
  // leaves it in the back buffer, there; in a texture otherwise.
  kept_frame.keepInBackBuffer(presenter.keepsShownFrame());
}

void WindowTarget::detach() {
  // Characters of an unfinished frame belong to the window just closed.
  batch.clear();
  frame_dropped = false;
  kept_frame.release();
  presenter.detach();
  p_window = nullptr;
}

void WindowTarget::windowResized() {
  // The next frame is drawn whole, at the new size.
  kept_frame.release();
  presenter.windowResized(*p_window);
}

void WindowTarget::beginFrame(sf::Color clear) {
  frame_clear = clear;
  frame_in_window = false;
  frame_size = p_window->getSize();
  coverage.reset(static_cast<int>(frame_size.x), static_cast<int>(frame_size.y));
}

int WindowTarget::drawCell(const PlacedCell& cell) {
  return drawGuarded([this, &cell] { return collect(cell); });
}

int WindowTarget::collect(const PlacedCell& cell) {
  const CellQuads quads = quadsOf(cell);
  const bool box_shows = !outsideWindow(quads.box);
  const bool glyph_shows = quads.has_glyph && !outsideWindow(quads.glyph);
  if (!box_shows && !glyph_shows) return 0;
  if (batch.getVertexCount() + 2 * VERTICES_PER_QUAD >
      static_cast<std::size_t>(BATCH_VERTICES_MAX)) {
    drawPending();
    if (frame_dropped) return -1;
  }
  if (box_shows) appendBox(quads.box);
  if (glyph_shows) {
    appendQuad(batch, quads.glyph);
    coverage.touch(pixelBounds(quads.glyph, batchArea(), 0));
  }
  return 0;
}

void WindowTarget::appendBox(const Quad& box) {
  const sf::IntRect area = batchArea();
  const PixelRect bounds = pixelBounds(box, area, 0);
  // An opaque box of the clear colour changes only pixels something of this
  // frame was drawn on.
  const sf::Color fill = box[0].color;
  if (fill != frame_clear || fill.a != 255) {
    appendQuad(batch, box);
    coverage.touch(bounds);
    return;
  }
  const PixelRect under = coverage.touchedWithin(bounds);
  if (under.empty()) return;
  Quad part;
  std::copy(box, box + 4, part);
  const bool upright =
      box[0].position.y == box[1].position.y && box[2].position.y == box[3].position.y &&
      box[0].position.x == box[2].position.x && box[1].position.x == box[3].position.x;
  if (upright) {
    // Cut at pixel borders, half a pixel from any pixel's centre, so the
    // part colours exactly the box's pixels within them; the box's own
    // edges stay as they were.
    const sf::Vector2f top_left = pixelToClip(under.left, under.top, area);
    const sf::Vector2f bottom_right = pixelToClip(under.right, under.bottom, area);
    const float lo_x = std::min(box[0].position.x, box[1].position.x);
    const float hi_x = std::max(box[0].position.x, box[1].position.x);
    const float lo_y = std::min(box[0].position.y, box[2].position.y);
    const float hi_y = std::max(box[0].position.y, box[2].position.y);
    for (sf::Vertex& v : part) {
      if (v.position.x == lo_x && top_left.x > lo_x) v.position.x = top_left.x;
      if (v.position.x == hi_x && bottom_right.x < hi_x) v.position.x = bottom_right.x;
      if (v.position.y == hi_y && top_left.y < hi_y) v.position.y = top_left.y;
      if (v.position.y == lo_y && bottom_right.y > lo_y) v.position.y = bottom_right.y;
    }
  }
  appendQuad(batch, part);
  coverage.touch(under);
}

sf::RenderWindow* WindowTarget::drawDirectly() {
  drawIntoWindowFromNowOn();
  drawPending();
  return p_window;
}

void WindowTarget::flush() {
  drawPending();
  // To be read back.
  if (p_window != nullptr && !frame_dropped) kept_frame.holdInWindow(*p_window);
}

void WindowTarget::present() {
  drawPending();
  if (!frame_dropped) {
    try {
      show();
    } catch (const std::bad_alloc&) {
      dropFrame();
    }
  }
  // A dropped frame is never shown: the window keeps the last one.
  frame_dropped = false;
}

void WindowTarget::show() {
  kept_frame.endFrame(*p_window, !frame_in_window);
  // Asked every frame, so that it tells what happened since the last.
  const bool still_shown = presenter.stillShown(*p_window, frame_size);
  if (kept_frame.unchanged() && still_shown) return;
  kept_frame.holdInWindow(*p_window);
  if (!presenter.present(*p_window, kept_frame.keepsShownFrame(), frame_size)) {
    // Swapped after all, or the window's size changed under the frame:
    // the back buffer no longer holds it.
    if (kept_frame.keepsShownFrame()) kept_frame.release();
  }
}

bool WindowTarget::frameLost() { return p_window != nullptr && presenter.frameLost(); }

bool WindowTarget::frameBegun() const {
  return batch.getVertexCount() > 0 || frame_in_window || kept_frame.composing();
}

int WindowTarget::pendingVertexCount() const { return static_cast<int>(batch.getVertexCount()); }

CellQuads WindowTarget::quadsOf(const PlacedCell& cell) const {
  return cellQuads(glyph_font, cellProjection(), spacesToPixels(cell.view_pos), scale(), cell.ch,
                   cell.fill, cell.ink);
}

const float* WindowTarget::cellProjection() const {
  const sf::View& view = p_window->getView();
  Projection& p = projection;
  if (!p.valid || p.center != view.getCenter() || p.size != view.getSize() ||
      p.rotation != view.getRotation() || p.viewport != view.getViewport() || p.scale != scale()) {
    p.center = view.getCenter();
    p.size = view.getSize();
    p.rotation = view.getRotation();
    p.viewport = view.getViewport();
    p.scale = scale();
    // The view holds the matrix: it must outlive the copy.
    const sf::View scaled = windowPixelView(view, p.scale);
    const float* matrix = scaled.getTransform().getMatrix();
    std::copy(matrix, matrix + 16, p.matrix);
    p.valid = true;
  }
  return p.matrix;
}

float WindowTarget::scale() const { return letterbox.getScale(); }

const sf::Font& WindowTarget::font() const { return glyph_font; }

bool WindowTarget::frameDropped() const { return frame_dropped; }

void WindowTarget::dropFrame() {
  // Gives the memory back, not just the vertices.
  batch = sf::VertexArray(sf::Triangles);
  // The window may hold part of the dropped frame: the next is drawn whole.
  // The kept image's memory stays: freeing it would let the next frame
  // draw where memory is as short as ever.
  kept_frame.forget();
  frame_dropped = true;
  if (!out_of_memory_logged) {
    out_of_memory_logged = true;
    LogManager::getInstance().writeLog(
        "GraphicsManager: out of memory while drawing; frames are dropped while it lasts");
  }
}

sf::IntRect WindowTarget::batchArea() const { return p_window->getViewport(p_window->getView()); }

void WindowTarget::drawIntoWindowFromNowOn() {
  if (frame_in_window || p_window == nullptr) return;
  drawPending();
  if (!frame_dropped) kept_frame.holdInWindow(*p_window);
  frame_in_window = true;
  // The window's pixels are now anybody's.
  coverage.touchAll();
}

void WindowTarget::drawPending() {
  if (p_window == nullptr || frame_dropped) return;
  try {
    drawPendingInWindow();
  } catch (const std::bad_alloc&) {
    dropFrame();
  }
}

void WindowTarget::drawPendingInWindow() {
  const sf::Texture& glyph_page = glyph_font.getTexture(glyphSize(scale()));
  if (!frame_in_window) {
    kept_frame.compose(*p_window, batch, glyph_page, frame_clear);
    batch.clear();
    return;
  }
  if (batch.getVertexCount() == 0) return;
  sf::RenderStates states;
  states.texture = &glyph_page;
  const sf::View view = p_window->getView();
  p_window->setView(clipView(view));
  forEachClipRun(batch, 0, batch.getVertexCount(),
                 [this, &states](std::size_t first, std::size_t run) {
                   p_window->draw(&batch[first], run, sf::Triangles, states);
                 });
  p_window->setView(view);
  batch.clear();
}

}  // namespace ko
