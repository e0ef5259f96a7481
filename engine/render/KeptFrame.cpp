#include "render/KeptFrame.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "render/ClipSpace.h"
#include "render/platform/GlTiles.h"

namespace ko {

namespace {

const std::uint64_t EMPTY_TILE = 0x6a09e667f3bcc908ULL;

std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  return h ^ (h >> 31);
}

// Equal quads draw equal pixels; the bytes of their corners say it all.
// Taken eight at a time, each folded in by one multiplication, then mixed
// once: hashed for every quad of every frame, this stays cheap.
std::uint64_t quadHash(const sf::Vertex (&quad)[4]) {
  static_assert(sizeof(sf::Vertex) == 20, "vertices hashed as ten double words");
  std::uint64_t words[10];
  std::memcpy(words, quad, sizeof words);
  std::uint64_t h = 0;
  for (std::uint64_t w : words) {
    h = (h ^ w) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 32;
  }
  return mix(h);
}

// Tiles [first, last] of the window a quad may colour, or false if none;
// its clip coordinates span the area.
bool tileSpan(const sf::Vertex (&quad)[4], sf::Vector2u size, sf::IntRect area, int& x0, int& y0,
              int& x1, int& y1) {
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  // A pixel to spare against rounding: a tile too many costs little.
  const PixelRect r = pixelBounds(quad, area, 1);
  const PixelRect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w),
                    std::min(r.bottom, h)};
  if (c.empty()) return false;
  x0 = c.left / KeptFrame::TILE;
  y0 = c.top / KeptFrame::TILE;
  x1 = (c.right - 1) / KeptFrame::TILE;
  y1 = (c.bottom - 1) / KeptFrame::TILE;
  return true;
}

}  // namespace

void KeptFrame::release() {
  p_image.reset();
  p_blit_image.reset();
  p_vertex_buffer.reset();
  columns = rows = 0;
  forget();
}

void KeptFrame::forget() {
  valid = false;
  image_kept = false;
  started = false;
  same_as_kept = false;
  in_window = true;
  composed_in_image = composing_in_image = false;
}

void KeptFrame::keepInBackBuffer(bool on) {
  if (on != in_back_buffer) release();
  in_back_buffer = on;
}

int KeptFrame::makeImage(sf::RenderWindow& window) {
  const sf::Vector2u size = window.getSize();
  p_image.reset();
  p_blit_image.reset();
  image_size = size;
  if (!window.setActive(true)) return -1;
  p_blit_image = std::make_unique<BlitImage>();
  if (p_blit_image->create(static_cast<int>(size.x), static_cast<int>(size.y)) == 0) return 0;
  p_blit_image.reset();
  p_image = std::make_unique<sf::Texture>();
  if (p_image->create(size.x, size.y)) return 0;
  p_image.reset();
  return -1;
}

bool KeptFrame::prepare(sf::RenderWindow& window, sf::IntRect area, sf::Color clear) {
  const sf::Vector2u size = window.getSize();
  const int new_columns = (static_cast<int>(size.x) + TILE - 1) / TILE;
  const int new_rows = (static_cast<int>(size.y) + TILE - 1) / TILE;
  if (new_columns != columns || new_rows != rows) {
    valid = false;
    image_kept = false;
    columns = new_columns;
    rows = new_rows;
    const std::size_t tiles = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    kept.assign(tiles, EMPTY_TILE);
    current.assign(tiles, EMPTY_TILE);
    changed.assign(tiles, 0);
  }
  if (!in_back_buffer && (!keeps() || image_size != size)) {
    valid = false;
    image_kept = false;
    if (makeImage(window) != 0) return false;
  }
  if (clear != kept_clear || area != kept_area) valid = false;
  return true;
}

bool KeptFrame::keepsShownFrame() const { return in_back_buffer && image_kept; }

bool KeptFrame::composing() const { return started; }

bool KeptFrame::unchanged() const { return same_as_kept; }

void KeptFrame::holdInWindow(sf::RenderWindow& window) {
  if (in_window) return;
  in_window = true;
  copyImageIn(window);
}

bool KeptFrame::keeps() const {
  return in_back_buffer || p_image != nullptr || p_blit_image != nullptr;
}

void KeptFrame::fingerprint(const sf::VertexArray& quads, sf::Vector2u size, sf::IntRect area) {
  sf::Vertex quad[4];
  quad_tiles.clear();
  for (std::size_t i = 0; i < quads.getVertexCount() / VERTICES_PER_QUAD; ++i) {
    quadAt(quads, i, quad);
    int x0, y0, x1, y1;
    if (!tileSpan(quad, size, area, x0, y0, x1, y1)) {
      quad_tiles.push_back({0, 0, -1, -1});
      continue;
    }
    quad_tiles.push_back({x0, y0, x1, y1});
    const std::uint64_t q = quadHash(quad);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        std::uint64_t& tile = current[static_cast<std::size_t>(y * columns + x)];
        tile = mix(tile ^ q);
      }
    }
  }
}

void KeptFrame::drawTriangles(sf::RenderWindow& window, const sf::VertexArray& triangles,
                              const sf::RenderStates& states) {
  uploadTriangles(triangles);
  drawUploaded(window, triangles, 0, triangles.getVertexCount(), states);
}

void KeptFrame::uploadTriangles(const sf::VertexArray& triangles) {
  uploaded = arrays_set = false;
  const std::size_t count = triangles.getVertexCount();
  if (count == 0 || !sf::VertexBuffer::isAvailable()) return;
  // Uploaded into one buffer that only ever grows: drawn from the
  // program's memory, the driver would allocate and free a staging copy
  // of every frame.
  if (p_vertex_buffer == nullptr) {
    p_vertex_buffer = std::make_unique<sf::VertexBuffer>(sf::Triangles, sf::VertexBuffer::Stream);
  }
  sf::VertexBuffer& buffer = *p_vertex_buffer;
  if (count > buffer.getVertexCount() &&
      !buffer.create(std::max<std::size_t>(count, 2 * buffer.getVertexCount()))) {
    return;
  }
  uploaded = buffer.update(&triangles[0], count, 0);
}

void KeptFrame::drawUploaded(sf::RenderWindow& window, const sf::VertexArray& triangles,
                             std::size_t first, std::size_t count, const sf::RenderStates& states) {
  if (count == 0) return;
  forEachClipRun(triangles, first, count, [&](std::size_t run_first, std::size_t run) {
    if (uploaded && arrays_set) {
      // The window library's last draw left every state as it would set
      // it again, and its arrays pointing into the buffer: only the
      // range differs, and setting all of that up again for each of a
      // frame's many rectangles cost more than drawing them.
      drawTriangleRange(run_first, run);
    } else if (uploaded) {
      window.draw(*p_vertex_buffer, run_first, run, states);
      arrays_set = true;
    } else {
      window.draw(&triangles[run_first], run, sf::Triangles, states);
    }
  });
}

void KeptFrame::compose(sf::RenderWindow& window, const sf::VertexArray& quads,
                        const sf::Texture& glyph_page, sf::Color clear) {
  sf::RenderStates states;
  states.texture = &glyph_page;
  const sf::View view = window.getView();
  const sf::IntRect area = window.getViewport(view);
  window.setView(clipView(view));
  if (started) {
    if (quads.getVertexCount() > 0) {
      holdInWindow(window);
      same_as_kept = false;
      composed_in_image = false;
      if (keeps()) fingerprint(quads, window.getSize(), area);
      drawTriangles(window, quads, states);
      // Drawn on top, anywhere: all of it is kept again.
      redrawn_whole = true;
    }
  } else {
    started = true;
    keep_image = true;
    same_as_kept = false;
    in_window = true;
    composed_in_image = composing_in_image = false;
    frame_clear = clear;
    frame_area = area;
    if (!window.setActive(true) || !prepare(window, area, clear)) {
      // Nothing to keep frames in: every frame is drawn whole.
      window.clear(clear);
      drawTriangles(window, quads, states);
    } else {
      std::fill(current.begin(), current.end(), EMPTY_TILE);
      fingerprint(quads, window.getSize(), area);
      const std::size_t count = valid ? markChangedTiles() : 0;
      // Past about half the image, drawing it all costs less than copying
      // and marking; nor is such a frame worth keeping, since the next one
      // most likely changes as much.
      const bool mostly_changed = 2 * count > kept.size();
      keep_image = !mostly_changed;
      composing_in_image = keep_image && composesInImage() && mirrorsExactly(window, view);
      if (composing_in_image) {
        window.setView(upsideDownClipView(view));
        composing_in_image = p_blit_image->drawIntoImage();
        if (!composing_in_image) window.setView(clipView(view));
      }
      if (!valid || mostly_changed || !image_kept) {
        window.clear(clear);
        drawTriangles(window, quads, states);
        redrawn_whole = true;
      } else {
        drawChanged(window, quads, states, clear, count);
      }
      if (composing_in_image) endComposingInImage(window, view, quads, states, clear);
    }
  }
  window.setView(view);
}

std::size_t KeptFrame::markChangedTiles() {
  std::size_t count = 0;
  for (std::size_t t = 0; t < changed.size(); ++t) {
    changed[t] = kept[t] != current[t];
    count += changed[t] ? 1 : 0;
  }
  return count;
}

void KeptFrame::drawChanged(sf::RenderWindow& window, const sf::VertexArray& quads,
                            const sf::RenderStates& states, sf::Color clear, std::size_t count) {
  redrawn_whole = false;
  changed_tiles.clear();
  if (count == 0) {
    same_as_kept = true;
    // Copied in only if needed: shown as it is, it is not.
    in_window = in_back_buffer;
    return;
  }
  if (!in_back_buffer && !composing_in_image) copyImageIn(window);
  changed_tiles.gather(changed, columns, rows);
  redrawChangedTiles(window, quads, states, clear);
}

void KeptFrame::redrawChangedTiles(sf::RenderWindow& window, const sf::VertexArray& quads,
                                   const sf::RenderStates& states, sf::Color clear) {
  const sf::Vector2u size = window.getSize();
  const sf::View quads_view = window.getView();
  marks.clear();
  const sf::IntRect window_area(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
  for (const TileRect& r : changed_tiles.rects()) {
    const PixelRect p = tilePixels(r, TILE, size);
    const sf::Vector2f tl = pixelToClip(p.left, p.top, window_area);
    const sf::Vector2f br = pixelToClip(p.right, p.bottom, window_area);
    const Quad quad = {{tl, clear}, {{br.x, tl.y}, clear}, {{tl.x, br.y}, clear}, {br, clear}};
    appendQuad(marks, quad);
  }
  changed_tiles.collectQuads(quads, quad_tiles);
  // The marks clear the changed rectangles. They are in window pixels,
  // the quads in the viewport's.
  window.setView(CLIP_VIEW);
  window.draw(marks, sf::RenderStates(sf::BlendNone));
  window.setView(quads_view);
  // Each rectangle gets every quad over it, cut to it by the scissor:
  // exact at pixel borders, where cutting the quads themselves would move
  // their texturing.
  const sf::VertexArray& redraw = changed_tiles.redraw();
  uploadTriangles(redraw);
  for (std::size_t i = 0; i < changed_tiles.rects().size(); ++i) {
    const PixelRect p = tilePixels(changed_tiles.rects()[i], TILE, size);
    drawOnlyWithin(p.left, p.top, p.right, p.bottom, static_cast<int>(size.y), composing_in_image);
    drawUploaded(window, redraw, changed_tiles.run(i).first, changed_tiles.run(i).second, states);
  }
  drawEverywhere();
}

void KeptFrame::endComposingInImage(sf::RenderWindow& window, const sf::View& view,
                                    const sf::VertexArray& quads, const sf::RenderStates& states,
                                    sf::Color clear) {
  const bool stayed = p_blit_image->drawingIntoImage();
  p_blit_image->drawIntoWindow();
  composing_in_image = false;
  if (stayed) {
    composed_in_image = true;
    in_window = false;
    return;
  }
  // Drawing went back to the window midway: the frame is drawn whole
  // there, and kept from there.
  window.setView(clipView(view));
  window.clear(clear);
  drawTriangles(window, quads, states);
  redrawn_whole = true;
  same_as_kept = false;
}

bool KeptFrame::mirrorsExactly(const sf::RenderWindow& window, const sf::View& view) const {
  // Drawn upside down, the viewport's rows must land where they lie in
  // the window, whatever the rounding to whole pixels.
  const sf::IntRect there = window.getViewport(view);
  const sf::IntRect mirrored = window.getViewport(upsideDownClipView(view));
  const int height = static_cast<int>(window.getSize().y);
  return mirrored.height == there.height && height - (mirrored.top + mirrored.height) == there.top;
}

bool KeptFrame::composesInImage() const {
  return !in_back_buffer && p_blit_image != nullptr && p_blit_image->drawable();
}

void KeptFrame::keepPixels(sf::RenderWindow& window) {
  // Composed in the image, it is there already.
  if (composed_in_image || !window.setActive(true)) return;
  if (p_blit_image != nullptr) {
    p_blit_image->copyFrom();
    return;
  }
  const sf::Vector2u size = window.getSize();
  if (redrawn_whole || !image_kept) {
    // The texture also learns here that its rows run bottom-up, as the
    // window's.
    p_image->update(window);
    return;
  }
  TextureCopy copy(*p_image);
  for (const PixelRect& r : redrawnRects(size)) {
    copy.fromBackBuffer(r.left, r.top, r.right, r.bottom, static_cast<int>(size.y));
  }
}

std::vector<PixelRect> KeptFrame::redrawnRects(sf::Vector2u size) const {
  std::vector<PixelRect> rects;
  PixelRect bounds{static_cast<int>(size.x), static_cast<int>(size.y), 0, 0};
  long area = 0;
  for (const TileRect& r : changed_tiles.rects()) {
    const PixelRect p = tilePixels(r, TILE, size);
    rects.push_back(p);
    area += static_cast<long>(p.right - p.left) * (p.bottom - p.top);
    bounds = {std::min(bounds.left, p.left), std::min(bounds.top, p.top),
              std::max(bounds.right, p.right), std::max(bounds.bottom, p.bottom)};
  }
  // Where they fill most of their bounds, one copy of those costs less
  // than many: each copy waits for the drawing before it to be done.
  const long bounds_area =
      static_cast<long>(bounds.right - bounds.left) * (bounds.bottom - bounds.top);
  if (!rects.empty() && 2 * area > bounds_area) return {bounds};
  return rects;
}

void KeptFrame::copyImageIn(sf::RenderWindow& window) {
  // The kept frame, pixel for pixel.
  if (!window.setActive(true)) return;
  if (p_blit_image != nullptr) {
    p_blit_image->copyInto();
    return;
  }
  coverWithTexture(*p_image, window.getSize());
  window.resetGLStates();
}

void KeptFrame::endFrame(sf::RenderWindow& window, bool composed_only) {
  if (!started) {
    same_as_kept = false;
    return;
  }
  started = false;
  if (!keeps() || !composed_only) {
    same_as_kept = false;
    valid = false;
    image_kept = false;
    return;
  }
  if (keep_image && !in_back_buffer) keepPixels(window);
  image_kept = keep_image;
  kept.swap(current);
  kept_clear = frame_clear;
  kept_area = frame_area;
  valid = true;
}

}  // namespace ko
