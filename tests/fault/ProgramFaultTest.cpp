// The real program, started in a scratch layout of its own under the X
// display, in the faults that only a whole process shows: no font, no
// display, a log it cannot write, no sound device, no game files at all,
// and its window closed in the middle of a game and during a pause. It must
// always end with status 0 and never touch the high score it was not asked
// to change.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WindowTestSupport.h"

// Last: Xlib defines macros (None, Bool, ...) that clash with C++ names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

// The program's window may be gone by the time it is read.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Output of a shell command, trailing line feed removed.
std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* p_pipe = popen(command.c_str(), "r");
  if (p_pipe == nullptr) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, p_pipe) != nullptr) out += buffer;
  pclose(p_pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class Program : public ::testing::Test {
 protected:
  fs::path root;
  pid_t pid = -1;
  unsigned long window = 0;
  int exit_status = -1;
  // Process limits the program starts under, when a test sets them.
  struct Limit {
    int resource;
    rlim_t soft;
    rlim_t hard;
  };
  std::vector<Limit> limits;
  // Started as this user and group instead, when set (root only).
  uid_t user = 0;
  gid_t group = 0;

  // A layout like the game's own: the font in work/, the game's files
  // beside it, and a high score of 5 that no test here may change.
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";
    root = fs::current_path().parent_path();
    const fs::path shared(KO_SOURCE_DIR);
    for (const char* dir : {"sprites", "sounds"}) {
      fs::remove(root / dir);
      fs::copy(shared / dir, root / dir, fs::copy_options::recursive);
    }
    fs::remove(root / "work" / "ko-font.ttf");
    fs::copy_file(shared / "run" / "ko-font.ttf", root / "work" / "ko-font.ttf");
    std::ofstream(root / "data" / "score.txt") << "5";
  }

  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  void launch(const char* audio_driver = "null") {
    pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      if (chdir((root / "work").c_str()) != 0) _exit(120);
      setenv("ALSOFT_DRIVERS", audio_driver, 1);
      const std::string out = (root / "program-output.txt").string();
      const int fd = open(out.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      // Only what a shell would pass on: descriptor limits count the rest.
      close_range(3, ~0U, 0);
      // As a shell starts it: an ignored signal would be inherited across
      // exec and hide what the program does about it.
      for (int sig : {SIGXFSZ, SIGTERM, SIGINT, SIGHUP, SIGXCPU, SIGALRM}) signal(sig, SIG_DFL);
      for (const Limit& limit : limits) {
        const rlimit values{limit.soft, limit.hard};
        if (setrlimit(limit.resource, &values) != 0) _exit(121);
      }
      if (user != 0 && (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0)) {
        _exit(122);
      }
      execl(KO_PROGRAM, KO_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // Reaps the program if it has ended; true while it runs.
  bool running() {
    if (pid <= 0) return false;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return true;
    pid = -1;
    exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }

  // Waits for the program to end; its exit status (128 + the signal when
  // killed), or -1 on a timeout.
  int waitForExit(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (!running()) return exit_status;
      ko_test::sleepMs(50);
    }
    return -1;
  }

  std::string output() const { return programOutput() + "\n--- korvane.log\n" + log(); }

  // Finds the program's window and gives it the keyboard focus.
  void findWindow() {
    const std::string search = "env -u LD_PRELOAD xdotool search --pid " + std::to_string(pid) +
                               " --name '^Korvane$' 2>/dev/null | head -n 1";
    for (int i = 0; i < 300 && window == 0; i++) {
      ASSERT_TRUE(running()) << "the program ended at start, status " << exit_status << "\n"
                             << output();
      const std::string id = commandOutput(search);
      if (!id.empty()) window = std::stoul(id);
      if (window == 0) ko_test::sleepMs(100);
    }
    ASSERT_NE(window, 0u) << "no window\n" << output();
    const std::string focus =
        "env -u LD_PRELOAD xdotool windowfocus " + std::to_string(window) + " 2>/dev/null";
    for (int i = 0; i < 50; i++) {
      if (std::system(focus.c_str()) == 0 &&
          commandOutput("env -u LD_PRELOAD xdotool getwindowfocus") == std::to_string(window)) {
        break;
      }
      ko_test::sleepMs(100);
    }
    // Time for the title screen to come up.
    ko_test::sleepMs(1000);
  }

  void key(const std::string& name) { ko_test::xdotool("key --delay 30 " + name); }

  // What a window manager's close button sends.
  void requestClose() {
    Display* p_display = XOpenDisplay(nullptr);
    ASSERT_NE(p_display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(p_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(p_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(p_display, window, False, NoEventMask, &event);
    XSync(p_display, False);
    XCloseDisplay(p_display);
  }

  // Pixels of the window's top left corner, where the score is shown.
  std::string scoreCorner() const {
    Display* p_display = XOpenDisplay(nullptr);
    if (p_display == nullptr) return {};
    const XErrorHandler previous = XSetErrorHandler(ignoreXError);
    std::string pixels;
    XImage* p_image = XGetImage(p_display, window, 0, 0, 300, 140, AllPlanes, ZPixmap);
    if (p_image != nullptr) {
      pixels.assign(p_image->data, static_cast<size_t>(p_image->bytes_per_line) * 140);
      XDestroyImage(p_image);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(p_display);
    return pixels;
  }

  // Call before launch: every block of the game will read "a".
  void blocksOfOneLetter() {
    std::ofstream(root / "data" / "data.txt") << "numbers 1\nnumber 1\na\n";
  }

  // Starts a game and types A until the score shown moves: the first block
  // comes when the game's step count reaches 240, some eight seconds after
  // the start.
  void scoreAPoint() {
    key("p");
    ko_test::sleepMs(500);
    const std::string before = scoreCorner();
    ASSERT_FALSE(before.empty()) << "cannot read the window\n" << output();
    for (int i = 0; i < 150; i++) {
      ASSERT_TRUE(running()) << output();
      key("a");
      ko_test::sleepMs(150);
      if (scoreCorner() != before) break;
    }
    ASSERT_NE(scoreCorner(), before) << "no point scored\n" << output();
    // The corner also changes when the block falls through it before it is
    // typed away: a few more keys make sure it is gone and has scored (one
    // key per line of its text).
    for (int i = 0; i < 4; i++) {
      key("a");
      ko_test::sleepMs(150);
    }
  }

  // Names of temporary files left beside the score file.
  std::vector<std::string> scoreTemporaries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root / "data")) {
      const std::string name = entry.path().filename().string();
      const bool temporary = name.rfind("score.txt.", 0) == 0 || name.rfind(".score.txt.", 0) == 0;
      if (temporary && name != "score.txt.lock") names.push_back(name);
    }
    return names;
  }

  std::optional<std::string> score() const {
    return ko_test::readFile(root / "data" / "score.txt");
  }
  // Empty until the program has written them.
  std::string log() const { return ko_test::readFile(root / "work" / "korvane.log").value_or(""); }
  std::string programOutput() const {
    return ko_test::readFile(root / "program-output.txt").value_or("");
  }
};

TEST_F(Program, WithoutItsFontLogsTheFailureAndExitsZero) {
  fs::remove(root / "work" / "ko-font.ttf");
  launch();
  EXPECT_EQ(waitForExit(30), 0) << output();
  EXPECT_NE(log().find("unable to load font ko-font.ttf"), std::string::npos) << output();
  EXPECT_NE(log().find("Error starting game manager!"), std::string::npos) << output();
  EXPECT_EQ(score(), "5");
}

// Start failures of the whole process: each ends at once with status 0 (no
// abort, no core dump, no wait on a FIFO), and says what went wrong in the
// log or, when the log itself is the problem, on standard error.
struct StartFailure {
  const char* name;
  void (*arrange)(const fs::path& work);
  bool in_log;        // else on standard error
  std::string words;  // what the line says
};

void PrintTo(const StartFailure& c, std::ostream* os) { *os << c.name; }

class ProgramStartFailure : public Program, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(ProgramStartFailure, EndsAtOnceWithStatusZeroSayingWhy) {
  const StartFailure& c = GetParam();
  c.arrange(root / "work");
  launch();
  EXPECT_EQ(waitForExit(20), 0) << output();
  const std::string said = c.in_log ? log() : programOutput();
  EXPECT_NE(said.find(c.words), std::string::npos) << output();
  if (c.in_log) {
    EXPECT_NE(said.find("Error starting game manager!"), std::string::npos) << output();
  }
  EXPECT_EQ(score(), "5");
}

const std::string DEAD_DISPLAY = ko_test::deadDisplay();

INSTANTIATE_TEST_SUITE_P(
    Start, ProgramStartFailure,
    ::testing::Values(
        StartFailure{"NoDisplay", [](const fs::path&) { unsetenv("DISPLAY"); }, true,
                     "DISPLAY is not set"},
        StartFailure{"DisplayWithoutServer",
                     [](const fs::path&) { setenv("DISPLAY", DEAD_DISPLAY.c_str(), 1); }, true,
                     "no display answers at " + DEAD_DISPLAY},
        StartFailure{"FontIsAFifo",
                     [](const fs::path& work) {
                       fs::remove(work / "ko-font.ttf");
                       mkfifo((work / "ko-font.ttf").c_str(), 0644);
                     },
                     true, "unable to load font ko-font.ttf"},
        StartFailure{"LogIsAFifo",
                     [](const fs::path& work) { mkfifo((work / "korvane.log").c_str(), 0644); },
                     false, "korvane.log: not a regular file"},
        StartFailure{"LogIsADirectory",
                     [](const fs::path& work) { fs::create_directory(work / "korvane.log"); },
                     false, "korvane.log: Is a directory"}),
    [](const ::testing::TestParamInfo<StartFailure>& case_info) { return case_info.param.name; });

// ALSOFT_DRIVERS naming no driver that exists: no sound device at all.
// The game plays silently. (A music stream left playing without a device
// once corrupted memory within seconds.)
TEST_F(Program, WithoutASoundDevicePlaysAndQuits) {
  launch("none");
  findWindow();
  key("p");
  key("a e i o u s t");
  ko_test::sleepMs(1500);
  ASSERT_TRUE(running()) << output();
  requestClose();
  EXPECT_EQ(waitForExit(30), 0) << output();
  EXPECT_NE(log().find("no audio device"), std::string::npos) << output();
  EXPECT_EQ(score(), "5");
}

// Without a sound card the audio libraries complain on standard error
// (ALSA's configuration, OpenAL's backend, the window library's audio
// module): some fifteen lines at every start, and the window library adds
// that it cannot set vertical sync where the OpenGL has no swap control.
// The person at the terminal must read only what concerns them, so these
// go to the log instead: a game that starts and ends well prints nothing.
TEST_F(Program, WithoutASoundDeviceTheAudioLibrariesWriteToTheLogNotStandardError) {
  launch("alsa");
  findWindow();
  requestClose();
  EXPECT_EQ(waitForExit(30), 0) << output();
  EXPECT_EQ(programOutput(), "");
  EXPECT_NE(log().find("no audio device"), std::string::npos) << output();
  EXPECT_NE(log().find("Failed to open the audio device"), std::string::npos) << output();
}

// Started with nothing beside its working directory: no sprites, sounds,
// block texts or score. It opens its window, plays, and closes cleanly.
TEST_F(Program, WithNoGameFilesAtAllStillRuns) {
  for (const char* dir : {"sprites", "sounds", "data"}) fs::remove_all(root / dir);
  launch();
  findWindow();
  key("p");
  key("h e l o");
  ko_test::sleepMs(1500);
  ASSERT_TRUE(running()) << output();
  requestClose();
  EXPECT_EQ(waitForExit(30), 0) << output();
  EXPECT_NE(log().find("unable to open file ../sprites/ship-spr.txt"), std::string::npos)
      << output();
  EXPECT_FALSE(fs::exists(root / "data"));
}

TEST_F(Program, ClosedDuringAGameExitsZeroAndKeepsTheHighScore) {
  launch();
  findWindow();
  key("p");
  ko_test::sleepMs(1000);
  requestClose();
  EXPECT_EQ(waitForExit(30), 0) << output();
  EXPECT_EQ(score(), "5");
}

// A close request while paused is swallowed by the pause; after the pause
// the window has to be closed again.
TEST_F(Program, CloseDuringThePauseIsLostAndTheNextOneWorks) {
  launch();
  findWindow();
  key("p");
  ko_test::sleepMs(500);
  key("F10");
  ko_test::sleepMs(500);
  requestClose();
  ko_test::sleepMs(1500);
  ASSERT_TRUE(running()) << "the close request during the pause was not lost";
  key("F10");
  ko_test::sleepMs(800);
  ASSERT_TRUE(running());
  requestClose();
  EXPECT_EQ(waitForExit(30), 0) << output();
  EXPECT_EQ(score(), "5");
}

// No room to write (a file size limit of 0): the save at the end of the
// game fails, the old score stays and the program still ends normally,
// instead of being killed by the signal the limit raises.
TEST_F(Program, WithAFileSizeLimitOfZeroFailsTheSaveAndKeepsTheOldScore) {
  std::ofstream(root / "data" / "score.txt") << "0";
  blocksOfOneLetter();
  limits.push_back({RLIMIT_FSIZE, 0, 0});
  launch();
  findWindow();
  scoreAPoint();
  requestClose();
  EXPECT_EQ(waitForExit(30), 0) << output();
  EXPECT_EQ(score(), "0");
  EXPECT_TRUE(scoreTemporaries().empty()) << scoreTemporaries().front();
}

// Terminal hang-up, interrupt, termination and a CPU time limit reached
// end the program as closing its window does: the points of the game in play are saved, the log is
// written out, the exit status is 0. Also while paused, where a window
// close would be lost.
struct CloseSignal {
  int signal;
  const char* name;
  bool paused;
};

void PrintTo(const CloseSignal& close_signal, std::ostream* p_out) {
  *p_out << close_signal.name << (close_signal.paused ? " while paused" : "");
}

class ProgramSignal : public Program, public ::testing::WithParamInterface<CloseSignal> {};

TEST_P(ProgramSignal, EndsTheGameLikeAWindowCloseAndKeepsItsPoints) {
  std::ofstream(root / "data" / "score.txt") << "0";
  blocksOfOneLetter();
  launch();
  findWindow();
  scoreAPoint();
  if (GetParam().paused) {
    key("F10");
    ko_test::sleepMs(300);
  }
  ASSERT_EQ(kill(pid, GetParam().signal), 0);
  EXPECT_EQ(waitForExit(10), 0) << output();
  EXPECT_EQ(score(), "1") << output();
  EXPECT_NE(log().find(std::string("received ") + GetParam().name), std::string::npos) << output();
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignal,
                         ::testing::Values(CloseSignal{SIGTERM, "SIGTERM", false},
                                           CloseSignal{SIGINT, "SIGINT", false},
                                           CloseSignal{SIGHUP, "SIGHUP", false},
                                           CloseSignal{SIGXCPU, "SIGXCPU", false},
                                           CloseSignal{SIGTERM, "SIGTERM", true}),
                         [](const ::testing::TestParamInfo<CloseSignal>& case_info) {
                           return std::string(case_info.param.name).substr(3) +
                                  (case_info.param.paused ? "WhilePaused" : "");
                         });

// Terminated with points while another process holds the locks of the
// score and the typing record: the program ends within a second or so
// instead of waiting on each lock in turn, and saves both when the locks
// come free meanwhile.
class ProgramHeldLocks : public Program, public ::testing::WithParamInterface<bool> {};

TEST_P(ProgramHeldLocks, TerminatedEndsSoonAndSavesWhatComesFree) {
  const bool freed = GetParam();
  std::ofstream(root / "data" / "score.txt") << "0";
  blocksOfOneLetter();
  std::vector<int> locks;
  for (const char* name : {"score.txt.lock", "stats.txt.lock"}) {
    // Not inherited by the program, which would then hold them itself.
    const int fd = open((root / "data" / name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    locks.push_back(fd);
  }
  launch();
  findWindow();
  scoreAPoint();
  const auto signalled = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  if (freed) {
    ko_test::sleepMs(200);
    for (const int fd : locks) close(fd);
  }
  EXPECT_EQ(waitForExit(10), 0) << output();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
  if (!freed) {
    for (const int fd : locks) close(fd);
  }
  EXPECT_LT(seconds, 2.5) << output();
  EXPECT_EQ(score(), freed ? "1" : "0") << output();
  EXPECT_EQ(fs::exists(root / "data" / "stats.txt"), freed) << output();
}

INSTANTIATE_TEST_SUITE_P(Locks, ProgramHeldLocks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& case_info) {
                           return std::string(case_info.param ? "FreedMeanwhile"
                                                              : "HeldThroughout");
                         });

// The save at the end of a game closed by a signal fails (its file is a
// directory): the log, closed after the world's objects are gone, says so.
TEST_F(Program, AFailedSaveAtExitIsLogged) {
  fs::remove(root / "data" / "score.txt");
  fs::create_directory(root / "data" / "score.txt");
  blocksOfOneLetter();
  launch();
  findWindow();
  scoreAPoint();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(waitForExit(10), 0) << output();
  EXPECT_NE(log().find("Could not save the high score 1"), std::string::npos) << output();
}

// Limits too tight for the window library and the graphics driver, which
// crashed (stack, address space) or ended up asking for a display it could
// not connect to (descriptors): the start fails at once, status 0, with a
// log line that says what is short.
struct TightLimit {
  const char* name;
  int resource;
  rlim_t value;
  std::string words;
};

void PrintTo(const TightLimit& c, std::ostream* os) { *os << c.name; }

class ProgramUnderLimit : public Program, public ::testing::WithParamInterface<TightLimit> {};

TEST_P(ProgramUnderLimit, FailsTheStartSayingWhatIsShort) {
  const TightLimit& c = GetParam();
  // The sanitizers' own start-up needs more than these leave.
  if (ko_test::builtWithSanitizers()) GTEST_SKIP() << "not under the sanitizers";
  limits.push_back({c.resource, c.value, c.value});
  launch();
  EXPECT_EQ(waitForExit(20), 0) << output();
  EXPECT_NE(log().find(c.words), std::string::npos) << output();
  EXPECT_NE(log().find("Error starting game manager!"), std::string::npos) << output();
  EXPECT_EQ(score(), "5");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ProgramUnderLimit,
    ::testing::Values(
        TightLimit{"FiveOpenFiles", RLIMIT_NOFILE, 5, "free file descriptors (16 needed)"},
        TightLimit{"StackOf32KB", RLIMIT_STACK, 32768, "a stack limit of 32 KB (1024 KB needed)"},
        TightLimit{"AddressSpaceOf300MB", RLIMIT_AS, 300000000,
                   "an address space limit of 286 MB (1024 MB needed)"}),
    [](const ::testing::TestParamInfo<TightLimit>& case_info) { return case_info.param.name; });

// The same limits as soft ones only, with room under the hard ones: the
// program raises them and plays.
TEST_F(Program, RaisesSoftLimitsThatAreTooLowAndPlays) {
  // The sanitizers start before the program can raise anything.
  if (ko_test::builtWithSanitizers()) GTEST_SKIP() << "not under the sanitizers";
  limits.push_back({RLIMIT_NOFILE, 5, 4096});
  limits.push_back({RLIMIT_STACK, 32768, RLIM_INFINITY});
  launch();
  findWindow();
  key("p");
  key("a e i o u s t");
  ko_test::sleepMs(1500);
  ASSERT_TRUE(running()) << output();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(waitForExit(10), 0) << output();
  EXPECT_EQ(log().find("unable to start"), std::string::npos) << output();
}

// A thread limit of one or two (RLIMIT_NPROC counts the user's threads):
// the software graphics driver waited for ever for workers it could not
// start, deaf to SIGTERM. Root is not held to the limit, so the program
// runs as the unprivileged user "nobody".
TEST_F(Program, WithTooFewThreadsFailsTheStartSayingWhy) {
  // The leak checker needs a thread of its own to look at the ending process.
  if (ko_test::builtWithSanitizers()) GTEST_SKIP() << "not under the sanitizers";
  const passwd* p_nobody = getpwnam("nobody");
  if (geteuid() != 0 || p_nobody == nullptr) {
    GTEST_SKIP() << "needs root and the user nobody to run the program under a thread limit";
  }
  user = p_nobody->pw_uid;
  group = p_nobody->pw_gid;
  // The program reads its files and writes its log and score as nobody.
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const std::string give = "chown -R " + std::to_string(user) + ":" + std::to_string(group) + " '" +
                           (root / "work").string() + "' '" + (root / "data").string() + "'";
  ASSERT_EQ(std::system(give.c_str()), 0);
  for (rlim_t threads : {rlim_t{1}, rlim_t{2}}) {
    SCOPED_TRACE(threads);
    limits = {{RLIMIT_NPROC, threads, threads}};
    launch();
    EXPECT_EQ(waitForExit(20), 0) << output();
    EXPECT_NE(log().find("unable to start: cannot run 2 threads"), std::string::npos) << output();
    EXPECT_NE(log().find("Error starting game manager!"), std::string::npos) << output();
  }
  EXPECT_EQ(score(), "5");
}

}  // namespace
