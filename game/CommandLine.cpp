/*
 * Turns the argument list into a CommandLine in one pass. Plain flags set fields directly; options
 * that take a value get it from "=value" or from the next argument, and look it up in a small
 * table that maps names to enum values. The same tables build the list of choices shown in error
 * messages. The first problem returns at once as a usage error with one message, and help or
 * version return as soon as they are seen, dropping whatever was read before. The stats flag is
 * only noted during the loop and becomes the action at the end, so the options after it are still
 * checked.
 */
#include "CommandLine.h"

namespace {

// Handed out whole by usageText().
const char USAGE[] =
    "Usage: korvane [OPTION]...\n"
    "Type the words on the falling blocks before they reach your ship.\n"
    "\n"
    "  --fullscreen        start in fullscreen (F11 switches while playing)\n"
    "  --mode MODE         letters (the default): type a block's letters in any order;\n"
    "                      words: type its characters in order\n"
    "  --pace PACE         how fast blocks come at first: gentle, normal (the default)\n"
    "                      or fast\n"
    "  --texts FILE        play your own texts: UTF-8 text, one block text per line\n"
    "  --mute              start with music and sounds off\n"
    "  --sound             start with music and sounds on\n"
    "                      (without either, as F9 left them last time)\n"
    "  --stats[=FORMAT]    print the history of your games and exit, without a window:\n"
    "                      csv (the default): a header line, then one line per game\n"
    "                      (older games, folded by month, first: one line per month\n"
    "                      and mode); summary: a table of your speed and accuracy by\n"
    "                      month, and your last ten games against the ten before\n"
    "  -h, --help          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Keys:\n"
    "  P             play, on the title screen\n"
    "  Q             quit, on the title screen\n"
    "  M             switch the mode, on the title screen\n"
    "  S             switch the pace, on the title screen\n"
    "  T             switch the texts, on the title screen: the built-in ones, or\n"
    "                a file of yours in the texts folder of the game's data\n"
    "  H             your progress, on the title screen: charts of your speed and\n"
    "                accuracy, the keys you miss most; H or Esc goes back\n"
    "  K             practice your weak keys, on the title screen: the lines of the\n"
    "                texts that hold the keys you missed most lately, in order\n"
    "  Enter         play again at once after game over\n"
    "  R             back to the title screen after game over\n"
    "  F9            music and sounds off and on (kept for the next start)\n"
    "  F10           pause and resume\n"
    "  F11           fullscreen and back (not while paused)\n"
    "Letters, Space and ' type away the letters of the lowest block (marked >).\n";

// One word an option accepts, with its enum value as an int, so that one lookup serves every enum;
// -1 stays free to mean "no such word".
struct Named {
  const char* name;
  int value;
};

// The order of each table is the order choicesOf() lists the choices in.
const Named MODES[] = {{"letters", static_cast<int>(PlayMode::LETTERS)},
                       {"words", static_cast<int>(PlayMode::WORDS)}};
const Named STATS_FORMATS[] = {{"csv", static_cast<int>(StatsFormat::CSV)},
                               {"summary", static_cast<int>(StatsFormat::SUMMARY)}};
const Named PACES[] = {{"gentle", static_cast<int>(Pace::GENTLE)},
                       {"normal", static_cast<int>(Pace::NORMAL)},
                       {"fast", static_cast<int>(Pace::FAST)}};

// The value named word among names, or -1.
template <std::size_t N>
int valueNamed(const Named (&names)[N], const std::string& word) {
  for (const Named& named : names) {
    if (word == named.name) return named.value;
  }
  return -1;
}

// Joins the names with commas and puts "or" before the last: PACES gives "gentle, normal or fast",
// and MODES, with two names, gives "letters or words".
template <std::size_t N>
std::string choicesOf(const Named (&names)[N]) {
  std::string list;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) list += i + 1 == N ? " or " : ", ";
    list += names[i].name;
  }
  return list;
}

// Every other field keeps its default, so help, version and errors ignore the options read before
// them.
CommandLine only(CommandLine::Action action, const std::string& error = std::string()) {
  CommandLine line;
  line.action = action;
  line.error = error;
  return line;
}

CommandLine usageError(const std::string& error) { return only(CommandLine::USAGE_ERROR, error); }

// A path is returned unchanged when it is empty or absolute, or when start_dir is empty. Otherwise
// exactly one slash joins them: "t.txt" with "/data" or "/data/" gives "/data/t.txt".
std::string fromStartDir(const std::string& path, const std::string& start_dir) {
  if (path.empty() || path[0] == '/' || start_dir.empty()) return path;
  return start_dir + (start_dir.back() == '/' ? "" : "/") + path;
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& args, const std::string& start_dir) {
  CommandLine line;
  bool stats = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    if (option == "--help" || option == "-h") return only(CommandLine::HELP);
    if (option == "--version") return only(CommandLine::VERSION);
    if (option == "--fullscreen") {
      line.fullscreen = true;
      continue;
    }
    if (option == "--mute" || option == "--sound") {
      line.sound = option == "--mute" ? SoundOption::OFF : SoundOption::ON;
      continue;
    }
    // The options with a value take it as the next argument or after "=".
    std::string value;
    bool has_value = false;
    const std::size_t equals = option.find('=');
    // Only an argument that starts with "--" is split, and only at its first '='. "--pace=fast"
    // gives "--pace" and "fast", and "--texts=a=b" keeps "a=b" as its value. "-h=x" is not split
    // and falls through to unknown option.
    if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.erase(equals);
      has_value = true;
    }
    // Its value is optional, so it is never the next argument.
    if (option == "--stats") {
      // 0 is StatsFormat::CSV, the first enumerator, used for a bare --stats.
      const int format = has_value ? valueNamed(STATS_FORMATS, value) : 0;
      if (format == -1) {
        return usageError("invalid stats format '" + value + "': " + choicesOf(STATS_FORMATS));
      }
      stats = true;
      line.stats = static_cast<StatsFormat>(format);
      continue;
    }
    if (option != "--mode" && option != "--pace" && option != "--texts") {
      // This also catches a flag given a value, such as "--fullscreen=yes", and the message quotes
      // the argument as it was typed.
      return usageError("unknown option '" + args[i] + "'");
    }
    if (!has_value) {
      if (i + 1 == args.size()) return usageError("option '" + option + "' needs a value");
      // The value is consumed by advancing i, so it is never read as an option. "--mode
      // --fullscreen" therefore fails as an invalid mode.
      value = args[++i];
    }
    if (option == "--mode") {
      const int mode = valueNamed(MODES, value);
      if (mode == -1) {
        return usageError("invalid mode '" + value + "': " + choicesOf(MODES));
      }
      line.choices.mode = static_cast<PlayMode>(mode);
    } else if (option == "--pace") {
      const int pace = valueNamed(PACES, value);
      if (pace == -1) {
        return usageError("invalid pace '" + value + "': " + choicesOf(PACES));
      }
      line.choices.pace = static_cast<Pace>(pace);
    } else {
      // Reached by "--texts=" or by an empty next argument.
      if (value.empty()) return usageError("option '--texts' needs a file name");
      line.choices.texts_file = fromStartDir(value, start_dir);
    }
  }
  if (stats) line.action = CommandLine::STATS;
  return line;
}

const char* usageText() { return USAGE; }
