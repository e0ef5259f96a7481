// How one character is coloured: its ink, one of the eight named colours
// or any RGB colour, and, if given, the colour of its cell's box (the
// background text colour otherwise). A plain value, made implicitly from
// a Color or an sf::Color wherever the drawing calls take one.
#pragma once

#include <SFML/Graphics/Color.hpp>

#include <korvane/Color.h>

namespace ko {

class Ink {
 public:
  // No colour of its own: in a sprite's colour layer, the cell takes the
  // colour the sprite is drawn with.
  Ink();
  Ink(Color named);    // NOLINT(google-explicit-constructor): any Color is an Ink
  Ink(sf::Color rgb);  // NOLINT(google-explicit-constructor)
  Ink(Color named, sf::Color box);
  Ink(sf::Color rgb, sf::Color box);

  bool isSet() const;
  // The colour the character is drawn in; a named colour out of range
  // draws white, as it always has.
  sf::Color getRgb() const;
  // The named colour, or UNDEFINED_COLOR for an RGB colour.
  Color getNamed() const;
  bool hasBox() const;
  sf::Color getBox() const;

  // Either side may be a Color or an sf::Color.
  friend bool operator==(const Ink& a, const Ink& b) { return a.equals(b); }
  friend bool operator!=(const Ink& a, const Ink& b) { return !a.equals(b); }

 private:
  bool equals(const Ink& other) const;

  bool set;
  Color named;
  sf::Color rgb;
  bool has_box;
  sf::Color box;
};

// The RGB colour a named colour is drawn in.
sf::Color namedRgb(Color color);

}  // namespace ko
