// Memory running out while a frame is drawn (an address space limit the
// game started under, once an uncaught std::bad_alloc from the frame's
// vertices): the frame is dropped, the log says so once, and frames are
// drawn again once there is room.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include <korvane/GraphicsManager.h>
#include "TestSupport.h"
#include "WindowTestSupport.h"

using namespace ko_test;

namespace {

// The process's mapped address space now, in bytes.
rlim_t mappedBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  }
  return 0;
}

// Each screen of characters, drawn twice, needs more vertices than any
// frame before held.
void drawScreenTwice() {
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  const std::string row(ko::WINDOW_HORIZONTAL_CHARS_DEFAULT, 'x');
  for (int pass = 0; pass < 2; pass++) {
    for (int y = 0; y < ko::WINDOW_VERTICAL_CHARS_DEFAULT; y++) {
      graphics.drawString(ko::Vector(0, static_cast<float>(y)), row, ko::LEFT_JUSTIFIED, ko::WHITE);
    }
  }
}

int outOfMemoryLines() {
  int count = 0;
  for (const std::string& line : logLines()) {
    if (line.find("out of memory while drawing") != std::string::npos) count++;
  }
  return count;
}

TEST(DrawingOutOfMemory, DropsTheFrameLogsOnceAndDrawsAgainWhenThereIsRoom) {
  if (ko_test::builtWithSanitizers())
    GTEST_SKIP() << "the sanitizers' allocator ends the process when memory runs out";
  ASSERT_TRUE(startEngine());
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  graphics.setBackgroundTextColor(sf::Color::Blue);
  // One ordinary screen first: the glyphs are on their page.
  for (int y = 0; y < ko::WINDOW_VERTICAL_CHARS_DEFAULT; y++) {
    graphics.drawString(ko::Vector(0, static_cast<float>(y)), "x", ko::LEFT_JUSTIFIED, ko::WHITE);
  }
  graphics.swapBuffers();

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
  // Not a page more than is mapped now.
  const rlimit tight{mappedBytes(), saved.rlim_max};
  for (int frame = 0; frame < 2; frame++) {
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    drawScreenTwice();
    EXPECT_EQ(graphics.drawCh(ko::Vector(1, 1), 'x', ko::WHITE), -1) << "frame " << frame;
    EXPECT_EQ(graphics.swapBuffers(), 0);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
  }
  EXPECT_EQ(outOfMemoryLines(), 1);

  drawScreenTwice();
  EXPECT_EQ(graphics.drawCh(ko::Vector(1, 1), 'x', ko::WHITE), 0);
  const sf::Image frame = grabWindow();
  EXPECT_GT(countColor(frame, sf::IntRect(0, 0, 1024, 768), sf::Color::Blue), 100000);
  stopEngine();
}

}  // namespace
