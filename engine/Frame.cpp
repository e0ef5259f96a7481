/*
 * Holds a frame's size, its characters as one string, and optional per-cell colours. Width and
 * height are stored as given and never checked against the string's length.
 */
#include <korvane/Frame.h>

#include <utility>

namespace ko {

Frame::Frame() : width(0), height(0) {}

Frame::Frame(int new_width, int new_height, std::string new_frame_str)
    : width(new_width), height(new_height), frame_str(std::move(new_frame_str)) {}

void Frame::setWidth(int new_width) { width = new_width; }
int Frame::getWidth() const { return width; }
void Frame::setHeight(int new_height) { height = new_height; }
int Frame::getHeight() const { return height; }
void Frame::setString(std::string new_frame_str) { frame_str = std::move(new_frame_str); }
std::string Frame::getString() const { return frame_str; }

// An empty vector clears the colours. Otherwise they move into a vector that is const behind a
// shared pointer, so setting new colours swaps the pointer rather than editing them.
void Frame::setColors(std::vector<Ink> cell_colors) {
  if (cell_colors.empty()) {
    p_colors.reset();
  } else {
    p_colors = std::make_shared<const std::vector<Ink>>(std::move(cell_colors));
  }
}

const std::vector<Ink>& Frame::getColors() const {
  // A function-local static lets this return a valid reference when no colours are set.
  static const std::vector<Ink> NONE;
  return p_colors ? *p_colors : NONE;
}

}  // namespace ko
