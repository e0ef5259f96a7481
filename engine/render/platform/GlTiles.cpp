#include "render/platform/GlTiles.h"

#include <SFML/OpenGL.hpp>

namespace ko {

int stencilBits() {
  GLint bits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  return bits;
}

void clearStencil() { glClear(GL_STENCIL_BUFFER_BIT); }

void markWhereDrawn(int mark) {
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, mark, STENCIL_MARK_MAX);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void drawOnlyWhereMarked(int mark) {
  glStencilFunc(GL_EQUAL, mark, STENCIL_MARK_MAX);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void stopStencil() { glDisable(GL_STENCIL_TEST); }

TextureCopy::TextureCopy(const sf::Texture& texture) {
  GLint was_bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &was_bound);
  bound = was_bound;
  glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
}

TextureCopy::~TextureCopy() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound)); }

void TextureCopy::fromBackBuffer(int left, int top, int right, int bottom, int height) {
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, left, height - bottom, left, height - bottom, right - left,
                      bottom - top);
}

}  // namespace ko
