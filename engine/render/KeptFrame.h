// The last frame the graphics manager drew, with a fingerprint of what was
// drawn over each tile of it. It is kept in the window's back buffer where
// showing a frame leaves it there, and otherwise as an image beside the
// window, which a new frame starts as a copy of. Only the tiles whose
// drawing differs are then redrawn, in the window itself, so that every
// pixel is drawn where the reference draws it. (Drawing the changes into
// the image instead would save copying them out, but the software
// renderer breaks ties on edges through pixel centres differently there
// than in the window.) A frame with nothing changed is copied in only
// when something needs it in the window.
// Owned by the window target.
#pragma once

#include <SFML/Graphics.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/platform/GlTiles.h"

namespace ko {

class KeptFrame {
 public:
  // Edge of the square tiles the image is compared in, in pixels.
  static const int TILE = 16;

  // Drops the image with the window it belongs to.
  void release();
  // The window holds something else than the kept frame: the next frame is
  // drawn whole. The image's memory stays, to be used again.
  void forget();
  // Whether the window's back buffer still holds each frame once it is
  // shown, so that no copy of it needs keeping.
  void keepInBackBuffer(bool on);

  // Draws quads (six vertices each, in clip coordinates of the window's
  // view's viewport, glyphs textured from glyph_page) into the window,
  // which then holds the frame drawn so far over the clear colour. The
  // first call of a frame copies the kept frame in and redraws only the
  // tiles whose drawing differs; later ones draw on top.
  void compose(sf::RenderWindow& window, const sf::VertexArray& quads,
               const sf::Texture& glyph_page, sf::Color clear);
  // Before the window is shown: keeps what it holds as the last frame, if
  // it holds only what was composed; otherwise the next frame is drawn
  // whole.
  void endFrame(sf::RenderWindow& window, bool composed_only);
  // After endFrame(): whether the frame is to stay in the back buffer when
  // shown.
  bool keepsShownFrame() const;
  // Whether a frame has been composed into the window since the last
  // endFrame().
  bool composing() const;
  // Whether the frame composed (up to endFrame()) is the kept one, every
  // tile alike and nothing drawn on top: where the screen still shows the
  // last frame, it needs no showing.
  bool unchanged() const;
  // Makes the window hold the frame composed so far. Where the kept frame
  // is a texture, an unchanged frame is not copied into the window until
  // something needs it there: drawing on top, reading it back, showing it.
  void holdInWindow(sf::RenderWindow& window);

 private:
  bool prepare(sf::RenderWindow& window, sf::IntRect area, sf::Color clear);
  // Returns 0 on success, -1 if no image of the window's size can be had.
  int makeImage(sf::RenderWindow& window);
  // Whether there is anywhere to keep a frame in.
  bool keeps() const;
  void fingerprint(const sf::VertexArray& quads, sf::Vector2u size, sf::IntRect area);
  void drawChanged(sf::RenderWindow& window, const sf::VertexArray& quads,
                   const sf::RenderStates& states, sf::IntRect area, sf::Color clear);
  void drawTriangles(sf::RenderWindow& window, const sf::VertexArray& triangles,
                     const sf::RenderStates& states);
  // Covers the whole window with the image.
  void copyImageIn(sf::RenderWindow& window);
  // Copies what this frame redrew from the window into the image.
  void keepPixels(sf::RenderWindow& window);

  // The kept image where the back buffer does not keep it: blitted where
  // the window's OpenGL can, a texture drawn over the window elsewhere.
  std::unique_ptr<BlitImage> p_blit_image;
  std::unique_ptr<sf::Texture> p_image;
  sf::Vector2u image_size;
  // Whether the fingerprints describe the last frame, and whether the
  // image holds its pixels too.
  bool valid = false, image_kept = false;
  // Whether this frame is worth copying into the image.
  bool keep_image = true;
  bool in_back_buffer = false;
  bool has_stencil = false, has_stencil_checked = false;
  // The stencil value the last frame marked its changed tiles with; 0: the
  // stencil holds anything, and is cleared before the next marks.
  int stencil_mark = 0;
  // Whether this frame has been composed into the window yet.
  bool started = false;
  // Whether the frame composed is the kept one, and whether the window
  // holds it yet.
  bool same_as_kept = false, in_window = true;
  sf::Color kept_clear, frame_clear;
  // The window pixels the quads' clip coordinates spanned: the same
  // quads land elsewhere in another.
  sf::IntRect kept_area, frame_area;
  int columns = 0, rows = 0;
  // Per tile: the kept frame's fingerprint and this frame's so far.
  std::vector<std::uint64_t> kept, current;
  std::vector<char> changed;
  // Whether this frame redrew the whole window, or only the changed tiles.
  bool redrawn_whole = false;
  // Scratch arrays, kept to spare allocations.
  sf::VertexArray marks{sf::Triangles}, redraw{sf::Triangles};
  // Made with the first drawing: a buffer needs a display to exist.
  std::unique_ptr<sf::VertexBuffer> p_vertex_buffer;
};

}  // namespace ko
