// The game's command line: every option, with its value in both spellings,
// the values it refuses, and what wins when options meet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// The directory the player started the game from. A relative --texts value is joined onto it, so
// "mine.txt" must come back as "/home/player/texts/mine.txt", while an absolute path such as
// "/tmp/a b.txt" is kept as given, space and all.
const std::string START = "/home/player/texts";

// One command line and what reading it must give. The fields after action hold what a line with no
// options chooses, so a case lists values only up to the last field it changes, in declaration
// order, and aggregate initialisation fills in the rest.
struct LineCase {
  const char* name;
  std::vector<std::string> args;
  CommandLine::Action action;
  // For USAGE_ERROR, a part of the error; else what the line chose.
  const char* error = "";
  bool fullscreen = false;
  PlayMode mode = PlayMode::LETTERS;
  Pace pace = Pace::NORMAL;
  const char* texts_file = "";
  // REMEMBERED leaves the sound to the choice stored from earlier play; --mute turns it to OFF and
  // --sound to ON.
  SoundOption sound = SoundOption::REMEMBERED;
  // Plain --stats, or --stats=csv, keeps CSV; only --stats=summary changes it.
  StatsFormat stats = StatsFormat::CSV;
};

// Lets gtest name a failing case by its name field instead of printing the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineCases, ReadsWhatTheOptionsSay) {
  const LineCase& c = GetParam();
  const CommandLine line = readCommandLine(c.args, START);
  // ASSERT, so that a line read as the wrong action stops here instead of comparing fields that
  // action never fills; the reader's own error text is printed to show why.
  ASSERT_EQ(line.action, c.action) << line.error;
  if (c.action == CommandLine::USAGE_ERROR) {
    // Only a part of the message is looked for, so "invalid pace 'slow'" matches whatever list of
    // allowed values follows it.
    EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    return;
  }
  EXPECT_EQ(line.fullscreen, c.fullscreen);
  EXPECT_EQ(line.choices.mode, c.mode);
  EXPECT_EQ(line.choices.pace, c.pace);
  EXPECT_EQ(line.choices.texts_file, c.texts_file);
  // The sound options reach only line.sound, so choices.muted stays false on every line, even with
  // --mute; the remembered choice decides it.
  EXPECT_FALSE(line.choices.muted) << "the sound is left to the remembered choice";
  EXPECT_EQ(line.sound, c.sound);
  EXPECT_EQ(line.stats, c.stats);
}

using A = CommandLine::Action;

// Beyond each option on its own, the table pins down precedence: --help wins over anything before
// or after it, even an unknown option, --stats wins over playing, and the last of a repeated
// option wins. --stats takes its value only after '=', so in "--stats summary" the word is read as
// an option of its own and refused.
const LineCase LINE_CASES[] = {
    {"Nothing", {}, A::PLAY},
    {"Fullscreen", {"--fullscreen"}, A::PLAY, "", true},
    {"Help", {"--help"}, A::HELP},
    {"ShortHelp", {"-h"}, A::HELP},
    {"Version", {"--version"}, A::VERSION},
    {"HelpWinsOverABadOptionAfterIt", {"--help", "--bogus"}, A::HELP},
    {"ModeWords", {"--mode", "words"}, A::PLAY, "", false, PlayMode::WORDS},
    {"ModeLettersWithEquals", {"--mode=letters"}, A::PLAY},
    {"PaceGentle", {"--pace", "gentle"}, A::PLAY, "", false, PlayMode::LETTERS, Pace::GENTLE},
    {"PaceFast", {"--pace=fast"}, A::PLAY, "", false, PlayMode::LETTERS, Pace::FAST},
    {"PaceNormal", {"--pace", "normal"}, A::PLAY},
    {"TextsRelativeToWhereThePlayerStarted",
     {"--texts", "mine.txt"},
     A::PLAY,
     "",
     false,
     PlayMode::LETTERS,
     Pace::NORMAL,
     "/home/player/texts/mine.txt"},
    {"TextsAbsolute",
     {"--texts=/tmp/a b.txt"},
     A::PLAY,
     "",
     false,
     PlayMode::LETTERS,
     Pace::NORMAL,
     "/tmp/a b.txt"},
    {"Mute", {"--mute"}, A::PLAY, "", false, PlayMode::LETTERS, Pace::NORMAL, "", SoundOption::OFF},
    {"Sound",
     {"--sound"},
     A::PLAY,
     "",
     false,
     PlayMode::LETTERS,
     Pace::NORMAL,
     "",
     SoundOption::ON},
    {"TheLastOfAPairWins",
     {"--mute", "--sound", "--pace", "fast", "--pace", "gentle"},
     A::PLAY,
     "",
     false,
     PlayMode::LETTERS,
     Pace::GENTLE,
     "",
     SoundOption::ON},
    {"All",
     {"--mode", "words", "--texts", "/t.txt", "--pace", "gentle", "--mute", "--fullscreen"},
     A::PLAY,
     "",
     true,
     PlayMode::WORDS,
     Pace::GENTLE,
     "/t.txt",
     SoundOption::OFF},
    {"Stats", {"--stats"}, A::STATS},
    {"StatsCsv", {"--stats=csv"}, A::STATS},
    {"StatsSummary",
     {"--stats=summary"},
     A::STATS,
     "",
     false,
     PlayMode::LETTERS,
     Pace::NORMAL,
     "",
     SoundOption::REMEMBERED,
     StatsFormat::SUMMARY},
    {"StatsWinsOverPlaying",
     {"--fullscreen", "--stats", "--mute"},
     A::STATS,
     "",
     true,
     PlayMode::LETTERS,
     Pace::NORMAL,
     "",
     SoundOption::OFF},
    {"TheLastStatsFormatWins", {"--stats=summary", "--stats"}, A::STATS},
    {"HelpWinsOverStats", {"--stats", "--help"}, A::HELP},
    {"StatsValueIsNeverTheNextArgument",
     {"--stats", "summary"},
     A::USAGE_ERROR,
     "unknown option 'summary'"},
    {"BadStatsFormat",
     {"--stats=json"},
     A::USAGE_ERROR,
     "invalid stats format 'json': csv or summary"},
    {"EmptyStatsFormat", {"--stats="}, A::USAGE_ERROR, "invalid stats format ''"},
    {"BadOptionAfterStats", {"--stats", "--pace=slow"}, A::USAGE_ERROR, "invalid pace 'slow'"},
    {"UnknownOption", {"--bogus"}, A::USAGE_ERROR, "unknown option '--bogus'"},
    {"SingleDash", {"-help"}, A::USAGE_ERROR, "unknown option '-help'"},
    {"NoDashes", {"words"}, A::USAGE_ERROR, "unknown option 'words'"},
    {"UnknownWithAValue", {"--bogus=1"}, A::USAGE_ERROR, "unknown option '--bogus=1'"},
    {"FlagWithAValue", {"--mute=yes"}, A::USAGE_ERROR, "unknown option '--mute=yes'"},
    {"BadMode",
     {"--mode", "sentences"},
     A::USAGE_ERROR,
     "invalid mode 'sentences': letters or words"},
    {"ModeInCapitals", {"--mode=WORDS"}, A::USAGE_ERROR, "invalid mode 'WORDS'"},
    {"BadPace", {"--pace", "slow"}, A::USAGE_ERROR, "invalid pace 'slow': gentle, normal or fast"},
    {"EmptyPace", {"--pace="}, A::USAGE_ERROR, "invalid pace ''"},
    {"ModeWithoutValue", {"--mode"}, A::USAGE_ERROR, "option '--mode' needs a value"},
    {"TextsWithoutValue", {"--fullscreen", "--texts"}, A::USAGE_ERROR, "'--texts' needs a value"},
    {"TextsEmpty", {"--texts="}, A::USAGE_ERROR, "'--texts' needs a file name"},
    {"BadValueAfterGoodOptions",
     {"--mode", "words", "--pace", "turbo"},
     A::USAGE_ERROR,
     "invalid pace 'turbo'"},
};

// Each case becomes its own test, named by the lambda after the case's name field, so names must
// be unique and use only letters, digits and underscores, as gtest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Options, CommandLineCases, ::testing::ValuesIn(LINE_CASES),
                         [](const ::testing::TestParamInfo<LineCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// The help names every option and every key, each key on a line of its own.
TEST(CommandLineHelp, NamesEveryOptionAndKey) {
  const std::string help = usageText();
  // Every option with its placeholder, and every value the options accept, must appear somewhere
  // in the help.
  for (const char* option : {"--fullscreen", "--mode MODE", "letters", "words", "--pace PACE",
                             "gentle", "normal", "fast", "--texts FILE", "--mute", "--sound",
                             "--stats[=FORMAT]", "csv", "summary", "-h, --help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // Each key is searched for as a line break, two spaces, the key and a space. That holds each to
  // the start of its own line and keeps "F1" from matching inside "F10".
  for (const char* key : {"\n  P ", "\n  Q ", "\n  M ", "\n  S ", "\n  T ", "\n  K ", "\n  Enter ",
                          "\n  R ", "\n  F9 ", "\n  F10 ", "\n  F11 "}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
}

}  // namespace
