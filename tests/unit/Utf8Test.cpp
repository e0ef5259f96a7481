// UTF-8 to characters and back: well-formed text of every length, and
// each way bytes can fail to be UTF-8 becoming one U+FFFD per byte given
// up, without losing the good character after it.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include <korvane/utility.h>

namespace {

// Bytes and the characters they must decode to, with one U+FFFD for each byte that starts no
// well-formed sequence.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string characters;
};

// Overlong forms, surrogates and values past U+10FFFF give one replacement per byte. A byte that
// cuts a sequence short is then decoded on its own, so "\xC3" then "a" keeps the a.
const DecodeCase DECODE_CASES[] = {
    {"ascii", "It's 42!", U"It's 42!"},
    {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
     U"\u00E9\u20AC\U0001F600"},
    {"the replacement character itself",
     "\xEF\xBF\xBD"
     "a",
     U"\uFFFDa"},
    {"stray continuation byte",
     "a\x80"
     "b",
     U"a\uFFFDb"},
    {"byte never in UTF-8",
     "\xFF"
     "a",
     U"\uFFFDa"},
    {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"overlong three-byte form", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
    {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"sequence cut by a good character",
     "\xC3"
     "a",
     U"\uFFFDa"},
    {"sequence cut by the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
    {"empty", "", U""},
};

void PrintTo(const DecodeCase& decode_case, std::ostream* os) { *os << decode_case.name; }

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesEachCharacterAndOneReplacementPerByteGivenUp) {
  EXPECT_EQ(ko::utf8ToCodePoints(GetParam().bytes), GetParam().characters);
}

// The case names hold spaces and commas, and gtest names take only letters, digits and
// underscores. The cast to unsigned char keeps isalnum away from negative char values, which it
// does not accept.
INSTANTIATE_TEST_SUITE_P(Utf8, Decode, ::testing::ValuesIn(DECODE_CASES),
                         [](const ::testing::TestParamInfo<DecodeCase>& case_info) {
                           std::string name;
                           for (char c : std::string(case_info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// The values sit at each edge of the one-, two-, three- and four-byte forms: U+07FF and U+0800,
// U+FFFF and U+10000, and the last code point U+10FFFF.
TEST(Utf8, EveryCharacterGoesThereAndBackAndNoneIsReplaced) {
  for (char32_t c :
       {U'a', U'\u00E9', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
    EXPECT_EQ(ko::utf8ToCodePoints(ko::codePointToUtf8(c)), std::u32string(1, c))
        << static_cast<unsigned>(c);
  }
  // Both ends of the surrogate range and the first value past U+10FFFF are not code points, so
  // encoding gives the three bytes of U+FFFD instead.
  for (char32_t none : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    EXPECT_FALSE(ko::isCodePoint(none));
    EXPECT_EQ(ko::codePointToUtf8(none), "\xEF\xBF\xBD");
  }
}

}  // namespace
