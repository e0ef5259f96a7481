// A frame time of the game's choice: the loop runs at it, and values that
// are no frame time are refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <korvane/EventStep.h>
#include <korvane/GameManager.h>
#include <korvane/Object.h>
#include <korvane/TestKit.h>

namespace {

class FrameTime : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    ASSERT_EQ(kit.startUp(), 0);
  }
  ko::TestKit kit;
  ko::GameManager& game = ko::GameManager::getInstance();
};

TEST_F(FrameTime, OnlyFromOneMillisecondToOneSecond) {
  EXPECT_EQ(game.getFrameTime(), ko::FRAME_TIME_DEFAULT);
  const struct {
    int frame_time;
    int result;
  } cases[] = {{0, -1}, {-33, -1}, {1001, -1}, {1, 0}, {1000, 0}, {16, 0}};
  int expected = ko::FRAME_TIME_DEFAULT;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame_time);
    EXPECT_EQ(game.setFrameTime(c.frame_time), c.result);
    if (c.result == 0) expected = c.frame_time;
    EXPECT_EQ(game.getFrameTime(), expected);
    if (c.result == -1) {
      EXPECT_EQ(kit.getLogLines().back(),
                "GameManager::setFrameTime(): " + std::to_string(c.frame_time) +
                    " ms is no frame time (1 to 1000 ms)");
    }
  }
}

// Ends the game after a number of steps, changing the frame time at one.
class StepCounter : public ko::Object {
 public:
  StepCounter(int init_change_at, int init_new_frame_time, int init_last)
      : change_at(init_change_at), new_frame_time(init_new_frame_time), last(init_last) {}
  int eventHandler(const ko::Event* p_e) override {
    if (p_e->getType() != ko::STEP_EVENT) return 0;
    const int step = static_cast<const ko::EventStep*>(p_e)->getStepCount();
    if (step == change_at) ko::GameManager::getInstance().setFrameTime(new_frame_time);
    if (step == last) ko::GameManager::getInstance().setGameOver();
    return 1;
  }

 private:
  int change_at;
  int new_frame_time;
  int last;
};

TEST_F(FrameTime, TheRunningLoopTakesANewFrameTimeAtItsNextIteration) {
  // Two iterations at 10 ms, then four at 150: 600 ms or more, where the
  // first frame time throughout would take 60.
  ASSERT_EQ(game.setFrameTime(10), 0);
  new StepCounter(1, 150, 5);
  const auto start = std::chrono::steady_clock::now();
  game.run();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
  EXPECT_GE(elapsed, 500);
  EXPECT_LT(elapsed, 2000);
}

}  // namespace
