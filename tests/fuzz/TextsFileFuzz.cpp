// Feeds arbitrary bytes to the reader of a player's texts file. Whatever
// it returns must be playable: at most MAX_TEXTS texts, each non-empty,
// valid UTF-8 without control characters, no wider than a block shows and
// without spaces at its ends; a file that gives no texts says why. The
// letters mode's cut keeps only what its keys type, and splitting any
// valid text keeps its words in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "TextsFile.h"

using ko_fuzz::check;

namespace {

std::string withoutSpaces(const std::string& text) {
  std::string kept;
  for (const char c : text) {
    if (c != ' ') kept.push_back(c);
  }
  return kept;
}

void checkText(const std::string& text) {
  check(!text.empty(), "texts are not empty");
  check(texts_file::isValidUtf8(text), "texts are UTF-8");
  check(text.size() <= texts_file::MAX_WIDTH, "a text fits a block");
  check(text.front() != ' ' && text.back() != ' ', "no spaces at a text's ends");
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    check(byte >= 0x20 && byte != 0x7F, "no control characters");
  }
  for (const char c : texts_file::lettersOnly(text)) {
    check((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == ' ',
          "the letters mode keeps only what its keys type");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);
  const texts_file::Reading reading = texts_file::parse(contents, "texts.txt");
  check(reading.texts.size() <= texts_file::MAX_TEXTS, "no more texts than the limit");
  check(!reading.texts.empty() || !reading.problem.empty(), "no texts, and a reason");
  for (const std::string& text : reading.texts) checkText(text);

  // The file read from disk gives the same.
  const std::string path = ko_fuzz::writeFile("texts.txt", data, size);
  const texts_file::Reading from_file = texts_file::read(path);
  check(from_file.texts == reading.texts, "the file reads as its contents");

  if (size > 0 && texts_file::isValidUtf8(contents)) {
    const std::size_t width = 1 + data[0] % 80;
    const std::vector<std::string> pieces = texts_file::splitAtSpaces(contents, width);
    std::string joined;
    for (const std::string& piece : pieces) {
      check(piece.size() <= width || texts_file::characterCount(piece) == 1,
            "a piece fits its width, or is one character");
      check(texts_file::isValidUtf8(piece), "no character is cut");
      joined += piece;
    }
    check(withoutSpaces(joined) == withoutSpaces(contents), "the words stay, in order");
  }
  return 0;
}
