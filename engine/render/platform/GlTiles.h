// The raw OpenGL the kept frame needs where the window library offers
// nothing: the scissor that confines a redraw to the tiles that changed,
// and copying tiles of the back buffer into the image a frame is kept
// in. Every call works on the current context: the caller makes the
// window's current first (sf::RenderWindow::setActive) and goes on only if
// that worked.
#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <cstddef>
#include <cstdint>

namespace ko {

// Until drawEverywhere, only pixels [left, right) x [top, bottom), rows
// counted from the top of a frame buffer height pixels high, are drawn,
// cleared or blitted into; top_down where its rows run top-down to
// OpenGL, as an image drawn into upside down does.
void drawOnlyWithin(int left, int top, int right, int bottom, int height, bool top_down);
void drawEverywhere();

// Draws vertices [first, first + count) as triangles from the arrays as
// they are set up, with every other state as it is.
void drawTriangleRange(std::size_t first, std::size_t count);

// Covers the whole back buffer, size pixels, with a texture of that size
// whose rows run bottom-up as the window's, pixel for pixel. Textured
// without a colour to multiply by: the software renderer fills a window
// with such a quad in far less time than with the modulated one a sprite
// draws. Leaves the window library's idea of the drawing state wrong: the
// caller resets it (sf::RenderTarget::resetGLStates).
void coverWithTexture(const sf::Texture& texture, sf::Vector2u size);

// An image of the window kept with the window's own memory layout (rows
// top-down), in a frame buffer of its own that the window's drawing can be
// pointed at: drawn into with the window's views, it receives exactly the
// pixels the window would, and copies between the two are plain copies of
// memory where the driver can make them so. Needs frame buffer objects
// and blits; create() says whether there are. Every call works on the
// current context, the window's.
class BlitImage {
 public:
  BlitImage() = default;
  BlitImage(const BlitImage&) = delete;
  BlitImage& operator=(const BlitImage&) = delete;
  ~BlitImage();

  // Returns 0 on success, -1 if the window's OpenGL cannot hold or blit
  // such an image.
  int create(int width, int height);
  // Whether the window's drawing can be pointed at the image: that needs
  // clip control.
  bool drawable() const;
  // Until drawIntoWindow, drawing, clearing and blits land in the image,
  // rows counted from the top in OpenGL's terms. Returns false, drawing
  // still into the window, where the context turns clip control down;
  // drawable() is false from then on.
  bool drawIntoImage();
  void drawIntoWindow();
  // Whether drawing still lands in the image: the window library points
  // it back at the window whenever it makes the window's context current.
  bool drawingIntoImage() const;
  // The image over the whole window's back buffer.
  void copyInto();
  // The whole back buffer into the image.
  void copyFrom();

 private:
  void release();
  unsigned texture = 0, frame_buffer = 0;
  int width = 0, height = 0;
  bool clip_control_refused = false;
  // The window library's id of the context the frame buffer was made in.
  std::uint64_t context = 0;
};

// Binds a texture for copies from the back buffer while it lives, and
// puts back what was bound before, so that the window library's idea of
// what is bound stays true.
class TextureCopy {
 public:
  explicit TextureCopy(const sf::Texture& texture);
  TextureCopy(const TextureCopy&) = delete;
  TextureCopy& operator=(const TextureCopy&) = delete;
  ~TextureCopy();

  // The back buffer's pixels [left, right) x [top, bottom), rows counted
  // from the top of a window height pixels high, to the same place in the
  // texture, whose rows run bottom-up as the window's.
  void fromBackBuffer(int left, int top, int right, int bottom, int height);

 private:
  int bound = 0;
};

}  // namespace ko
