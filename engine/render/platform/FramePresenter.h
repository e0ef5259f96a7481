// Shows the frames drawn in a window's back buffer. Where the OpenGL of the
// window can copy the back buffer to the screen and has no vertical sync to
// wait for, it copies instead of swapping: the copy leaves the back buffer
// holding the frame just shown, so the next frame can be drawn over it.
// Elsewhere it swaps, which leaves the back buffer undefined.
// A copy never reaches past the back buffer: a window resized from outside
// has a back buffer of its old size until drawn in again, and a copy
// beyond it is an X error that would end the program. Such a frame, and
// one whose copy fails anyway, is swapped instead.
// A frame that changed nothing needs no showing at all while the screen
// still shows the last one; the display probe hears when it may not.
// Owned by the window target.
#pragma once

#include <SFML/Graphics.hpp>

namespace ko {

class DisplayProbe;

class FramePresenter {
 public:
  // Looks at what the window's OpenGL offers, and has the probe (connected
  // to the window's display, outliving the presenter) watch the window;
  // called whenever the window is made anew. KO_SWAP_BUFFERS=1 in the
  // environment makes it swap anyway.
  void attach(sf::RenderWindow& window, DisplayProbe& probe);
  void detach();
  // Shows what the window's back buffer holds, as sf::Window::display()
  // would; by a copy that keeps it there if asked and possible. drawn is
  // the window size the frame was drawn for. Returns whether the back
  // buffer still holds the frame.
  bool present(sf::RenderWindow& window, bool keep, sf::Vector2u drawn);
  // Called when the window has a new size, before the next frame is drawn:
  // where frames are copied, the back buffer may keep its old size until
  // the next swap (the software renderer's does), so it swaps once. The
  // back buffer then holds the frame shown, which the swap shows again.
  void windowResized(sf::RenderWindow& window);
  // Whether present() can keep the frame shown in the back buffer.
  bool keepsShownFrame() const;
  // Whether the window still shows the last frame present() showed, for a
  // frame drawn for size: nothing has exposed, mapped, hidden or resized
  // it since. Called once a frame, before present(), which then shows the
  // frame whole: each call reads what happened since the one before.
  bool stillShown(const sf::RenderWindow& window, sf::Vector2u drawn);
  // Whether the window may have lost the last frame shown (exposed, mapped
  // or hidden since), for a loop that shows no new frames meanwhile and
  // must show that one again. Once heard of, a loss stands until the next
  // stillShown() has present() show a frame whole.
  bool frameLost();

 private:
  // glXCopySubBufferMESA, or null where frames are swapped.
  using CopyFunction = void (*)();
  CopyFunction p_copy = nullptr;
  DisplayProbe* p_probe = nullptr;
  bool lost = true;
};

}  // namespace ko
