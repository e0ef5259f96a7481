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
std::uint64_t quadHash(const sf::Vertex (&quad)[4]) {
  static_assert(sizeof(sf::Vertex) == 20, "vertices hashed as five words");
  std::uint32_t words[20];
  std::memcpy(words, quad, sizeof words);
  std::uint64_t h = 0;
  for (std::uint32_t w : words) h = mix(h ^ w);
  return h;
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
  has_stencil_checked = false;
  forget();
}

void KeptFrame::forget() {
  valid = false;
  image_kept = false;
  started = false;
  same_as_kept = false;
  in_window = true;
  stencil_mark = 0;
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
  for (std::size_t i = 0; i < quads.getVertexCount() / VERTICES_PER_QUAD; ++i) {
    quadAt(quads, i, quad);
    int x0, y0, x1, y1;
    if (!tileSpan(quad, size, area, x0, y0, x1, y1)) continue;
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
  const std::size_t count = triangles.getVertexCount();
  if (count == 0) return;
  if (!sf::VertexBuffer::isAvailable()) {
    window.draw(triangles, states);
    return;
  }
  // Uploaded into one buffer that only ever grows: drawn from the
  // program's memory, the driver would allocate and free a staging copy
  // of every frame.
  if (p_vertex_buffer == nullptr) {
    p_vertex_buffer = std::make_unique<sf::VertexBuffer>(sf::Triangles, sf::VertexBuffer::Stream);
  }
  sf::VertexBuffer& buffer = *p_vertex_buffer;
  if (count > buffer.getVertexCount() &&
      !buffer.create(std::max<std::size_t>(count, 2 * buffer.getVertexCount()))) {
    window.draw(triangles, states);
    return;
  }
  if (!buffer.update(&triangles[0], count, 0)) {
    window.draw(triangles, states);
    return;
  }
  window.draw(buffer, 0, count, states);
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
    frame_clear = clear;
    frame_area = area;
    if (!prepare(window, area, clear)) {
      // Nothing to keep frames in: every frame is drawn whole.
      window.clear(clear);
      drawTriangles(window, quads, states);
    } else {
      std::fill(current.begin(), current.end(), EMPTY_TILE);
      fingerprint(quads, window.getSize(), area);
      if (valid) {
        drawChanged(window, quads, states, area, clear);
      } else {
        window.clear(clear);
        drawTriangles(window, quads, states);
        redrawn_whole = true;
      }
    }
  }
  window.setView(view);
}

void KeptFrame::drawChanged(sf::RenderWindow& window, const sf::VertexArray& quads,
                            const sf::RenderStates& states, sf::IntRect area, sf::Color clear) {
  const sf::Vector2u size = window.getSize();
  const sf::View quads_view = window.getView();
  std::size_t count = 0;
  redrawn_whole = false;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const std::size_t t = static_cast<std::size_t>(y * columns + x);
      changed[t] = kept[t] != current[t];
      if (!changed[t]) continue;
      ++count;
    }
  }
  // Past about half the image, drawing it all costs less than copying and
  // marking; nor is such a frame worth keeping, since the next one most
  // likely changes as much.
  const bool mostly_changed = 2 * count > kept.size();
  if (!has_stencil || mostly_changed || !image_kept) {
    keep_image = !mostly_changed;
    window.clear(clear);
    drawTriangles(window, quads, states);
    redrawn_whole = true;
    return;
  }
  if (count == 0) {
    same_as_kept = true;
    // Copied in only if needed: shown as it is, it is not.
    in_window = in_back_buffer;
    return;
  }
  if (!in_back_buffer) copyImageIn(window);
  marks.clear();
  const sf::IntRect window_area(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      if (!changed[static_cast<std::size_t>(y * columns + x)]) continue;
      const int right = std::min((x + 1) * TILE, static_cast<int>(size.x));
      const int bottom = std::min((y + 1) * TILE, static_cast<int>(size.y));
      const sf::Vector2f tl = pixelToClip(x * TILE, y * TILE, window_area);
      const sf::Vector2f br = pixelToClip(right, bottom, window_area);
      const Quad quad = {{tl, clear}, {{br.x, tl.y}, clear}, {{tl.x, br.y}, clear}, {br, clear}};
      appendQuad(marks, quad);
    }
  }
  redraw.clear();
  sf::Vertex quad[4];
  for (std::size_t i = 0; i < quads.getVertexCount() / VERTICES_PER_QUAD; ++i) {
    quadAt(quads, i, quad);
    int x0, y0, x1, y1;
    if (!tileSpan(quad, size, area, x0, y0, x1, y1)) continue;
    bool touches = false;
    for (int y = y0; y <= y1 && !touches; ++y) {
      for (int x = x0; x <= x1 && !touches; ++x) {
        touches = changed[static_cast<std::size_t>(y * columns + x)] != 0;
      }
    }
    if (!touches) continue;
    appendQuad(redraw, quad);
  }
  // The marks clear the changed tiles and set their stencil; the quads
  // over them are then drawn there only.
  if (!window.setActive(true)) return;
  // Each frame marks with a value of its own, so that earlier frames'
  // marks need no clearing: clearing the whole stencil costs as much as
  // a small redraw. It is cleared only when the values run out.
  if (stencil_mark == STENCIL_MARK_MAX) stencil_mark = 0;
  if (stencil_mark == 0) clearStencil();
  ++stencil_mark;
  markWhereDrawn(stencil_mark);
  // The tiles are in window pixels, the quads in the viewport's.
  window.setView(CLIP_VIEW);
  window.draw(marks, sf::RenderStates(sf::BlendNone));
  drawOnlyWhereMarked(stencil_mark);
  window.setView(quads_view);
  drawTriangles(window, redraw, states);
  stopStencil();
}

void KeptFrame::keepPixels(sf::RenderWindow& window) {
  if (!window.setActive(true)) return;
  const int width = static_cast<int>(window.getSize().x);
  const int height = static_cast<int>(window.getSize().y);
  if (redrawn_whole || !image_kept) {
    if (p_blit_image != nullptr) {
      p_blit_image->copyFrom(0, 0, width, height);
    } else {
      // The texture also learns here that its rows run bottom-up, as the
      // window's.
      p_image->update(window);
    }
    return;
  }
  std::unique_ptr<TextureCopy> p_copy;
  if (p_image != nullptr) p_copy = std::make_unique<TextureCopy>(*p_image);
  // Row by row of tiles, the span from the first changed tile to the last;
  // or, when those spans cover most of the bounds of all changes, those
  // bounds in one copy: each copy waits for the drawing before it to be
  // done, and on a software renderer that wait costs more than pixels.
  std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(rows), {columns, -1});
  long spanned = 0;
  int first_row = rows, last_row = -1, first_column = columns, last_column = -1;
  for (int y = 0; y < rows; ++y) {
    std::pair<int, int>& span = spans[static_cast<std::size_t>(y)];
    for (int x = 0; x < columns; ++x) {
      if (!changed[static_cast<std::size_t>(y * columns + x)]) continue;
      span.first = std::min(span.first, x);
      span.second = x;
    }
    if (span.second < 0) continue;
    spanned += span.second - span.first + 1;
    first_row = std::min(first_row, y);
    last_row = y;
    first_column = std::min(first_column, span.first);
    last_column = std::max(last_column, span.second);
  }
  if (last_row < 0) return;
  // Tiles [x0, x1] x [y0, y1].
  auto copyTiles = [this, &p_copy, width, height](int x0, int y0, int x1, int y1) {
    const int right = std::min((x1 + 1) * TILE, width), bottom = std::min((y1 + 1) * TILE, height);
    if (p_copy != nullptr) {
      p_copy->fromBackBuffer(x0 * TILE, y0 * TILE, right, bottom, height);
    } else {
      p_blit_image->copyFrom(x0 * TILE, y0 * TILE, right, bottom);
    }
  };
  const long bounds = static_cast<long>(last_row - first_row + 1) *
                      static_cast<long>(last_column - first_column + 1);
  if (2 * spanned > bounds) {
    copyTiles(first_column, first_row, last_column, last_row);
    return;
  }
  for (int y = first_row; y <= last_row; ++y) {
    const std::pair<int, int> span = spans[static_cast<std::size_t>(y)];
    if (span.second >= 0) copyTiles(span.first, y, span.second, y);
  }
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
    // Whatever was drawn through the window may have used the stencil.
    stencil_mark = 0;
    return;
  }
  if (!has_stencil_checked) {
    has_stencil = window.setActive(true) && stencilBits() > 0;
    has_stencil_checked = true;
  }
  if (keep_image && !in_back_buffer) keepPixels(window);
  image_kept = keep_image;
  kept.swap(current);
  kept_clear = frame_clear;
  kept_area = frame_area;
  valid = true;
}

}  // namespace ko
