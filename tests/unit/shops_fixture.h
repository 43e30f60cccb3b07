#pragma once
// The whole game for the tests of the main screen, the items shop and the
// skills, with the few helpers those tests share: a saved life to start
// from, presses that keep the event's preference writes with their values
// ("Health=150"), and the status icon of a list's row.
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/game_fixture.h"

namespace shops_test {

using platform::ui::Element;

class ShopsTest : public lifetest::GameTest {
 protected:
  // The game reads the content below until it ends, so it ends first.
  ~ShopsTest() override { game.reset(); }

  // A returning player with sound on and portrait 3; the test may change
  // more saved values before Start.
  void SaveLife(const std::vector<std::pair<std::string, int>>& saved = {}) {
    store.SetString("Name", "Alex");
    store.SetInt("Sound", 1);
    store.SetInt("Avatar", 3);
    for (const auto& [key, value] : saved) store.SetInt(key, value);
  }

  void Start() {
    Boot(content);
    Forget();
  }
  // The player closes the app and opens it again on the same store.
  void Restart() {
    Reopen();
    Forget();
  }
  // Ends the game and forgets every saved value: the next Start is a fresh install.
  void NewStore() { Wipe(); }

  // Clears what the test has seen so far: log lines, clicks, writes.
  void Forget() {
    logs.clear();
    ClearClicks();
    writes.clear();
  }

  // Clicks the button bound to handler and argument as a player would;
  // fails the test when no such button can be clicked now.
  void Press(const std::string& handler, const std::string& arg = "") {
    Element* button = game->FindButton(handler, arg);
    ASSERT_NE(button, nullptr) << "no button for " << handler << " " << arg;
    ASSERT_EQ(game->ui().WhyNotClickable(*button), "") << handler << " " << arg;
    Call(handler, arg);
  }

  // Runs a handler as one event whether or not a button shows it (the driver's `call`).
  void Call(const std::string& handler, const std::string& arg = "") {
    const platform::Handler* h = game->bindings().Find(handler);
    ASSERT_NE(h, nullptr) << handler;
    platform::HandlerArg value;
    if (h->kind == platform::ArgKind::Int) value = std::stoi(arg);
    if (h->kind == platform::ArgKind::Element) value = &ui(arg);
    writes.clear();
    const std::size_t before = logs.size();
    // The journal empties when the event commits, so it is read inside the event.
    game->loop().Run([&] {
      store.ClearJournal();
      h->run(value);
      // The life story's own keys sit beside the record's; these tests are about the record's.
      for (const auto& [key, v] : store.Journal()) {
        if (key.rfind("Story", 0) == 0) continue;
        writes.push_back(key + "=" + (std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v))
                                                                        : std::get<std::string>(v)));
      }
    });
    ExpectNoFailedEvent(before, handler);
  }

  Element& El(const std::string& name) { return ui(name); }
  // The picture of a list row's status icon.
  std::string Icon(const std::string& list, std::size_t row) {
    return ui(list).child(row)->child(2)->picture().value_or("");
  }
  core::Data& Life() { return record(); }
  // Whether the event asked for an interstitial (none is ever loaded in these tests).
  bool AskedForAdvert() const { return Logged("Interstitial is not ready yet"); }

  // The content the game is built from: tests may change it before Start.
  core::Content content = lifetest::TestContent();
  std::vector<std::string> writes;  // the last event's preference writes, "Key=value", oldest first
};

}  // namespace shops_test
