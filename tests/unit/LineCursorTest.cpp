// A line typed in order: only the character asked for next moves the
// cursor, a repeated letter is asked for once per copy, and characters no
// key types are passed over so that every line can be finished.
#include <gtest/gtest.h>

#include "LineCursor.h"

namespace {

TEST(LineCursor, MovesOnlyOnTheCharacterAskedForNext) {
  LineCursor cursor("Boo!");
  EXPECT_FALSE(cursor.type(U'b')) << "case counts";
  EXPECT_FALSE(cursor.type(U'o'));
  EXPECT_EQ(cursor.getTypedCount(), 0u);
  for (char32_t ch : {U'B', U'o', U'o', U'!'}) EXPECT_TRUE(cursor.type(ch)) << char(ch);
  EXPECT_TRUE(cursor.isDone());
  EXPECT_EQ(cursor.getNext(), 0u);
  EXPECT_FALSE(cursor.type(U'!')) << "nothing after the end";
}

TEST(LineCursor, PassesOverCharactersNoKeyTypes) {
  // A tab, a stray byte and a control character at the end.
  LineCursor cursor(
      "\ta\xFF"
      "b\x7F");
  EXPECT_EQ(cursor.getNext(), U'a');
  EXPECT_TRUE(cursor.type(U'a'));
  EXPECT_EQ(cursor.getNext(), U'b');
  EXPECT_TRUE(cursor.type(U'b'));
  EXPECT_TRUE(cursor.isDone());
  EXPECT_TRUE(LineCursor("").isDone());
  EXPECT_FALSE(isTypable(U'\uFFFD'));
  EXPECT_TRUE(isTypable(U'\u00E9'));
}

}  // namespace
