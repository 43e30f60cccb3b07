// The driver's command reader: any lines, answered one by one by
// app::Driver::Handle, on a new game for every input: the shipped content,
// loaded once, and a store in memory (the store's files have a target of
// their own). Blank lines and comments get no answer; every other line gets
// one line of valid JSON, and nothing a command says reaches undefined
// behaviour. Fuzzing keeps inputs to a kilobyte (fuzz/run.sh): every command
// is short, and a long input mostly repeats what a short one reaches.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/Driver.h"
#include "tools/source_tree.h"

namespace {

[[noreturn]] void Fault(const std::string& what) {
  // To standard output: the runs close standard error, where the game writes its diagnostics.
  std::printf("driver fault: %s\n", what.c_str());
  std::fflush(stdout);
  std::abort();
}

const core::Content& Shipped() {
  static const core::Content content = core::Content::Load(source_tree::ContentDir());
  return content;
}

bool Quiet(const std::string& line) {
  std::string t = line;
  if (!t.empty() && t.back() == '\r') t.pop_back();
  const auto first = t.find_first_not_of(" \t\r");
  return first == std::string::npos || t[first] == '#';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  app::Driver::Options options;
  options.content = &Shipped();
  options.storeInMemory = true;
  app::Driver driver(std::move(options));
  std::size_t start = 0;
  while (start <= input.size()) {
    auto end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    start = end + 1;
    const std::string answer = driver.Handle(line);
    if (answer.empty()) {
      if (!Quiet(line)) Fault("no answer to \"" + line + "\"");
      continue;
    }
    if (Quiet(line)) Fault("an answer to a blank line or a comment");
    if (answer.find('\n') != std::string::npos) Fault("an answer of more than one line: " + answer);
    if (!nlohmann::json::accept(answer)) Fault("an answer that is not JSON: " + answer);
  }
  return 0;
}
