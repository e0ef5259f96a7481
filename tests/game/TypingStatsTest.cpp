// How a game is typed, counted in-process with known keys: typed keys,
// hits, misses, repeats, characters removed, time in play by the clock
// across a slow loop and a real pause, the live speed display and the lines
// of the game-over screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <korvane/GameManager.h>
#include <korvane/Pause.h>
#include <korvane/ViewObject.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "GameDriver.h"
#include "GameOver.h"
#include "Hero.h"
#include "HistoryFile.h"
#include "PlayClock.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "game.h"

using namespace ko_test;

namespace {

class TypingStats : public ::testing::Test {
 protected:
  void SetUp() override {
    useNullAudio();
    srand(3);
    std::remove(STATS_FILE.c_str());
    std::remove(HISTORY_FILE.c_str());
    writeContents({"banana"});
    ASSERT_TRUE(startGame());
    runSteps(1);
  }
  void TearDown() override { ko::GameManager::getInstance().shutDown(); }

  // Runs n steps of the game, keeping count of them.
  void play(int n) {
    runSteps(n);
    played += n;
  }

  int played = 0;
};

TEST_F(TypingStats, KnownKeysAreCountedExactlyAndAPauseCostsNoTime) {
  new ko::Pause(ko::Keyboard::F10);
  sendKey(ko::Keyboard::P, ko::KEY_PRESSED);
  ko::ViewObject* p_speed = display(WPM_DISPLAY);
  ASSERT_NE(p_speed, nullptr);
  EXPECT_EQ(p_speed->getLocation(), ko::TOP_RIGHT);
  EXPECT_EQ(p_speed->getValue(), 0);
  // The release of the starting P, a key that types nothing and a press
  // are no typing; an x with no target is a miss.
  releaseKey(ko::Keyboard::P);
  releaseKey(ko::Keyboard::Num1);
  sendKey(ko::Keyboard::A, ko::KEY_PRESSED);
  typeText("x");

  while (blocks().empty() && played < 300) play(1);
  play(1);
  ErrorsObject* p_target = spawner()->getMaxObject();
  ASSERT_NE(p_target, nullptr);
  p_target->setHardness(1);
  ASSERT_EQ(p_target->getCurrentLine(), "banana");
  // a takes three, n two, b the last one; the second b finds the block
  // cleared and repeats a letter typed away.
  typeText("azqnzbb");
  const TypingTally& tally = spawner()->getTally();
  EXPECT_EQ(tally.getTypedKeys(), 8);
  EXPECT_EQ(tally.getHits(), 3);
  EXPECT_EQ(tally.getRepeats(), 1);
  EXPECT_EQ(tally.getMisses(), 4);
  EXPECT_EQ(tally.getCharsRemoved(), 6);

  // A real pause of half a second: no step runs, so no time is counted.
  focusWindow();
  const int steps_before = tally.getSteps();
  std::thread resume([] {
    sleepMs(500);
    xdotool("keydown F10");
    xdotool("keyup F10");
  });
  const auto paused_at = std::chrono::steady_clock::now();
  releaseKey(ko::Keyboard::F10);
  resume.join();
  EXPECT_GE(std::chrono::steady_clock::now() - paused_at, std::chrono::milliseconds(400));
  EXPECT_EQ(tally.getSteps(), steps_before);
  EXPECT_EQ(tally.getSteps(), played);

  // The display shows the speed as of each whole second of play, which
  // the steps time here, from the step after the game began: at the tenth
  // (304 steps, 10.032 s) 3 keys make 3.59 wpm, shown as 4 until the
  // eleventh (334 steps, 11.022 s) brings 3.27.
  while (played < 334) play(1);
  EXPECT_EQ(p_speed->getValue(), 4);
  play(1);
  EXPECT_EQ(p_speed->getValue(), 3);

  // The game ends in step 360 (11.847 s): 3.04 wpm.
  while (played < 359) play(1);
  ASSERT_NE(ship(), nullptr);
  dropBlockOnShip();
  play(1);
  GameOver* p_over = gameOverScreen();
  ASSERT_NE(p_over, nullptr);
  EXPECT_EQ(display(WPM_DISPLAY), nullptr) << "the speed display goes with the game";
  EXPECT_EQ(tally.getSteps(), 360);
  EXPECT_EQ(tally.getTimeInPlay(), 11847);
  EXPECT_EQ(tally.getWpm(), 3);
  EXPECT_EQ(tally.getAccuracy(), 42);

  // Keys on the game-over screen are no longer this game's.
  typeText("zzz");
  runSteps(5);
  EXPECT_EQ(tally.getTypedKeys(), 8);
  EXPECT_EQ(tally.getSteps(), 360);
  EXPECT_EQ(tally.getTimeInPlay(), 11847);

  EXPECT_EQ(p_over->getPointsLine(), "Your points: 1   new best!");
  EXPECT_EQ(p_over->getTypingLine(), "Your typing: 3 wpm   42% accuracy   missed most: z q x");
  // Seven keys hit or missed are too few for a best accuracy.
  EXPECT_EQ(p_over->getBestsLine(),
            "Your bests: 3 wpm (new best!)   - accuracy (games of 20 keys or more)");
  EXPECT_EQ(readFile(STATS_FILE),
            "games_played 1\ntyped_keys 8\nhits 3\nchars_removed 6\nsteps_in_play 360\n"
            "best_wpm 3\naccuracy_games 0\nbest_accuracy 0\nrepeats 1\n"
            "milliseconds_in_play 11847\n");
  // The game's line in the history, each key's counts with it: z twice
  // missed, q and x once, a, n and b typed right (the repeat has no key).
  const history_file::History history = history_file::read(HISTORY_FILE);
  ASSERT_EQ(history.games.size(), 1u);
  const history_file::GameRecord& game = history.games[0];
  EXPECT_EQ(game.mode, PlayMode::LETTERS);
  EXPECT_EQ(game.pace, Pace::NORMAL);
  EXPECT_EQ(game.texts, "");
  EXPECT_EQ(game.points, 1);
  EXPECT_EQ(game.milliseconds, 11847);
  EXPECT_EQ(game.keys, 8);
  EXPECT_EQ(game.hits, 3);
  EXPECT_EQ(game.typos, 4);
  EXPECT_EQ(game.repeats, 1);
  EXPECT_EQ(game.wpm, 3);
  EXPECT_EQ(game.accuracy, 42);
  std::string keys;
  for (const auto& key : game.key_counts) {
    keys += characterName(key.first) + std::to_string(key.second.typed) + "/" +
            std::to_string(key.second.missed) + " ";
  }
  EXPECT_EQ(keys, "a1/0 b1/0 n1/0 q1/1 x1/1 z2/2 ");
}

TEST_F(TypingStats, AGameWithoutKeysShowsNoAccuracyAndNoMisses) {
  sendKey(ko::Keyboard::P, ko::KEY_PRESSED);
  releaseKey(ko::Keyboard::P);
  play(40);
  ASSERT_NE(display(WPM_DISPLAY), nullptr);
  EXPECT_EQ(display(WPM_DISPLAY)->getValue(), 0);
  dropBlockOnShip();
  play(1);
  ASSERT_NE(gameOverScreen(), nullptr);
  EXPECT_EQ(gameOverScreen()->getTypingLine(), "Your typing: 0 wpm   - accuracy");
  EXPECT_EQ(gameOverScreen()->getBestsLine(),
            "Your bests: 0 wpm   - accuracy (games of 20 keys or more)");
}

// Speed is timed by the clock, not by counting steps: on a loop whose
// steps take longer than their 33 ms (a busy machine) it is still the
// real-time speed, and a real pause in the middle costs nothing.
TEST_F(TypingStats, SpeedFollowsTheClockOnASlowLoopAndAPauseCostsNothing) {
  using std::chrono::steady_clock;
  play_clock::setSource(nullptr);
  new ko::Pause(ko::Keyboard::F10);
  const steady_clock::time_point before_start = steady_clock::now();
  sendKey(ko::Keyboard::P, ko::KEY_PRESSED);
  releaseKey(ko::Keyboard::P);
  const steady_clock::time_point after_start = steady_clock::now();
  ASSERT_NE(spawner(), nullptr);
  spawner()->setHighestGap(30);
  // Each step takes 60 ms.
  const auto slowStep = [this] {
    sleepMs(60);
    play(1);
  };
  while (blocks().empty() && played < 100) slowStep();
  slowStep();
  ErrorsObject* p_target = spawner()->getMaxObject();
  ASSERT_NE(p_target, nullptr);
  p_target->setHardness(1);
  typeText("ban");
  ASSERT_EQ(spawner()->getTally().getHits(), 3);
  for (int i = 0; i < 30; ++i) slowStep();

  focusWindow();
  std::thread resume([] {
    sleepMs(500);
    xdotool("keydown F10");
    xdotool("keyup F10");
  });
  const steady_clock::time_point paused_at = steady_clock::now();
  releaseKey(ko::Keyboard::F10);
  const steady_clock::duration pause = steady_clock::now() - paused_at;
  resume.join();
  ASSERT_GE(pause, std::chrono::milliseconds(400));

  for (int i = 0; i < 10; ++i) slowStep();
  const steady_clock::time_point before_end = steady_clock::now();
  ASSERT_NE(ship(), nullptr);
  dropBlockOnShip();
  play(1);
  const steady_clock::time_point after_end = steady_clock::now();
  ASSERT_NE(gameOverScreen(), nullptr);

  // The game's time lies between what passed inside and outside its start
  // and end, less the pause (taken whole: the pause within is shorter by
  // no more than a key's way through the loop).
  const auto ms = [](steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  const double shortest = ms(before_end - after_start - pause);
  const double longest = ms(after_end - before_start - pause) + 50;
  ASSERT_GT(shortest, 60.0 * played / 2) << "the loop was slowed";
  const TypingTally& tally = spawner()->getTally();
  EXPECT_GE(tally.getTimeInPlay(), shortest);
  EXPECT_LE(tally.getTimeInPlay(), longest);
  // Three keys are 0.6 words.
  EXPECT_GE(tally.getWpm(), static_cast<int>(0.6 * 60000 / longest));
  EXPECT_LE(tally.getWpm(), static_cast<int>(0.6 * 60000 / shortest) + 1);
}

// The same headless, on the loop's own steps of 33 ms, with one block of
// known text to type.
class TypingFigures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(STATS_FILE.c_str());
    writeContents({"foreign key violation"});
    ASSERT_TRUE(startGameHeadless(3));
    runSteps(1);
    sendKey(ko::Keyboard::P, ko::KEY_PRESSED);
    releaseKey(ko::Keyboard::P);
    ASSERT_NE(spawner(), nullptr);
    while (blocks().empty() && played < 300) play(1);
    play(1);
    p_target = spawner()->getMaxObject();
    ASSERT_NE(p_target, nullptr);
    p_target->setHardness(1);
    ASSERT_EQ(p_target->getCurrentLine(), "foreign key violation");
  }
  void TearDown() override { ko::GameManager::getInstance().shutDown(); }

  void play(int n) {
    runSteps(n);
    played += n;
  }
  // Lets a block reach the ship.
  void endGame() {
    ASSERT_NE(ship(), nullptr);
    dropBlockOnShip();
    play(1);
    ASSERT_NE(gameOverScreen(), nullptr);
  }

  int played = 0;
  ErrorsObject* p_target = nullptr;
};

// One key removes every copy of its letter, so typing a text as written
// repeats keys that were right: they are neither hits nor misses. Speed
// counts keys that removed something, not the characters they took.
TEST_F(TypingFigures, RepeatsAreNoMissesAndSpeedCountsKeys) {
  // foreign: o takes three, e two, i three, n two; the e of key is a
  // repeat, z a miss.
  typeText("foreign kezy");
  // The t empties the line: the block is done, and the i and o after it
  // in the same step are repeats.
  typeText("violatio");
  ASSERT_TRUE(p_target->getCurrentLine().empty());
  play(1);
  // Gone from the world, the block's text still makes the n a repeat until
  // a key removes something else; q was never in it.
  ASSERT_TRUE(blocks().empty());
  typeText("nq");
  const TypingTally& tally = spawner()->getTally();
  EXPECT_EQ(tally.getTypedKeys(), 22);
  EXPECT_EQ(tally.getHits(), 14);
  EXPECT_EQ(tally.getRepeats(), 6);
  EXPECT_EQ(tally.getMisses(), 2);
  EXPECT_EQ(tally.getCharsRemoved(), 21);
  EXPECT_EQ(tally.getAccuracy(), 87) << "14 of 16 keys that hit or missed";
  EXPECT_EQ(tally.getMostMissed(), "qz");

  while (played < 909) play(1);
  endGame();
  // 14 keys are 2.8 words; the game ends 909 steps (29.997 s) after it
  // began: 5.6 wpm, where the 21 characters would make 8.4.
  EXPECT_EQ(tally.getTimeInPlay(), 909 * 33);
  EXPECT_EQ(tally.getWpm(), 6);
  EXPECT_EQ(gameOverScreen()->getTypingLine(),
            "Your typing: 6 wpm   87% accuracy   missed most: q z");
  // 16 keys hit or missed are too few for a best accuracy, and the line
  // says so.
  EXPECT_EQ(gameOverScreen()->getBestsLine(),
            "Your bests: 6 wpm (new best!)   - accuracy (games of 20 keys or more)");
  EXPECT_EQ(readFile(STATS_FILE),
            "games_played 1\ntyped_keys 22\nhits 14\nchars_removed 21\nsteps_in_play 910\n"
            "best_wpm 6\naccuracy_games 0\nbest_accuracy 0\nrepeats 6\n"
            "milliseconds_in_play 29997\n");
}

// Twenty keys hit or missed make a game count for the best accuracy;
// repeats do not count towards them.
TEST_F(TypingFigures, TwentyKeysHitOrMissedCountForTheBestAccuracy) {
  // Ten hits, ten repeats, nine misses: one key short.
  typeText("foreign kyeeeeeeeeee");
  typeText("zzzzzzzzz");
  EXPECT_EQ(spawner()->getTally().getAccuracyKeys(), 19);
  play(30);
  endGame();
  const std::string too_few = "   - accuracy (games of 20 keys or more)";
  EXPECT_NE(gameOverScreen()->getBestsLine().find(too_few), std::string::npos)
      << gameOverScreen()->getBestsLine();
  runSteps(KEY_GRACE_STEPS);
  releaseKey(ko::Keyboard::R);
  runSteps(1 + KEY_GRACE_STEPS);

  // The next game's twentieth: 10 of 20 is 50%, the first best.
  sendKey(ko::Keyboard::P, ko::KEY_PRESSED);
  releaseKey(ko::Keyboard::P);
  while (blocks().empty() && played < 1000) play(1);
  play(1);
  ASSERT_NE(spawner()->getMaxObject(), nullptr);
  spawner()->getMaxObject()->setHardness(1);
  typeText("foreign kyeeeeeeeeee");
  typeText("zzzzzzzzzz");
  play(30);
  endGame();
  const std::string typing = gameOverScreen()->getTypingLine();
  EXPECT_NE(typing.find(" wpm   50% accuracy   missed most: z"), std::string::npos) << typing;
  const std::string bests = gameOverScreen()->getBestsLine();
  EXPECT_NE(bests.find("   50% accuracy (new best!)"), std::string::npos) << bests;
  EXPECT_EQ(bests.find("keys or more"), std::string::npos) << bests;
}

}  // namespace
