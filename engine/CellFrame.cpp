/*
 * A width × height grid of cells, each with a code point, a named Color, a box colour and an ink,
 * held row-major in one vector. clear resets every cell and remembers the background. set drops
 * writes outside the grid, and get answers them with that blank cell. The row readers turn a row
 * back into text, either one byte per cell or as UTF-8.
 */
#include <korvane/CellFrame.h>

#include <korvane/Ink.h>
#include <korvane/utility.h>

namespace ko {

// Zero size and no cells, so every get returns the blank cell on black.
CellFrame::CellFrame() : width(0), height(0), background_color(sf::Color::Black) {}

CellFrame::CellFrame(int new_width, int new_height, sf::Color background)
    : width(new_width < 0 ? 0 : new_width), height(new_height < 0 ? 0 : new_height) {
  clear(background);
}

int CellFrame::getWidth() const { return width; }
int CellFrame::getHeight() const { return height; }

void CellFrame::clear(sf::Color background) {
  background_color = background;
  // Each cell becomes no glyph, UNDEFINED_COLOR, a box in the background colour and a transparent
  // ink.
  cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
               Cell{0, UNDEFINED_COLOR, background, sf::Color::Transparent});
}

bool CellFrame::inside(int col, int row) const {
  return col >= 0 && col < width && row >= 0 && row < height;
}

void CellFrame::set(int col, int row, sf::Uint32 ch, Color color, sf::Color box) {
  set(col, row, ch, color, box, namedRgb(color));
}

void CellFrame::set(int col, int row, sf::Uint32 ch, Color color, sf::Color box, sf::Color ink) {
  if (!inside(col, row)) return;
  // Row-major index: with width 80, column 3 of row 2 is 2 × 80 + 3 = 163.
  cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
        static_cast<std::size_t>(col)] = Cell{ch, color, box, ink};
}

CellFrame::Cell CellFrame::get(int col, int row) const {
  if (!inside(col, row)) return Cell{0, UNDEFINED_COLOR, background_color, sf::Color::Transparent};
  return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(col)];
}

std::string CellFrame::getRow(int row) const {
  if (row < 0 || row >= height) return "";
  std::string text;
  for (int col = 0; col < width; col++) {
    const sf::Uint32 ch = get(col, row).ch;
    // Nothing drawn, or whitespace, which draws no glyph.
    if (ch <= U' ') {
      text += ' ';
    } else if (ch < 128) {
      text += static_cast<char>(ch);
    } else {
      // Non-ASCII cells become '?', so each cell stays one byte and string positions equal
      // columns.
      text += '?';
    }
  }
  return text;
}

std::vector<std::string> CellFrame::getRows() const {
  std::vector<std::string> rows;
  for (int row = 0; row < height; row++) rows.push_back(getRow(row));
  return rows;
}

std::string CellFrame::getRowUtf8(int row) const {
  if (row < 0 || row >= height) return "";
  std::string text;
  for (int col = 0; col < width; col++) {
    const sf::Uint32 ch = get(col, row).ch;
    // C0 controls, DEL and C1 controls draw nothing readable.
    if (ch <= U' ' || (ch >= 0x7F && ch < 0xA0)) {
      text += ' ';
    } else {
      // Multibyte sequences here mean byte positions no longer match columns.
      text += codePointToUtf8(ch);
    }
  }
  return text;
}

std::vector<std::string> CellFrame::getRowsUtf8() const {
  std::vector<std::string> rows;
  for (int row = 0; row < height; row++) rows.push_back(getRowUtf8(row));
  return rows;
}

}  // namespace ko
