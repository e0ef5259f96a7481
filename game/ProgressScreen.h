// The progress screen: the history of games as the player's progress
// (charts of speed and accuracy, the keyboard coloured by miss rate, the
// worst keys, the totals) over an otherwise empty screen. The title makes
// it with new on H, hiding itself meanwhile; the world owns it. H or
// Escape deletes it and wakes the title, whose choices are as they were.
#pragma once

#include <string>
#include <vector>

#include <korvane/ViewObject.h>
#include "ProgressColors.h"

const std::string PROGRESS_SCREEN = "ProgressScreen";
// The last row, under the page.
const std::string PROGRESS_KEYS_LINE = "H or Esc: back to the title";

class ProgressScreen : public ko::ViewObject {
 public:
  // Reads the history of games in history_path once: the screen shows it
  // as it was when opened.
  explicit ProgressScreen(const std::string& history_path);

  int eventHandler(const ko::Event* p_e) override;
  // Draws the runs worked out when the screen opened, nothing more.
  void draw() override;

 private:
  std::vector<progress::ColoredRun> runs;

  void close();
};
