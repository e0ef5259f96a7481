/*
 * Free helpers for geometry, text and files: overlap tests for positions and boxes, conversions
 * between world and view positions through the world manager's view corner, and UTF-8 encoding and
 * decoding. Decoding never fails: each ill-formed byte becomes U+FFFD and decoding goes on with
 * the next byte. Encoding writes any value that is no code point as U+FFFD, so the two round-trip
 * only well-formed text.
 */
#include <korvane/utility.h>

#include <sys/stat.h>

#include <sstream>

#include <korvane/Object.h>
#include <korvane/WorldManager.h>

namespace ko {

namespace {

// One axis of the closed-range overlap test.
bool rangesOverlap(float a_start, float a_size, float b_start, float b_size) {
  // Closed ranges: a range ending exactly where the other starts overlaps it, so start 2 size 3
  // and start 5 size 1 touch at 5 and count.
  return (b_start <= a_start && a_start <= b_start + b_size) ||
         (a_start <= b_start && b_start <= a_start + a_size);
}

}  // namespace

bool positionsIntersect(Vector a, Vector b) { return a.x == b.x && a.y == b.y; }

// Both axes use the closed test, so boxes sharing only an edge or a corner intersect.
bool boxIntersectsBox(Box a, Box b) {
  const Vector a_corner = a.getCorner();
  const Vector b_corner = b.getCorner();
  return rangesOverlap(a_corner.x, a.getHorizontal(), b_corner.x, b.getHorizontal()) &&
         rangesOverlap(a_corner.y, a.getVertical(), b_corner.y, b.getVertical());
}

Box getWorldBox(const Object* p_o) { return getWorldBox(p_o, p_o->getPos()); }

// The object's box is relative to its position: a box cornered at (-1, -1) with where (10, 5)
// gives a corner of (9, 4).
Box getWorldBox(const Object* p_o, Vector where) {
  Box box = p_o->getBox();
  const Vector corner = box.getCorner();
  box.setCorner(Vector(corner.x + where.x, corner.y + where.y));
  return box;
}

// A world position at the view corner maps to (0, 0); viewToWorld undoes this exactly.
Vector worldToView(Vector world_pos) {
  const Vector view_corner = WorldManager::getInstance().getView().getCorner();
  return Vector(world_pos.x - view_corner.x, world_pos.y - view_corner.y);
}

Vector viewToWorld(Vector view_pos) {
  const Vector view_corner = WorldManager::getInstance().getView().getCorner();
  return Vector(view_pos.x + view_corner.x, view_pos.y + view_corner.y);
}

std::string intToString(int number) {
  std::ostringstream out;
  out << number;
  return out.str();
}

// stat follows symbolic links, so a link to a regular file counts; a missing path or a failed stat
// gives false.
bool isRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

const char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The length of the sequence a lead byte begins, 0 for no lead byte.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 would only begin overlong two-byte forms, and leads past 0xF4 only values above
  // 0x10FFFF, so they get 0, as do continuation bytes 0x80 to 0xBF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the sequence of the given length at text[at] into *p_value;
// false when its continuation bytes or its value are not those of a
// well-formed one.
bool decodeSequence(const std::string& text, std::size_t at, int length, char32_t* p_value) {
  // A sequence cut short by the end of the text is ill-formed.
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return false;
  static const unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static const char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
  // Example: C3 A9 gives 0x03 from the lead, then (0x03 << 6) | 0x29 = 0xE9.
  char32_t value = static_cast<unsigned char>(text[at]) & LEAD_BITS[length];
  for (int i = 1; i < length; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((byte & 0xC0) != 0x80) return false;
    value = (value << 6) | (byte & 0x3F);
  }
  // Overlong forms would let one character hide behind another's bytes.
  if (value < SMALLEST[length] || !isCodePoint(value)) return false;
  *p_value = value;
  return true;
}

}  // namespace

bool isCodePoint(char32_t value) { return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF); }

std::string codePointToUtf8(char32_t code_point) {
  // Surrogates and values above 0x10FFFF come out as U+FFFD, three bytes. Example: 0xE9 gives 0xC0
  // | 0x03 = C3, then 0x80 | 0x29 = A9.
  const char32_t c = isCodePoint(code_point) ? code_point : REPLACEMENT_CHARACTER;
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::u32string utf8ToCodePoints(const std::string& text) {
  std::u32string out;
  std::size_t at = 0;
  while (at < text.size()) {
    // Example: E0 80 80 decodes to 0, below the three-byte smallest 0x800, so E0 yields one U+FFFD
    // and each 80 after it, having no lead length, another: three in all.
    const int length = sequenceLength(static_cast<unsigned char>(text[at]));
    char32_t c = REPLACEMENT_CHARACTER;
    // A bad sequence gives up its first byte only: the next may begin a
    // good one.
    at += decodeSequence(text, at, length, &c) ? static_cast<std::size_t>(length) : 1;
    out += c;
  }
  return out;
}

}  // namespace ko
