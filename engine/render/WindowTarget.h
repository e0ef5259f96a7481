// The window as a target, batched: a frame's characters are collected as
// quads in one vertex array and drawn in as few calls as can be. The last
// frame is kept (KeptFrame), so that a new one redraws only the tiles
// whose drawing differs, and frames are shown by a FramePresenter. How a
// frame is kept and shown is decided once, by what the window's OpenGL
// offers, when the window is attached: in the back buffer where showing a
// frame by a copy leaves it there, in a texture beside the window
// elsewhere. Owned by the graphics manager; the per-character reference
// (ReferenceTarget) shares its frames.
#pragma once

#include <SFML/Graphics.hpp>
#include <new>

#include <korvane/Letterbox.h>
#include "render/BoxCoverage.h"
#include "render/CellQuads.h"
#include "render/FrameTarget.h"
#include "render/KeptFrame.h"
#include "render/platform/FramePresenter.h"

namespace ko {

class WindowTarget : public FrameTarget {
 public:
  // The font characters are drawn in, and where the grid lies in the
  // window: the graphics manager's, which outlive the target.
  WindowTarget(const sf::Font& font, const Letterbox& letterbox);

  // The window was made anew (and fitted): what was kept belonged to the
  // one before. The probe, connected to the window's display, hears what
  // may take the shown frame off the screen.
  void attach(sf::RenderWindow& window, DisplayProbe& probe);
  void detach();
  // The window has a new size and the grid was fitted to it.
  void windowResized();

  void beginFrame(sf::Color clear) override;
  int drawCell(const PlacedCell& cell) override;
  sf::RenderWindow* drawDirectly() override;
  void flush() override;
  void present() override;

  // Whether anything of the frame has been drawn yet, collected or in the
  // window.
  bool frameBegun() const;
  // Vertices collected and not yet drawn into the window.
  int pendingVertexCount() const;

  // For the reference, which draws into this target's frames.
  CellQuads quadsOf(const PlacedCell& cell) const;
  float scale() const;
  const sf::Font& font() const;
  bool frameDropped() const;
  // Whether the window may no longer show the last frame shown.
  bool frameLost();
  // Out of memory: forgets the frame being drawn and what it needs.
  void dropFrame();
  // Runs a step of drawing the frame; memory running out on the way drops
  // the frame. Returns 0, or -1 if the frame is or gets dropped.
  template <class Step>
  int drawGuarded(Step step) {
    // The rest of a frame that ran out of memory is not drawn.
    if (frame_dropped) return -1;
    try {
      return step();
    } catch (const std::bad_alloc&) {
      dropFrame();
      return -1;
    }
  }

 private:
  int collect(const PlacedCell& cell);
  // Draws the collected box, cut to where earlier drawing of the frame lies
  // beneath it when it has the clear colour; left out if nothing does.
  void appendBox(const Quad& box);
  void drawPending();
  void drawPendingInWindow();
  // From here to the swap the window holds what was drawn so far, and may
  // get drawing the engine does not know of.
  void drawIntoWindowFromNowOn();
  // Shows the frame composed, unless it is the one the screen still shows.
  void show();
  // The window pixels the batch's clip coordinates span: the letterboxed
  // grid's area, the whole designed window.
  sf::IntRect batchArea() const;
  // The projection cells are laid out through: the window's view scaled
  // to window pixels.
  const float* cellProjection() const;

  const sf::Font& glyph_font;
  const Letterbox& letterbox;
  sf::RenderWindow* p_window = nullptr;
  // The frame's boxes and glyphs in drawing order, textured with the font's
  // glyph page, not yet drawn.
  sf::VertexArray batch{sf::Triangles};
  BoxCoverage coverage;
  // Frames start from a copy of the last one and redraw what changed;
  // drawing through the window makes the next one start afresh.
  KeptFrame kept_frame;
  FramePresenter presenter;
  // The colour this frame started from, whatever is set meanwhile, and the
  // window size it is drawn for.
  sf::Color frame_clear;
  sf::Vector2u frame_size;
  bool frame_in_window = false;
  // The frame being drawn ran out of memory and will not be shown.
  bool frame_dropped = false;
  bool out_of_memory_logged = false;
  // The last projection worked out, and what it was worked out from: a
  // view copied for each cell works its matrix out afresh, sines and all.
  struct Projection {
    sf::Vector2f center, size;
    float rotation = 0, scale = 0;
    sf::FloatRect viewport;
    float matrix[16] = {};
    bool valid = false;
  };
  mutable Projection projection;
};

}  // namespace ko
