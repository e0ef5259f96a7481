// The last frame the graphics manager drew, with a fingerprint of what was
// drawn over each tile of it. It is kept in the window's back buffer where
// showing a frame leaves it there, and otherwise as an image beside the
// window. Only the tiles whose drawing differs are redrawn: each
// rectangle of changed tiles is cleared and every quad over it drawn
// again, cut to it by the scissor, so that every pixel is drawn as the
// reference draws it. Where the image can be drawn into as the window is,
// frames are composed there and copied into the window to be shown;
// elsewhere a frame starts as a copy of the image in the window, and what
// it redrew is copied back out. A frame with nothing changed is copied in
// only when something needs it in the window.
// Owned by the window target.
#pragma once

#include <SFML/Graphics.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/ChangedTiles.h"
#include "render/ClipSpace.h"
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
  // view's viewport, glyphs textured from glyph_page): the frame drawn so
  // far over the clear colour. The first call of a frame starts from the
  // kept frame and redraws only the tiles whose drawing differs; later
  // ones draw on top, in the window.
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
  // is an image, a frame composed there (or an unchanged one) is not
  // copied into the window until something needs it there: drawing on
  // top, reading it back, showing it.
  void holdInWindow(sf::RenderWindow& window);

 private:
  bool prepare(sf::RenderWindow& window, sf::IntRect area, sf::Color clear);
  // Returns 0 on success, -1 if no image of the window's size can be had.
  int makeImage(sf::RenderWindow& window);
  // Whether there is anywhere to keep a frame in.
  bool keeps() const;
  void fingerprint(const sf::VertexArray& quads, sf::Vector2u size, sf::IntRect area);
  // Sets the flag of each tile whose fingerprint differs from the kept
  // frame's, and returns how many do.
  std::size_t markChangedTiles();
  // Over the kept frame, count tiles of it changed.
  void drawChanged(sf::RenderWindow& window, const sf::VertexArray& quads,
                   const sf::RenderStates& states, sf::Color clear, std::size_t count);
  void redrawChangedTiles(sf::RenderWindow& window, const sf::VertexArray& quads,
                          const sf::RenderStates& states, sf::Color clear);
  void drawTriangles(sf::RenderWindow& window, const sf::VertexArray& triangles,
                     const sf::RenderStates& states);
  // Puts the triangles where drawUploaded draws them from. Nothing but
  // drawUploaded may be drawn between the two: it may draw straight from
  // the arrays the window library's last draw set up.
  void uploadTriangles(const sf::VertexArray& triangles);
  void drawUploaded(sf::RenderWindow& window, const sf::VertexArray& triangles, std::size_t first,
                    std::size_t count, const sf::RenderStates& states);
  // Covers the whole window with the image.
  void copyImageIn(sf::RenderWindow& window);
  // Copies what this frame redrew from the window into the image.
  void keepPixels(sf::RenderWindow& window);
  // Whether frames are composed in the image, which is then copied into
  // the window to be shown: the changes are then drawn once and never
  // copied out of the window.
  bool composesInImage() const;
  // Whether the view's viewport, drawn upside down into the image, covers
  // the same pixels it does in the window.
  bool mirrorsExactly(const sf::RenderWindow& window, const sf::View& view) const;
  // Points drawing back at the window; if it did not stay on the image
  // all along, draws the frame whole in the window instead.
  void endComposingInImage(sf::RenderWindow& window, const sf::View& view,
                           const sf::VertexArray& quads, const sf::RenderStates& states,
                           sf::Color clear);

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
  // Whether this frame has been composed into the window yet.
  bool started = false;
  // Whether the frame composed is the kept one, and whether the window
  // holds it yet.
  bool same_as_kept = false, in_window = true;
  // Whether this frame was composed in the image and nothing drawn on
  // top of it in the window.
  bool composed_in_image = false;
  // Whether this frame is being composed in the image.
  bool composing_in_image = false;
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
  // The pixels this frame redrew, as rectangles to copy into the image.
  std::vector<PixelRect> redrawnRects(sf::Vector2u size) const;
  // Per quad of the frame, the tiles it may colour.
  std::vector<TileRect> quad_tiles;
  ChangedTiles changed_tiles;
  // Scratch arrays, kept to spare allocations.
  sf::VertexArray marks{sf::Triangles};
  // Whether the last triangles given to uploadTriangles are in the buffer,
  // and whether they have been drawn from it since, through the window.
  bool uploaded = false, arrays_set = false;
  // Made with the first drawing: a buffer needs a display to exist.
  std::unique_ptr<sf::VertexBuffer> p_vertex_buffer;
};

}  // namespace ko
