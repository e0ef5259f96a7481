// Where the graphics manager's frames go. The manager does the layout
// (world to view, justification, sprite frames, culling whole runs of
// cells) and hands each character on as a PlacedCell; a target turns the cells
// into a frame and shows it. There are three: HeadlessTarget keeps frames
// as cells, WindowTarget batches them into the window, and
// ReferenceTarget draws each character at once, the reference the batch
// is checked against pixel for pixel.
//
// A frame's life, the same for every target:
//  1. beginFrame(clear): the frame starts, to be drawn over the colour it
//     clears to (the background colour as it starts: one set meanwhile
//     waits for the next frame).
//  2. drawCell(), once for each character that may show, in drawing
//     order. Each counts as drawn at once, whatever the target holds back.
//  3. drawDirectly(), whenever someone draws through the window: what the
//     target holds back is drawn into the window first, and the rest of
//     the frame goes into the window as it comes, so that drawing of every
//     kind layers in call order. The next frame is then drawn whole.
//  4. flush(): what is held back is drawn into the window, not shown, so
//     that the frame can be read back.
//  5. present(): what is held back is drawn and the frame is shown (or,
//     unchanged and still on the screen, left there; no flush() needed
//     first); beginFrame() follows for the next.
// Memory running out while a frame is drawn drops the frame: its drawCell()
// calls return -1 and present() leaves the last frame shown.
#pragma once

#include <SFML/Graphics.hpp>

#include <korvane/Color.h>
#include <korvane/Vector.h>

namespace ko {

// One character as the layout placed it.
struct PlacedCell {
  // In cells of the view; between cells for a position that is.
  Vector view_pos;
  sf::Uint32 ch;
  // The named colour it was drawn with, UNDEFINED_COLOR for an RGB one.
  Color color;
  // The box behind the character.
  sf::Color fill;
  // The colour the glyph is drawn in.
  sf::Color ink;
};

class FrameTarget {
 public:
  virtual ~FrameTarget() = default;

  virtual void beginFrame(sf::Color clear) = 0;
  // 0, or -1 when the frame has been dropped.
  virtual int drawCell(const PlacedCell& cell) = 0;
  // The window, holding the frame drawn so far; null where there is none.
  virtual sf::RenderWindow* drawDirectly() = 0;
  virtual void flush() = 0;
  virtual void present() = 0;
};

}  // namespace ko
