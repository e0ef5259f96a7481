// A player's file of texts: plain lines or the contents format, good and
// bad files of every kind, texts split at spaces to fit a block, and what
// the letters mode keeps of a text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "TextsFile.h"

namespace {

using Texts = std::vector<std::string>;

// A relative name, so every file lands in the working directory and each case overwrites the one
// before; the problems checked below must contain this name.
const std::string PATH = "mine.txt";

// Binary mode keeps CR, NUL and other bytes unchanged, and truncation stops a shorter case from
// keeping the tail of a longer one; the temporary stream is flushed and closed at the end of the
// statement, before the read that follows.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One file to read: the bytes written to it and the texts expected from it, in order.
struct FileCase {
  const char* name;
  std::string contents;
  Texts texts;
  // A part of the problem; empty when the file must read cleanly.
  const char* problem;
};

// Lets gtest show a failing case by its name instead of printing its bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class TextsFileCases : public ::testing::TestWithParam<FileCase> {};

// The texts are compared even when a problem is expected, so a broken file must give exactly the
// texts read before the break, or none.
TEST_P(TextsFileCases, GivesTheTextsOrSaysWhyNot) {
  const FileCase& c = GetParam();
  writeBytes(PATH, c.contents);
  const texts_file::Reading reading = texts_file::read(PATH);
  EXPECT_EQ(reading.texts, c.texts);
  // The expected part is found as a substring, so the wording around it may change without
  // breaking the case.
  if (c.problem[0] == '\0') {
    EXPECT_EQ(reading.problem, "");
  } else {
    EXPECT_NE(reading.problem.find(c.problem), std::string::npos) << reading.problem;
    EXPECT_NE(reading.problem.find(PATH), std::string::npos) << "the file is named";
  }
}

// The first expected piece is 71 bytes, and adding " fourteen" would make 80, so the split the
// cases below expect needs a block width of at least 71 and below 80.
const std::string WIDE =
    "one two three four five six seven eight nine ten eleven twelve thirteen "
    "fourteen fifteen";

// Each name becomes a test name and must be unique and alphanumeric; "Binary" builds its string
// with an explicit length of 8 because the literal holds a NUL that would otherwise end it, and
// literals are split where a hex escape is followed by a hex digit.
const FileCase FILE_CASES[] = {
    {"PlainLines", "Hello, world!\nTyping: 100 wpm?\n", {"Hello, world!", "Typing: 100 wpm?"}, ""},
    {"BlankLinesSkipped", "\n\none\n   \n\t\ntwo", {"one", "two"}, ""},
    {"CrLfAndByteOrderMark",
     "\xEF\xBB\xBF"
     "caf\xC3\xA9 cr\xC3\xA8me\r\nna\xC3\xAFve\r\n",
     {"caf\xC3\xA9 cr\xC3\xA8me", "na\xC3\xAFve"},
     ""},
    {"TabsAndEndsTidied", "  a\tb  \n", {"a b"}, ""},
    {"LoneCarriageReturnsEndLines", "one\rtwo\r\rthree", {"one", "two", "three"}, ""},
    {"WideLineSplitAtSpaces",
     WIDE + "\n",
     {"one two three four five six seven eight nine ten eleven twelve thirteen",
      "fourteen fifteen"},
     ""},
    {"ContentsFormat",
     "numbers 2\nnumber 1\nseg fault\nnumber 2\nit's a bug\n",
     {"seg fault", "it's a bug"},
     ""},
    {"ContentsFormatWideTextSplit",
     "numbers 1\nnumber 1\n" + WIDE + "\n",
     {"one two three four five six seven eight nine ten eleven twelve thirteen",
      "fourteen fifteen"},
     ""},
    {"ContentsFormatBrokenKeepsTheTextsBefore",
     "numbers 3\nnumber 1\nfirst\nnumber 3\nthird\n",
     {"first"},
     "line 4 should be \"number 2\""},
    {"ContentsFormatBadCount", "numbers many\nnumber 1\nx\n", {}, "line 1 should be"},
    {"ContentsFormatMissingText", "numbers 1\nnumber 1\n", {}, "line 3 should hold a text"},
    {"Empty", "", {}, "holds no texts"},
    {"OnlyBlankLines", "\n \r\n\t\n", {}, "holds no texts"},
    {"OnlyAByteOrderMark", "\xEF\xBB\xBF", {}, "holds no texts"},
    {"Binary", std::string("ab\ncd\0ef", 8), {}, "is not text: line 2"},
    {"EscapeCharacter", "fine\n\x1b[31mred\n", {}, "is not text: line 2"},
    {"Latin1NotUtf8", "ok\ncaf\xE9\n", {}, "is not UTF-8 text: line 2"},
    {"OverlongUtf8", "\xC0\xAF\n", {}, "is not UTF-8"},
    {"Utf16Surrogate", "\xED\xA0\x80\n", {}, "is not UTF-8"},
    {"CutUtf8AtTheEnd", "abc\xE2\x82", {}, "is not UTF-8"},
};

// The lambda names each instance after its case, so a failure reads as
// Files/TextsFileCases.GivesTheTextsOrSaysWhyNot/Empty and not as a number.
INSTANTIATE_TEST_SUITE_P(Files, TextsFileCases, ::testing::ValuesIn(FILE_CASES),
                         [](const ::testing::TestParamInfo<FileCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

TEST(TextsFile, FilesThatAreNoTextFilesAreRefusedWithoutBlocking) {
  // Removed first, so that a file left behind by an earlier run cannot make it exist.
  std::remove("gone.txt");
  EXPECT_EQ(texts_file::read("gone.txt").problem, "texts file gone.txt does not exist");

  // The result is not checked, so a folder left from an earlier run serves just as well.
  mkdir("folder.txt", 0700);
  EXPECT_EQ(texts_file::read("folder.txt").problem, "texts file folder.txt is not a regular file");

  // A FIFO with no writer would block a plain open for ever.
  ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);
  // This call returns only if read refuses the FIFO without waiting for a writer to open it.
  EXPECT_EQ(texts_file::read("fifo.txt").problem, "texts file fifo.txt is not a regular file");

  // One byte over MAX_BYTES; the expected message gives the limit as 1048576, which ties MAX_BYTES
  // to that number.
  writeBytes("huge.txt", std::string(texts_file::MAX_BYTES + 1, 'a'));
  const texts_file::Reading huge = texts_file::read("huge.txt");
  EXPECT_TRUE(huge.texts.empty());
  EXPECT_EQ(huge.problem, "texts file huge.txt is larger than 1048576 bytes");

  // As big as may be read: read.
  std::string lines;
  while (lines.size() + 6 <= texts_file::MAX_BYTES) lines += "word\n";
  // Lines of 5 bytes are added while 6 more still fit: 209715 lines and 1048575 bytes for a limit
  // of 1048576. That is within the size but far past the text limit, so a problem is reported and
  // texts still come back.
  writeBytes("big.txt", lines);
  EXPECT_EQ(texts_file::read("big.txt").problem,
            "texts file big.txt: only the first 10000 texts are read");
  // The file is read a second time here; the count must equal MAX_TEXTS, which the message above
  // gives as 10000.
  EXPECT_EQ(texts_file::read("big.txt").texts.size(), texts_file::MAX_TEXTS);
}

struct SplitCase {
  const char* name;
  std::string text;
  std::size_t width;
  Texts pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCases, BreaksAtSpacesIntoPiecesThatFit) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(texts_file::splitAtSpaces(c.text, c.width), c.pieces);
}

// Width counts bytes. A break falls at the last space that fits, and a run of spaces there
// vanishes. A word wider than the width is cut at the width: "abcdefghij" at 4 gives abcd, efgh,
// ij. A cut never splits a UTF-8 sequence, even when the piece that results is wider than the
// width.
const SplitCase SPLIT_CASES[] = {
    {"FitsWhole", "one two", 7, {"one two"}},
    {"AtTheLastSpaceThatFits", "one two three", 9, {"one two", "three"}},
    {"SpaceJustPastTheWidth", "one two three", 7, {"one two", "three"}},
    {"RunOfSpacesAtTheBreak", "one   two", 4, {"one", "two"}},
    {"ManyPieces", "a b c d e f", 3, {"a b", "c d", "e f"}},
    {"WordWiderThanTheWidthIsCut", "abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},
    // Bytes, a cell each on the screen: "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9" is 11 bytes.
    {"CountsBytes",
     "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9",
     10,
     {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}},
    {"NeverCutsInsideACharacter",
     "\xC3\xA9\xC3\xA9\xC3\xA9",
     3,
     {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"}},
    {"ACharacterWiderThanTheWidthIsKeptWhole", "\xF0\x9F\x98\x80x", 2, {"\xF0\x9F\x98\x80", "x"}},
};

INSTANTIATE_TEST_SUITE_P(Texts, SplitCases, ::testing::ValuesIn(SPLIT_CASES),
                         [](const ::testing::TestParamInfo<SplitCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// As the cases show, ASCII letters, spaces and the apostrophe are kept, while digits, punctuation
// and accented letters are dropped. Runs of spaces left behind collapse to one, and the ends are
// trimmed, so "1 + 2 = 3" becomes empty.
TEST(TextsFile, LettersModeKeepsOnlyWhatItsKeysType) {
  const struct {
    std::string text;
    std::string kept;
  } cases[] = {
      {"It's a Bug", "It's a Bug"},
      {"Hello, world!", "Hello world"},
      {"well-known 42 facts", "wellknown facts"},
      {"caf\xC3\xA9 au lait", "caf au lait"},
      {"1 + 2 = 3", ""},
      {"  -- spaced --  out ", "spaced out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(texts_file::lettersOnly(c.text), c.kept);
  }
}

}  // namespace
