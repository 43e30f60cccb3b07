/*
 * Wraps a cxxopts parser so that a wrong command line becomes one message and an exit status
 * instead of an exception. Options, positionals and help variants are registered first; Parse then
 * stores its result, which Has, Text and Int read, so those may be called only after the line has
 * parsed. Parse and Int both report wrong input through Fail.
 */
#include "cli/CommandLine.h"

#include <charconv>
#include <ostream>

#ifndef LIFESIM_VERSION
#define LIFESIM_VERSION "unknown"
#endif

namespace cli {

const char* Version() { return LIFESIM_VERSION; }

namespace {

// cxxopts names the option in quotes and without its dashes; the player
// typed it with them.
std::string NamedIn(const std::string& message) {
  // These quotes take several bytes each in UTF-8, so the offsets below use open.size() rather
  // than 1. A message quoting ‘port’ gives --port, one quoting ‘p’ gives -p, and one without such
  // quotes is returned whole.
  const std::string open = "\u2018", close = "\u2019";
  const auto from = message.find(open);
  const auto to = from == std::string::npos ? from : message.find(close, from + open.size());
  if (to == std::string::npos) return "\"" + message + "\"";
  const std::string name = message.substr(from + open.size(), to - from - open.size());
  return (name.size() == 1 ? "-" : "--") + name;
}

}  // namespace

// program_ is declared before options_, so it is already set when options_ is built from it. The
// empty group list in full_ stands for every group.
CommandLine::CommandLine(std::string program, std::string summary, std::string usage, std::string notes)
    : program_(std::move(program)), full_{std::move(usage), {}, std::move(notes)}, options_(program_, std::move(summary)) {
  options_.positional_help("");
  options_.set_width(100);
  options_.add_options()("h,help", "print this help and exit")("version", "print the version and exit");
}

void CommandLine::ShortHelp(Help help) {
  short_ = std::move(help);
  options_.add_options()("help-all", "print every option, the environment and more, and exit");
}

void CommandLine::ModeHelp(const std::string& mode, Help help) { modes_.emplace_back(mode, std::move(help)); }

std::string CommandLine::HelpText(const Help& help) {
  options_.custom_help(help.usage);
  // cxxopts lists every group for none named.
  return options_.help(help.groups) + help.notes;
}

cxxopts::OptionAdder CommandLine::Add(const std::string& group) { return options_.add_options(group); }

void CommandLine::Positional(std::vector<std::string> names) { options_.parse_positional(std::move(names)); }

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  try {
    // If this throws, result_ stays empty. The two specific handlers must come before the general
    // one, their base class, or it would take their errors.
    result_ = options_.parse(argc, argv);
  } catch (const cxxopts::exceptions::no_such_option& e) {
    return Fail("unknown option " + NamedIn(e.what()), err);
  } catch (const cxxopts::exceptions::missing_argument& e) {
    return Fail("option " + NamedIn(e.what()) + " needs a value", err);
  } catch (const cxxopts::exceptions::exception& e) {
    return Fail(e.what(), err);
  }
  if (!result_->unmatched().empty()) return Fail("unexpected argument \"" + result_->unmatched().front() + "\"", err);
  if (Has("help")) {
    const Help* help = short_ ? &*short_ : &full_;
    // When several modes are given, the one registered last wins.
    for (const auto& [mode, modeHelp] : modes_) {
      if (Has(mode)) help = &modeHelp;
    }
    out << HelpText(*help);
    return 0;
  }
  if (short_ && Has("help-all")) {
    out << HelpText(full_);
    return 0;
  }
  if (Has("version")) {
    out << program_ << " " << Version() << "\n";
    return 0;
  }
  // A value given as --opt= is no value at all.
  for (const auto& given : result_->arguments()) {
    // A plain switch passes because cxxopts gives it the value "true".
    if (given.value().empty()) return Fail("option --" + given.key() + " needs a value", err);
  }
  return std::nullopt;
}

std::string CommandLine::Text(const std::string& name, const std::string& fallback) const {
  return Has(name) ? (*result_)[name].as<std::string>() : fallback;
}

std::optional<int> CommandLine::Int(const std::string& name, int low, int high, int fallback, std::ostream& err) const {
  if (!Has(name)) return fallback;
  const std::string text = Text(name);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Checking end rejects trailing text: "12x" stops at the x. Overflow sets ec. The fallback is
  // returned without a range check.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    Fail("option --" + name + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
             ", not \"" + text + "\"",
         err);
    return std::nullopt;
  }
  return value;
}

int CommandLine::Fail(const std::string& why, std::ostream& err) const {
  err << program_ << ": " << why << "\nTry '" << program_ << " --help' for the options.\n";
  return 2;
}

}  // namespace cli
