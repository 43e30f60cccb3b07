#pragma once
// The command line every program of the project shares: --help (or -h)
// prints the usage on standard output and exits 0, --version prints the version, an
// option is given as --opt=value or --opt value, and an unknown option, a
// missing value or an unusable one is named on standard error with exit
// status 2. Nothing is done, and no file written, before the line is read.
#include <cxxopts.hpp>
#include <iosfwd>
#include <optional>
#include <string>

namespace cli {

// The project's version, as project(VERSION) in CMakeLists.txt gives it.
const char* Version();

class CommandLine {
 public:
  // usage is the part after the program's name on the usage line, such as
  // "[OPTION...] OUTPUT_DIR"; notes follow the list of options in --help.
  CommandLine(std::string program, std::string summary, std::string usage, std::string notes = "");

  // Where the program adds its own options, as cxxopts has them. Give every
  // value as a text (cxxopts::value<std::string>()) and read numbers with
  // Int(), so that an unusable number is named like any other wrong option.
  cxxopts::OptionAdder Add(const std::string& group = "");
  // Names the options that take the words left after the options, in order.
  void Positional(std::vector<std::string> names);

  // A help of its own: the usage line, the groups of options it lists (""
  // is Add()'s default group) and the notes after them.
  struct Help {
    std::string usage;
    std::vector<std::string> groups;
    std::string notes;
  };
  // --help prints this in place of every option, and --help-all (added
  // here) prints every option with the notes given to the constructor.
  void ShortHelp(Help help);
  // --help given with the option `mode` prints this instead.
  void ModeHelp(const std::string& mode, Help help);

  // Reads argv. Returns the exit status to end with now (after --help,
  // --version or a wrong command line), or nothing to go on.
  std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

  bool Has(const std::string& name) const { return result_->count(name) > 0; }
  std::string Text(const std::string& name, const std::string& fallback = "") const;
  // Reads a whole number from low to high; on anything else it says so,
  // naming the option, and returns nothing.
  std::optional<int> Int(const std::string& name, int low, int high, int fallback, std::ostream& err) const;

  // Says why the command line cannot be used and returns exit status 2.
  int Fail(const std::string& why, std::ostream& err) const;

 private:
  std::string HelpText(const Help& help);

  std::string program_;
  Help full_;
  std::optional<Help> short_;
  std::vector<std::pair<std::string, Help>> modes_;
  cxxopts::Options options_;
  std::optional<cxxopts::ParseResult> result_;
};

}  // namespace cli
