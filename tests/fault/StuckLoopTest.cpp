// A close signal that the game loop never gets to act on, because the loop
// is stuck (a graphics driver waiting for ever for workers it could not
// start did this): after a few seconds the process ends anyway, with a log
// line and status 1, instead of ignoring every signal but SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include <korvane/EventStep.h>
#include <korvane/GameManager.h>
#include <korvane/Object.h>
#include "GameDriver.h"
#include "TestSupport.h"

using namespace ko_test;

namespace {

// Asks the program to end, then never returns to the loop.
class StuckObject : public ko::Object {
 public:
  int eventHandler(const ko::Event* p_e) override {
    if (p_e->getType() != ko::STEP_EVENT) return 0;
    kill(getpid(), SIGTERM);
    for (;;) pause();
  }
};

TEST(StuckLoop, ACloseSignalNotActedOnEndsTheProcessWithALogLine) {
  EXPECT_EXIT(
      {
        if (!startGameHeadless(1, false)) _exit(100);
        new StuckObject;
        ko::GameManager::getInstance().run();
        _exit(101);
      },
      ::testing::ExitedWithCode(1), "");
  const std::string log = readFile("korvane.log").value_or("");
  EXPECT_NE(log.find("InputManager: SIGTERM not acted on within 5 s, the game is stuck; ending "
                     "without saving"),
            std::string::npos)
      << log;
}

}  // namespace
