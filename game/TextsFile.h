// A file of the player's own block texts: plain UTF-8 text, one text per
// line (blank lines skipped), or the contents format the game's own texts
// come in (a "numbers N" line, then "number i" and text lines). Texts wider
// than a block can show are split at spaces into several texts. A file
// that cannot be used gives no texts and a problem that says why, so that
// the caller can log it and play the built-in texts instead.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace texts_file {

// Far beyond a book of texts; a bigger file is refused rather than read in
// part, so that the player is told.
const std::size_t MAX_BYTES = 1024 * 1024;
const std::size_t MAX_TEXTS = 10000;
// The widest text a block shows whole, in bytes (a cell each on today's
// screen): its dash rows are two columns wider than the text, and they
// must fit across the screen.
const std::size_t MAX_WIDTH = 78;

struct Reading {
  std::vector<std::string> texts;
  // Empty when the file was read whole; else one line for the log. A
  // problem with texts read is a file read in part.
  std::string problem;
};

// The texts of the file at path. Never blocks on a FIFO or device; a
// missing, unreadable, binary, huge, invalid UTF-8 or empty file gives no
// texts and its problem.
Reading read(const std::string& path);
// The texts of the file's contents, which came from path (named in the
// problem); read() after the file is read.
Reading parse(const std::string& contents, const std::string& path);

// Whether text is well-formed UTF-8: no overlong forms, surrogates or
// code points past U+10FFFF.
bool isValidUtf8(const std::string& text);
// The number of characters (code points) in valid UTF-8 text.
std::size_t characterCount(const std::string& text);
// text in pieces of at most width bytes, broken at spaces (the spaces
// where it breaks are dropped); a word wider than width alone is cut,
// between characters, into pieces of width or a little less.
std::vector<std::string> splitAtSpaces(const std::string& text, std::size_t width = MAX_WIDTH);
// What of text can be typed where only letters a-z (either case), space and
// apostrophe are keys: every other character left out, runs of spaces
// made one and spaces at the ends dropped.
std::string lettersOnly(const std::string& text);

}  // namespace texts_file
