#include "render/platform/GlTiles.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

namespace ko {

namespace {

// Frame buffer objects, as OpenGL 3.0 and ARB_framebuffer_object name them.
const GLenum READ_FRAMEBUFFER = 0x8CA8, DRAW_FRAMEBUFFER = 0x8CA9, FRAMEBUFFER = 0x8D40;
const GLenum COLOR_ATTACHMENT0 = 0x8CE0, FRAMEBUFFER_COMPLETE = 0x8CD5;
const GLenum DRAW_FRAMEBUFFER_BINDING = 0x8CA6;
// Clip control, as OpenGL 4.5 and ARB_clip_control name it.
const GLenum LOWER_LEFT = 0x8CA1, UPPER_LEFT = 0x8CA2, NEGATIVE_ONE_TO_ONE = 0x935E;
const GLenum CLIP_ORIGIN = 0x935C;

struct FrameBufferCalls {
  void (*gen)(GLsizei, GLuint*);
  void (*remove)(GLsizei, const GLuint*);
  void (*bind)(GLenum, GLuint);
  void (*texture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
  GLenum (*status)(GLenum);
  void (*blit)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
  void (*clipControl)(GLenum, GLenum);
  bool complete() const {
    return gen != nullptr && remove != nullptr && bind != nullptr && texture2D != nullptr &&
           status != nullptr && blit != nullptr;
  }
};

template <class F>
void lookUp(F& function, const char* name) {
  function = reinterpret_cast<F>(sf::Context::getFunction(name));
}

const FrameBufferCalls& frameBufferCalls() {
  static const FrameBufferCalls calls = [] {
    FrameBufferCalls c{};
    lookUp(c.gen, "glGenFramebuffers");
    lookUp(c.remove, "glDeleteFramebuffers");
    lookUp(c.bind, "glBindFramebuffer");
    lookUp(c.texture2D, "glFramebufferTexture2D");
    lookUp(c.status, "glCheckFramebufferStatus");
    lookUp(c.blit, "glBlitFramebuffer");
    lookUp(c.clipControl, "glClipControl");
    return c;
  }();
  return calls;
}

}  // namespace

void drawOnlyWithin(int left, int top, int right, int bottom, int height, bool top_down) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(left, top_down ? top : height - bottom, right - left, bottom - top);
}

void drawEverywhere() { glDisable(GL_SCISSOR_TEST); }

void drawTriangleRange(std::size_t first, std::size_t count) {
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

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

BlitImage::~BlitImage() { release(); }

void BlitImage::release() {
  // A frame buffer belongs to the context it was made in, and dies with
  // it; another context's of the same name is not ours to delete.
  if (frame_buffer != 0 && sf::Context::getActiveContextId() == context) {
    frameBufferCalls().remove(1, &frame_buffer);
  }
  // Textures are shared by every context of the window library, and
  // outlive the window's: any of them deletes it.
  if (texture != 0) {
    if (sf::Context::getActiveContextId() != 0) {
      glDeleteTextures(1, &texture);
    } else {
      const sf::Context any;
      glDeleteTextures(1, &texture);
    }
  }
  texture = frame_buffer = 0;
}

int BlitImage::create(int new_width, int new_height) {
  release();
  const FrameBufferCalls& gl = frameBufferCalls();
  if (!gl.complete()) return -1;
  width = new_width;
  height = new_height;
  context = sf::Context::getActiveContextId();
  GLint was_bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &was_bound);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Blue first, as window buffers commonly are: drawn into alike, and a
  // blit between equal layouts is a copy of memory.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(was_bound));
  gl.gen(1, &frame_buffer);
  gl.bind(FRAMEBUFFER, frame_buffer);
  gl.texture2D(FRAMEBUFFER, COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = gl.status(FRAMEBUFFER) == FRAMEBUFFER_COMPLETE;
  gl.bind(FRAMEBUFFER, 0);
  if (!complete || glGetError() != GL_NO_ERROR) {
    release();
    return -1;
  }
  return 0;
}

bool BlitImage::drawable() const {
  return frameBufferCalls().clipControl != nullptr && !clip_control_refused;
}

bool BlitImage::drawIntoImage() {
  const FrameBufferCalls& gl = frameBufferCalls();
  gl.bind(FRAMEBUFFER, frame_buffer);
  // Upside down, as the window is to OpenGL: the image's rows then lie in
  // memory as the window's, and the renderer rasterises and samples
  // exactly as it does there, breaking ties on edges alike.
  gl.clipControl(UPPER_LEFT, NEGATIVE_ONE_TO_ONE);
  // A function can be found where the context does not support it: the
  // call then fails, and drawing would land right way up.
  GLint origin = 0;
  glGetIntegerv(CLIP_ORIGIN, &origin);
  if (static_cast<GLenum>(origin) == UPPER_LEFT) return true;
  while (glGetError() != GL_NO_ERROR) {
  }
  gl.bind(FRAMEBUFFER, 0);
  clip_control_refused = true;
  return false;
}

void BlitImage::drawIntoWindow() {
  const FrameBufferCalls& gl = frameBufferCalls();
  gl.clipControl(LOWER_LEFT, NEGATIVE_ONE_TO_ONE);
  gl.bind(FRAMEBUFFER, 0);
}

bool BlitImage::drawingIntoImage() const {
  GLint bound = 0;
  glGetIntegerv(DRAW_FRAMEBUFFER_BINDING, &bound);
  return static_cast<unsigned>(bound) == frame_buffer;
}

void BlitImage::copyInto() {
  const FrameBufferCalls& gl = frameBufferCalls();
  gl.bind(READ_FRAMEBUFFER, frame_buffer);
  gl.bind(DRAW_FRAMEBUFFER, 0);
  // Upside down in OpenGL's terms, the same in memory: the window's rows
  // run bottom-up there, the image's top-down.
  gl.blit(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl.bind(FRAMEBUFFER, 0);
}

void BlitImage::copyFrom() {
  const FrameBufferCalls& gl = frameBufferCalls();
  gl.bind(READ_FRAMEBUFFER, 0);
  gl.bind(DRAW_FRAMEBUFFER, frame_buffer);
  gl.blit(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl.bind(FRAMEBUFFER, 0);
}

}  // namespace ko
