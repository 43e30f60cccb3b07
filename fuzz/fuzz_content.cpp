// The content files: any text in place of one of the five files the game
// reads at start-up. Loading either succeeds or says what is wrong in a
// ContentError that names the file; content that loads starts a game, and
// a player's first presses on it run without failing.
//
// Input: byte 0 chooses the file (catalogue, record, settings, tutorial,
// jobs); the rest is its text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Content.h"
#include "core/ContentFile.h"
#include "fuzz/MemoryGame.h"
#include "fuzz/ScratchDir.h"
#include "tools/source_tree.h"

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"catalogue.json", "record.json", "settings.json", "tutorial.json", "jobs.json"};

[[noreturn]] void Fault(const std::string& what) {
  // To standard output: the runs close standard error, where the game writes its diagnostics.
  std::printf("content fault: %s\n", what.c_str());
  std::fflush(stdout);
  std::abort();
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) Fault("cannot write " + path.string());
}

// A copy of the shipped content in a folder of this run; each input replaces one file of it.
struct Folder {
  fuzz::ScratchDir scratch{"fuzz-content"};
  fs::path dir = scratch.path();
  std::vector<std::string> shipped;
  Folder() {
    for (const char* file : kFiles) {
      shipped.push_back(Read(fs::path(source_tree::ContentDir()) / file));
      Write(dir / file, shipped.back());
    }
  }
};

// A player's first minutes on the loaded content: clicks on whatever can be
// clicked, chosen by a fixed sequence so that an input always plays alike.
void Play(const core::Content& content) {
  fuzz::MemoryGame g(content);
  g.game().ui().Get("nameText").SetText("Alex");
  std::mt19937 pick(1);
  for (int step = 0; step < 60; ++step) {
    const auto buttons = g.game().ui().ClickableButtons();
    if (buttons.empty()) {
      g.Advance(3.5);
      continue;
    }
    const auto* button = buttons[pick() % buttons.size()];
    const auto& binding = *button->binding();
    const std::string why = g.game().Press(binding.handler, binding.arg.value_or(""));
    if (!why.empty()) Fault("a clickable button cannot be pressed: " + why);
    if (step % 10 == 9) g.Advance(2.5);
  }
  if (g.failedEvents() != 0) Fault("an event failed on content that loaded");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  if (size == 0) return 0;
  const std::size_t file = data[0] % std::size(kFiles);
  Write(folder.dir / kFiles[file], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    const core::Content content = core::Content::Load(folder.dir.string());
    try {
      Play(content);
    } catch (const std::exception& e) {
      Fault(std::string("content that loaded cannot start the game: ") + e.what());
    }
  } catch (const core::ContentError& e) {
    // A check across files may name the other file of the two.
    bool named = false;
    for (const char* name : kFiles) named = named || std::string(e.what()).find(name) != std::string::npos;
    if (!named) Fault(std::string("the error does not name a file: ") + e.what());
  } catch (const std::exception& e) {
    Fault(std::string("loading failed with an error that is not a content error: ") + e.what());
  }
  Write(folder.dir / kFiles[file], folder.shipped[file]);
  return 0;
}
