// Starts and stops every other manager and runs the fixed-rate game loop:
// each iteration sends the step event, polls input, updates and draws the
// world and shows the frame, then sleeps for the rest of the frame time.
#pragma once

#include <korvane/Manager.h>

namespace ko {

const std::string GAME_MANAGER = "ko::game_manager";
const std::string CONFIG_FILENAME = "ko-config.txt";
const int FRAME_TIME_DEFAULT = 33;
// A frame time above a second leaves the window unanswered long enough for
// a desktop to call the game hung.
const int FRAME_TIME_MIN = 1;
const int FRAME_TIME_MAX = 1000;

class GameManager : public Manager {
 public:
  static GameManager& getInstance();
  GameManager(const GameManager&) = delete;
  void operator=(const GameManager&) = delete;

  // Starts the log, world, graphics, input and resource managers in that
  // order; -1 at the first that fails (those started stay started). Also
  // -1, with a log line, when the process limits leave too little stack,
  // too few free file descriptors or no threads (checked after the log
  // starts; soft limits too low are raised where the hard ones allow).
  int startUp() override;
  // Sets game over and stops the world, input, graphics and resource
  // managers, then the log, so that what the world's objects log as they
  // are deleted is kept; harmless when repeated.
  void shutDown() override;

  // True exactly for the step event type.
  bool isValid(std::string event_type) const;

  // Loops until game over is set, one iteration per frame time.
  void run();
  // One iteration's work without the sleep: step event, input, update,
  // draw, swap, then the step count advances. Lets tests and tools run the
  // game back to back.
  void runIteration();

  void setGameOver(bool new_game_over = true);
  bool getGameOver() const;
  int getFrameTime() const;
  // Milliseconds per loop iteration, FRAME_TIME_DEFAULT unless set; a
  // running loop takes it from its next iteration. Returns 0, or -1 (with
  // a log line, the frame time left as it was) outside
  // FRAME_TIME_MIN..FRAME_TIME_MAX.
  int setFrameTime(int new_frame_time);
  int getStepCount() const;

 private:
  GameManager();

  bool game_over;
  int frame_time;
  int step_count;
};

}  // namespace ko
