/*
 * Describes how text is coloured: unset by default, or set from a named colour or a direct RGB
 * value, with an optional box colour. Each constructor fills the RGB value, so readers can use
 * getRgb without checking which form was used.
 */
#include <korvane/Ink.h>

namespace ko {

sf::Color namedRgb(Color color) {
  switch (color) {
    case BLACK:
      return sf::Color::Black;
    case RED:
      return sf::Color::Red;
    case GREEN:
      return sf::Color::Green;
    case YELLOW:
      return sf::Color::Yellow;
    case BLUE:
      return sf::Color::Blue;
    case MAGENTA:
      return sf::Color::Magenta;
    case CYAN:
      return sf::Color::Cyan;
    default:
      // White, undefined and anything out of range.
      return sf::Color::White;
  }
}

// An unset ink still reports white as its RGB value.
Ink::Ink() : set(false), named(UNDEFINED_COLOR), rgb(sf::Color::White), has_box(false) {}

// The named colour is resolved at once; for example, Ink(RED).getRgb() gives sf::Color::Red.
Ink::Ink(Color new_named) : set(true), named(new_named), rgb(namedRgb(new_named)), has_box(false) {}

Ink::Ink(sf::Color new_rgb) : set(true), named(UNDEFINED_COLOR), rgb(new_rgb), has_box(false) {}

Ink::Ink(Color new_named, sf::Color new_box) : Ink(new_named) {
  has_box = true;
  box = new_box;
}

Ink::Ink(sf::Color new_rgb, sf::Color new_box) : Ink(new_rgb) {
  has_box = true;
  box = new_box;
}

bool Ink::isSet() const { return set; }
sf::Color Ink::getRgb() const { return rgb; }
Color Ink::getNamed() const { return named; }
bool Ink::hasBox() const { return has_box; }
sf::Color Ink::getBox() const { return box; }

// The box colours are compared only when both inks have a box, so two inks without one never
// differ by box.
bool Ink::equals(const Ink& other) const {
  return set == other.set && named == other.named && rgb == other.rgb && has_box == other.has_box &&
         (!has_box || box == other.box);
}

}  // namespace ko
