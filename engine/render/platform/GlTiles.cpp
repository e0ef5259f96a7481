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

void coverWithTexture(const sf::Texture& texture, sf::Vector2u size) {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

}  // namespace ko
