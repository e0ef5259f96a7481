// One picture of a sprite: width x height characters stored row after row,
// as UTF-8 text of one code point per cell, and optionally a colour for
// each cell. The default frame (0 x 0, empty) is what failing operations
// return.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <korvane/Ink.h>

namespace ko {

class Frame {
 public:
  Frame();
  Frame(int new_width, int new_height, std::string new_frame_str);

  void setWidth(int new_width);
  int getWidth() const;
  void setHeight(int new_height);
  int getHeight() const;
  void setString(std::string new_frame_str);
  std::string getString() const;

  // The frame's own colours, one per cell in the order of its characters;
  // a cell whose Ink is unset takes the colour the frame is drawn with.
  // Empty, the usual case, for a frame drawn in one colour. Copies of the
  // frame share the colours.
  void setColors(std::vector<Ink> cell_colors);
  const std::vector<Ink>& getColors() const;

 private:
  int width;
  int height;
  std::string frame_str;
  // Null: no colours of its own.
  std::shared_ptr<const std::vector<Ink>> p_colors;
};

}  // namespace ko
