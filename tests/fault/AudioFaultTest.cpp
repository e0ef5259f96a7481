// The audio device lost while the game runs: OpenAL Soft's output written
// to /dev/full fails at its first write, as a device whose disk fills or
// that is unplugged does. The window library's music stream then decoded
// and queued its file without pause, half a core for each piece playing.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <korvane/ResourceManager.h>
#include "TestSupport.h"
#include "WindowTestSupport.h"

using ko_test::logLines;
using ko_test::ScratchDir;

namespace {

const char LOST_LINE[] = "audio device lost, playing no more sound or music";

// CPU time the whole process has used, in seconds.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A playing stream ends once the device is gone, the process goes quiet,
// nothing plays after that however often the game asks, and the log says
// so once.
TEST(LostAudioDevice, PlayingStopsAndTheLogSaysSoOnce) {
  ScratchDir dir;
  const std::string conf = dir.write("alsoft.conf", "[wave]\nfile=/dev/full\n");
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  logLines();
  ko::ResourceManager& resources = ko::ResourceManager::getInstance();
  ASSERT_EQ(resources.startUp(), 0);
  const std::vector<std::string> pieces = {"spectre", "start music"};
  ASSERT_EQ(resources.loadMusic("../sounds/spectre.ogg", pieces[0]), 0);
  ASSERT_EQ(resources.loadMusic("../sounds/start-music.wav", pieces[1]), 0);
  ASSERT_EQ(resources.loadSound("../sounds/fire.wav", "fire"), 0);

  // Started on the stream itself, as they were when the device went.
  for (const std::string& label : pieces) {
    sf::Music* p_stream = resources.getMusic(label)->getMusic();
    p_stream->setLoop(true);
    p_stream->play();
  }
  auto allStopped = [&] {
    return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& label) {
      return resources.getMusic(label)->getMusic()->getStatus() == sf::SoundSource::Stopped;
    });
  };
  for (int i = 0; i < 60 && !allStopped(); i++) ko_test::sleepMs(50);
  EXPECT_TRUE(allStopped()) << "the streams still run";

  // A loose bound, for a shared machine: a quarter of a core.
  const double before = cpuSeconds();
  ko_test::sleepMs(2000);
  EXPECT_LT(cpuSeconds() - before, 0.5);

  for (int i = 0; i < 5; i++) {
    resources.getSound("fire")->play();
    for (const std::string& label : pieces) resources.getMusic(label)->play(true);
  }
  EXPECT_TRUE(allStopped());
  const std::vector<std::string> lines = logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), LOST_LINE), 1);
}

}  // namespace
