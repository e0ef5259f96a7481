#include "FramePresenter.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "render/platform/DisplayProbe.h"

// After the window library: X11 defines macros that clash with its names.
#include <GL/glx.h>

namespace ko {

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

bool hasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(name);
  for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
    const bool starts = p == list || p[-1] == ' ';
    const bool ends = p[length] == ' ' || p[length] == 0;
    if (starts && ends) return true;
  }
  return false;
}

// Errors of the copy's own requests, counted while it runs; any earlier
// request's go on to the handler there was before.
unsigned long first_copy_request = 0;
int copy_errors = 0;
XErrorHandler p_previous_handler = nullptr;

int noteCopyError(Display* p_display, XErrorEvent* p_error) {
  if (p_error->serial < first_copy_request && p_previous_handler != nullptr) {
    return p_previous_handler(p_display, p_error);
  }
  ++copy_errors;
  return 0;
}

bool swapForced() {
  const char* value = std::getenv("KO_SWAP_BUFFERS");
  return value != nullptr && std::string(value) == "1";
}

}  // namespace

void FramePresenter::attach(sf::RenderWindow& window, DisplayProbe& probe) {
  p_probe = &probe;
  probe.watch(window.getSystemHandle());
  p_copy = nullptr;
  if (swapForced() || !window.setActive(true)) return;
  Display* p_display = glXGetCurrentDisplay();
  if (p_display == nullptr) return;
  const char* extensions = glXQueryExtensionsString(p_display, DefaultScreen(p_display));
  // With vertical sync on offer, a swap waits for the screen and a copy
  // would not: copying is only for where no swap waits anyway.
  for (const char* sync :
       {"GLX_EXT_swap_control", "GLX_MESA_swap_control", "GLX_SGI_swap_control"}) {
    if (hasExtension(extensions, sync)) return;
  }
  if (!hasExtension(extensions, "GLX_MESA_copy_sub_buffer")) return;
  p_copy = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA"));
}

void FramePresenter::detach() {
  p_copy = nullptr;
  if (p_probe != nullptr) p_probe->watch(0);
  p_probe = nullptr;
}

bool FramePresenter::stillShown(const sf::RenderWindow& window, sf::Vector2u drawn) {
  // Read every frame, so that what it hears of is always since the last
  // frame shown or skipped.
  const bool shown = !frameLost() && window.getSize() == drawn;
  // present() follows and shows the frame whole if it was not.
  lost = false;
  return shown;
}

bool FramePresenter::frameLost() {
  lost = lost || p_probe == nullptr || p_probe->contentsLost();
  return lost;
}

bool FramePresenter::present(sf::RenderWindow& window, bool keep, sf::Vector2u drawn) {
  // A frame not worth keeping is swapped: on the software renderer a copy
  // of a frame drawn whole costs more than a swap. A frame drawn for
  // another size than the window's last known one may lie in a back
  // buffer of either size.
  if (!keep || p_copy == nullptr || window.getSize() != drawn || !window.setActive(true)) {
    window.display();
    return false;
  }
  Display* p_display = glXGetCurrentDisplay();
  // The window may have been resized since the engine last heard of it,
  // and the back buffer with it: a copy past its edge fails. The failure
  // is caught here (the sync makes it arrive now, wherever the driver does
  // not sync itself) and the frame swapped instead.
  first_copy_request = NextRequest(p_display);
  copy_errors = 0;
  p_previous_handler = XSetErrorHandler(noteCopyError);
  // The whole window, so that whatever uncovered part of it shows the
  // frame too.
  reinterpret_cast<CopySubBuffer>(p_copy)(p_display, glXGetCurrentDrawable(), 0, 0,
                                          static_cast<int>(drawn.x), static_cast<int>(drawn.y));
  XSync(p_display, False);
  XSetErrorHandler(p_previous_handler);
  p_previous_handler = nullptr;
  if (copy_errors == 0) return true;
  window.display();
  return false;
}

void FramePresenter::windowResized(sf::RenderWindow& window) {
  if (p_copy != nullptr) window.display();
}

bool FramePresenter::keepsShownFrame() const { return p_copy != nullptr; }

}  // namespace ko
