// The typed bank amount: any text in the amount field, a deposit or a
// withdrawal, from any balances. Money is neither made nor lost, a transfer
// moves exactly the typed amount or nothing, the store agrees with the life
// record, and the field is emptied.
//
// Input: byte 0 chooses the way (bit 0: withdraw) and whether bytes 1-8 set
// the balances (bit 1: cash, then bank, as little-endian 32-bit ints); the
// rest is the typed text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/Content.h"
#include "fuzz/MemoryGame.h"
#include "game/GameManager.h"
#include "tools/source_tree.h"

namespace {

[[noreturn]] void Fault(const std::string& what) {
  // To standard output: the runs close standard error, where the game writes its diagnostics.
  std::printf("bank fault: %s\n", what.c_str());
  std::fflush(stdout);
  std::abort();
}

// What the amount field means: the empty text is 0; otherwise digits only, and it must fit an int.
std::optional<std::int64_t> Meaning(const std::string& text) {
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return std::nullopt;
  }
  return value;
}

// A returning player, with the bank open.
fuzz::MemoryGame& Game() {
  static const core::Content content = core::Content::Load(source_tree::ContentDir());
  static fuzz::MemoryGame* game = [] {
    auto* g = new fuzz::MemoryGame(content, [](platform::PrefStore& store) {
      store.SetString("Name", "Alex");
      store.SetInt("Avatar", 1);
    });
    for (const char* handler : {"GameManager.OnClickJobs", "JobsPanelScript.OnClickBank"}) {
      if (!g->game().Press(handler, "").empty()) Fault(std::string("cannot press ") + handler);
    }
    return g;
  }();
  return *game;
}

std::int32_t Int32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryGame& g = Game();
  core::Data& life = *game::GameManager::instance->dataNew;
  const bool withdraw = size > 0 && (data[0] & 1);
  std::size_t at = size > 0 ? 1 : 0;
  life.cash = 1000;
  life.bankCash = 1000;
  if (size >= 9 && (data[0] & 2)) {
    life.cash = Int32(data + 1);
    life.bankCash = Int32(data + 5);
    at = 9;
  }
  g.store.SetInt("Cash", life.cash);
  g.store.SetInt("BankCash", life.bankCash);
  const std::string text(reinterpret_cast<const char*>(data) + at, size - at);

  const std::int64_t cashBefore = life.cash, bankBefore = life.bankCash;
  const int failedBefore = g.failedEvents();
  g.game().ui().Get("inputFieldText").SetText(text);
  const std::string why = g.game().Press(withdraw ? "JobsPanelScript.OnClickWithdraw" : "JobsPanelScript.OnClickDeposit", "");
  if (!why.empty()) Fault("the transfer button cannot be pressed: " + why);
  if (g.failedEvents() != failedBefore) Fault("the transfer failed with an exception");

  const std::int64_t from = withdraw ? bankBefore : cashBefore;
  const std::int64_t to = withdraw ? cashBefore : bankBefore;
  const std::int64_t fromAfter = withdraw ? life.bankCash : life.cash;
  const std::int64_t toAfter = withdraw ? life.cash : life.bankCash;
  if (fromAfter + toAfter != from + to) Fault("money was made or lost");
  const std::int64_t moved = from - fromAfter;
  const auto amount = Meaning(text);
  if (!amount || *amount > from) {
    if (moved != 0) Fault("a refused transfer moved money");
  } else if (to + *amount <= INT32_MAX) {
    if (moved != *amount) Fault("the transfer did not move the typed amount");
  } else if (moved < 0 || moved > *amount) {
    Fault("a transfer at the limit moved the wrong amount");
  }
  if (g.store.GetInt("Cash", 0) != life.cash || g.store.GetInt("BankCash", 0) != life.bankCash) {
    Fault("the store disagrees with the life record");
  }
  if (!g.game().ui().Get("inputFieldText").text().empty()) Fault("the amount field was not emptied");
  // Let the info message's timed step run, so that steps do not pile up.
  g.Advance(3);
  g.Forget();
  return 0;
}
