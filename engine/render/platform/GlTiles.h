// The raw OpenGL the kept frame needs where the window library offers
// nothing: the stencil that confines a redraw to the tiles that changed,
// and copying tiles of the back buffer into the texture a frame is kept
// in. Every call works on the current context: the caller makes the
// window's current first (sf::RenderWindow::setActive) and goes on only if
// that worked.
#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <cstdint>

namespace ko {

// The largest value a mark can have: the stencil has at least 8 bits
// wherever the window got the stencil it asked for.
const int STENCIL_MARK_MAX = 0xFF;

// Bits of stencil the window's frame buffer has; 0 if it has none.
int stencilBits();
void clearStencil();
// Until drawOnlyWhereMarked, every pixel drawn gets the mark.
void markWhereDrawn(int mark);
// Until stopStencil, only pixels that bear the mark are drawn.
void drawOnlyWhereMarked(int mark);
void stopStencil();

// Covers the whole back buffer, size pixels, with a texture of that size
// whose rows run bottom-up as the window's, pixel for pixel. Textured
// without a colour to multiply by: the software renderer fills a window
// with such a quad in far less time than with the modulated one a sprite
// draws. Leaves the window library's idea of the drawing state wrong: the
// caller resets it (sf::RenderTarget::resetGLStates).
void coverWithTexture(const sf::Texture& texture, sf::Vector2u size);

// An image of the window kept with the window's own memory layout (rows
// top-down), so that copies between the two are plain copies of memory
// where the driver can make them so: no texturing, no flipping. Needs
// frame buffer objects and blits; create() says whether there are. Every
// call works on the current context, the window's, and leaves the window
// the frame buffer drawn into.
class BlitImage {
 public:
  BlitImage() = default;
  BlitImage(const BlitImage&) = delete;
  BlitImage& operator=(const BlitImage&) = delete;
  ~BlitImage();

  // Returns 0 on success, -1 if the window's OpenGL cannot hold or blit
  // such an image.
  int create(int width, int height);
  // The image over the whole window's back buffer.
  void copyInto();
  // The back buffer's pixels [left, right) x [top, bottom), rows counted
  // from the top, to the same place in the image.
  void copyFrom(int left, int top, int right, int bottom);

 private:
  void release();
  unsigned texture = 0, frame_buffer = 0;
  int width = 0, height = 0;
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
