// The game typed in order, headless with known characters: the cursor and
// its colours, typos shown and counted, digits, punctuation and capitals
// from text input (keys alone type nothing), a repeated letter, the
// hardness levels, and the figures (speed by the play clock, accuracy,
// the live displays, the game-over lines and the record) kept apart from
// the game's other way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <korvane/GameManager.h>
#include <korvane/ViewObject.h>
#include <korvane/WorldManager.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "GameDriver.h"
#include "GameOver.h"
#include "Hero.h"
#include "HistoryFile.h"
#include "PlayChoices.h"
#include "TestSupport.h"
#include "game.h"

using namespace ko_test;

namespace {

const std::string TEXT = "Boo 42, it's ok!";

// A game typed in order, begun as a player begins it: the P key, which
// types its letter too. The spawner makes no blocks of its own.
class WordsInOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    playChoices().mode = PlayMode::WORDS;
    std::remove(STATS_FILE.c_str());
    std::remove(HISTORY_FILE.c_str());
    writeContents({TEXT});
    ASSERT_TRUE(startGameHeadless(11));
    kit().runSteps(1);
    kit().pressKey(ko::Keyboard::P);
    kit().enterText("p");
    kit().releaseKey(ko::Keyboard::P);
    play(1);
    p_list = spawner();
    ASSERT_NE(p_list, nullptr);
    p_list->setHighestGap(1 << 30);
    // The tests place their own blocks: none from the game's first step.
    p_list->setFirstBlockStep(0);
    for (ErrorsObject* p_block : blocks()) ko::WorldManager::getInstance().markForDelete(p_block);
    play(1);
    ASSERT_TRUE(blocks().empty());
  }
  void TearDown() override { ko::GameManager::getInstance().shutDown(); }

  void play(int n) {
    kit().runSteps(n);
    played += n;
  }

  // A block that stays where it is put, made the target.
  ErrorsObject* placeTarget(int hardness = 1) {
    srand(seedForHardness(hardness));
    auto* p_block = new ErrorsObject(p_list, p_list->getContentsCount());
    EXPECT_EQ(p_block->getHardness(), hardness);
    p_block->setVelocity(ko::Vector());
    p_block->setPos(ko::Vector(40, 8));
    play(1);
    EXPECT_EQ(p_list->getMaxObject(), p_block);
    return p_block;
  }

  // Characters as typed through the window, delivered in one step.
  void type(const std::string& text) {
    kit().enterText(text);
    play(1);
  }

  int displayed(const std::string& label) {
    const ko::ViewObject* p_display = display(label);
    return p_display == nullptr ? -1 : p_display->getValue();
  }

  void endGame() {
    ASSERT_NE(ship(), nullptr);
    (new ErrorsObject(p_list, p_list->getContentsCount()))->setPos(ship()->getPos());
    play(1);
    ASSERT_NE(gameOverScreen(), nullptr);
  }

  ErrorsObjectList* p_list = nullptr;
  int played = 0;
  // Where TEXT's first character lies on the block's row, 8.
  const int left = 40 - static_cast<int>(TEXT.size() / 2);
};

TEST_F(WordsInOrder, ALineIsTypedInOrderAndTyposAreShownAndCounted) {
  ErrorsObject* p_block = placeTarget();
  EXPECT_EQ(p_list->getTally().getTypedKeys(), 0) << "the P that began the game is no typing";
  EXPECT_EQ(displayed(WORDS_WPM_DISPLAY), 0);
  EXPECT_EQ(displayed(TYPOS_DISPLAY), 0);
  EXPECT_EQ(display(WPM_DISPLAY), nullptr) << "the other way's speed is not shown";

  // Keys without their characters type nothing.
  kit().tapKey(ko::Keyboard::B);
  play(1);
  EXPECT_EQ(p_block->getCursor().getTypedCount(), 0u);

  // Case counts: b is a typo for B. Then B, o, and x for the second o.
  type("bBox");
  EXPECT_EQ(p_block->getCursor().getTypedCount(), 2u);
  EXPECT_EQ(p_block->getCurrentLine(), TEXT) << "nothing removed";
  EXPECT_EQ(p_list->getTally().getHits(), 2);
  EXPECT_EQ(p_list->getTally().getMisses(), 2);
  EXPECT_EQ(displayed(TYPOS_DISPLAY), 2);

  // The line whole, typed part in green; the cursor under the second o,
  // the last typo over it.
  EXPECT_EQ(kit().getRow(8).substr(static_cast<std::size_t>(left), TEXT.size()), TEXT);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(kit().getColor(left + i, 8), i < 2 ? ko::GREEN : ko::YELLOW) << "character " << i;
  }
  EXPECT_EQ(kit().getCell(left + 2, 9).ch, '^');
  EXPECT_EQ(kit().getCell(left + 2, 7).ch, 'x');
  EXPECT_EQ(kit().getColor(left + 2, 7), ko::CYAN);
  // Shown for a moment only.
  play(15);
  EXPECT_EQ(kit().getCell(left + 2, 7).ch, '-');

  // Digits, punctuation, space and apostrophe come as text like letters.
  type("o 42, it's ok");
  EXPECT_FALSE(p_block->getCursor().isDone());
  EXPECT_EQ(kit().getCell(left + static_cast<int>(TEXT.size()) - 1, 9).ch, '^');
  EXPECT_EQ(pointsDisplay()->getValue(), 0);
  type("!");
  EXPECT_TRUE(blocks().empty()) << "typed to its end, the block is done";
  EXPECT_EQ(pointsDisplay()->getValue(), 1);
  EXPECT_EQ(p_list->getTally().getHits(), static_cast<int>(TEXT.size()));
  EXPECT_EQ(p_list->getTally().getMisses(), 2);
}

TEST_F(WordsInOrder, ARepeatedLetterIsTypedOncePerCopy) {
  ErrorsObject* p_block = placeTarget();
  // Typed as written, each copy of a doubled letter is a key of its own;
  // skipping one is a typo, shown as an underscore for a space.
  type("Bo ");
  EXPECT_EQ(p_block->getCursor().getTypedCount(), 2u);
  EXPECT_EQ(p_list->getTally().getMisses(), 1);
  EXPECT_EQ(kit().getCell(left + 2, 7).ch, '_');
  type("o");
  EXPECT_EQ(p_block->getCursor().getTypedCount(), 3u);
  EXPECT_EQ(p_list->getTally().getHits(), 3);
  EXPECT_EQ(p_list->getTally().getMostMissed(), "o") << "the character the line asked for";
}

TEST_F(WordsInOrder, EachHardnessLevelIsTypedWholeAndScoresOnce) {
  ErrorsObject* p_block = placeTarget(3);
  const ko::Color colours[] = {ko::RED, ko::MAGENTA, ko::YELLOW};
  for (int round = 0; round < 3; round++) {
    SCOPED_TRACE("line " + std::to_string(round + 1));
    ASSERT_EQ(p_block->getHardness(), 3 - round);
    EXPECT_EQ(p_block->getCursor().getTypedCount(), 0u) << "each line from its start";
    EXPECT_EQ(kit().getColor(left, 8), colours[round]);
    EXPECT_EQ(pointsDisplay()->getValue(), 0);
    type(TEXT);
  }
  EXPECT_TRUE(blocks().empty());
  EXPECT_EQ(pointsDisplay()->getValue(), 1);
  // Typing on with no block is neither right nor wrong.
  type("zz");
  EXPECT_EQ(p_list->getTally().getTypedKeys(), 3 * static_cast<int>(TEXT.size()));
}

// Speed is correct keys / 5 per minute of play by the play clock (here the
// steps, 33 ms each); accuracy is correct keys over all keys; both shown
// live and at the end under the way's own labels, and kept in the record
// apart from the other way's figures.
TEST_F(WordsInOrder, FiguresFollowTheWayOfPlayingAndAreKeptApart) {
  const std::string letters_record =
      "games_played 4\ntyped_keys 300\nhits 250\nchars_removed 700\nsteps_in_play 9000\n"
      "best_wpm 31\naccuracy_games 2\nbest_accuracy 90\nrepeats 20\n"
      "milliseconds_in_play 310000\n";
  {
    std::FILE* p_file = std::fopen(STATS_FILE.c_str(), "w");
    ASSERT_NE(p_file, nullptr);
    std::fputs(letters_record.c_str(), p_file);
    std::fclose(p_file);
  }
  placeTarget();
  // Ten correct of twelve: "Boo 42, it" with two typos.
  type("Boo 4?2, ix");
  type("t");
  EXPECT_EQ(p_list->getTally().getHits(), 10);
  EXPECT_EQ(p_list->getTally().getAccuracy(), 83);
  // Ten keys are two words: at 909 steps (29.997 s) 4.0 wpm; the display
  // shows each whole second's figure.
  while (played < 909) play(1);
  EXPECT_EQ(displayed(WORDS_WPM_DISPLAY), 4);
  endGame();
  const TypingTally& tally = p_list->getTally();
  EXPECT_EQ(tally.getTimeInPlay(), 909 * 33);
  EXPECT_EQ(tally.getWpm(), 4);
  GameOver* p_over = gameOverScreen();
  EXPECT_EQ(p_over->getTypingLine(),
            "Your typing in order: 4 wpm   83% accuracy   missed most: t 2");
  // The other way's best of 31 wpm is no best of this way's.
  EXPECT_EQ(p_over->getBestsLine(),
            "Your bests in order: 4 wpm (new best!)   - accuracy (games of 20 keys or more)");
  EXPECT_EQ(readFile(STATS_FILE),
            letters_record +
                "words_games_played 1\nwords_typed_keys 12\nwords_hits 10\n"
                "words_chars_removed 10\nwords_steps_in_play 909\nwords_best_wpm 4\n"
                "words_accuracy_games 0\nwords_best_accuracy 0\nwords_repeats 0\n"
                "words_milliseconds_in_play 29997\n");
  // The history has the game as typed in order, its typos counted against
  // the characters the line asked for.
  const history_file::History history = history_file::read(HISTORY_FILE);
  ASSERT_EQ(history.games.size(), 1u);
  const history_file::GameRecord& game = history.games[0];
  EXPECT_EQ(game.mode, PlayMode::WORDS);
  EXPECT_EQ(game.keys, 12);
  EXPECT_EQ(game.typos, 2);
  EXPECT_EQ(game.accuracy, 83);
  EXPECT_EQ(game.key_counts.at('t').typed, 2);
  EXPECT_EQ(game.key_counts.at('t').missed, 1);
  EXPECT_EQ(game.key_counts.at('2').missed, 1);
  EXPECT_EQ(game.key_counts.count('x'), 0u);
}

}  // namespace
