#pragma once
// A whole game on in-memory backends, for unit tests that play it as a
// player would: press buttons by handler name, move the manual clock, read
// the store's write order, count clicks and collect log lines.
//
//   class MyTest : public lifetest::GameTest {};
//   TEST_F(MyTest, Something) { Boot(); CreateCharacter(); MustPress("JobsPanelScript.OnClickJobs"); ... }
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/Game.h"
#include "app/core/Headless.h"
#include "core/Content.h"
#include "game/GameManager.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/prefstore.h"
#include "platform/ads/scripted_ads.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace lifetest {

// The tests' own fixed copy of the content (tests/content), loaded once for
// the whole run, so that tuning the shipped economy never breaks a rule's test.
inline const core::Content& TestContent() {
  static const core::Content content = core::Content::Load(std::string(LIFESIM_SOURCE_DIR) + "/tests/content");
  return content;
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    log.SetEchoToStderr(false);
    log.AddCallback([this](const std::string& message, const std::string&, platform::LogType) {
      logs.push_back(message);
    });
  }

  // Builds the game on the backends (runs every start-up step). Set up the
  // store, or pass other content, before calling it.
  // `controls` chooses whose scene it is: every control, or a player's.
  void Boot(const core::Content& content = TestContent(), app::Controls controls = app::Controls::Developer) {
    game.reset();
    backends = std::make_unique<app::Backends>(
        world.BackendsFor(store, content, platform::AppIdentity{"com.example.lifesim", "lifesim"}, true));
    backends->controls = controls;
    game = std::make_unique<app::Game>(*backends);
  }
  // Closes the game and starts it again on the same store, as a player reopening the app.
  void Reopen() { Boot(backends->content, backends->controls); }

  // Presses the button bound to handler (and argument) as a player would;
  // returns why it could not be pressed, or empty.
  std::string Press(const std::string& handler, const std::string& arg = "") { return game->Press(handler, arg); }
  void MustPress(const std::string& handler, const std::string& arg = "") {
    const std::size_t before = logs.size();
    const std::string error = Press(handler, arg);
    ASSERT_EQ(error, "") << "pressing " << handler << " " << arg;
    ExpectNoFailedEvent(before, handler);
  }
  // Runs a handler by name as one event, whether a button shows it or not.
  void MustCall(const std::string& handler, const std::string& arg = "") {
    const std::size_t before = logs.size();
    const std::string error = game->Call(handler, arg);
    ASSERT_EQ(error, "") << "calling " << handler << " " << arg;
    ExpectNoFailedEvent(before, handler);
  }
  // Presses a button as one event and returns the store keys written during
  // that event, in order (the store's journal is emptied by each commit, so
  // it is read before the event ends).
  std::vector<std::string> PressWrites(const std::string& handler, const std::string& arg = "") {
    return Writes(handler, arg, true);
  }
  // The same for a handler run by name, whether a button shows it or not.
  std::vector<std::string> CallWrites(const std::string& handler, const std::string& arg = "") {
    return Writes(handler, arg, false);
  }
  std::vector<std::string> Writes(const std::string& handler, const std::string& arg, bool asPlayer) {
    std::vector<std::string> keys;
    if (asPlayer) {
      platform::ui::Element* button = game->FindButton(handler, arg);
      if (!button) {
        ADD_FAILURE() << "no button for " << handler << " " << arg;
        return keys;
      }
      if (const std::string why = game->ui().WhyNotClickable(*button); !why.empty()) {
        ADD_FAILURE() << handler << " cannot be pressed: " << why;
        return keys;
      }
    }
    const platform::Handler* h = game->bindings().Find(handler);
    if (!h) {
      ADD_FAILURE() << "no handler " << handler;
      return keys;
    }
    platform::HandlerArg value;
    if (h->kind == platform::ArgKind::Int) value = std::stoi(arg);
    if (h->kind == platform::ArgKind::Element) value = &ui(arg);
    const std::size_t before = logs.size();
    store.ClearJournal();
    game->loop().Run([&] {
      h->run(value);
      // The life story's own keys sit beside the record's; these tests are about the record's.
      for (const auto& [key, written] : store.Journal()) {
        if (key.rfind("Story", 0) != 0) keys.push_back(key);
      }
    });
    ExpectNoFailedEvent(before, handler);
    return keys;
  }

  // Taps the message box away when it shows, as a player does before
  // pressing what lies beneath it.
  void DismissMessage() {
    if (game->ui().Get("infoPanel").visible()) MustPress("GameManager.OnClickInfo");
  }

  platform::ui::Element& ui(const std::string& name) { return game->ui().Get(name); }
  bool Visible(const std::string& name) { return ui(name).visible(); }
  std::string Text(const std::string& name) { return ui(name).text(); }
  // A field of a game object by its path, as the driver reads it.
  nlohmann::json Field(const std::string& path) {
    const auto* get = game->bindings().FindField(path);
    if (!get) {
      ADD_FAILURE() << "no field " << path;
      return nullptr;
    }
    return (*get)();
  }

  game::GameManager& gm() { return *game::GameManager::instance; }
  core::Data& record() { return *gm().dataNew; }

  // Moves the manual clock on; timed steps run at their own times.
  void Advance(double seconds) { game->loop().Advance(clock, seconds); }

  // Ends the game and empties the store: the next Boot is a first run.
  void Wipe() {
    game.reset();
    store = platform::MemoryPrefStore();
  }

  int Clicks() const { return static_cast<int>(std::count(audio.oneShots.begin(), audio.oneShots.end(), "click")); }
  void ClearClicks() { audio.oneShots.clear(); }

  bool Logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }
  int LoggedCount(const std::string& line) const {
    return static_cast<int>(std::count(logs.begin(), logs.end(), line));
  }

  // Fires an advertising SDK event ("video", "loaded") and runs what it handed to the main thread.
  void FireAd(const std::string& format, const std::string& event) {
    const std::string error = ads.Fire(format, event);
    ASSERT_EQ(error, "") << format << " " << event;
    game->loop().RunPosted();
  }

  // Plays character creation to its end on a first run and puts the
  // tutorial away (its paging is not what these tests are about).
  void CreateCharacter(const std::string& name = "Alex", int avatar = 1) {
    if (avatar > 4 && Text("genderText") == "Male") MustPress("GameManager.OnClickGenderChange");
    MustPress("GameManager.OnClickChooseAvatar", std::to_string(avatar));
    ui("nameText").SetText(name);
    MustPress("GameManager.OnClickProceed");
    ui("tutorialPanel").Hide();
  }

  void ExpectNoFailedEvent(std::size_t from, const std::string& handler) {
    for (std::size_t i = from; i < logs.size(); ++i) {
      EXPECT_NE(logs[i].rfind("event failed", 0), 0u) << handler << ": " << logs[i];
    }
  }

  platform::MemoryPrefStore store;
  // The outside world, kept across reopening: the advertising SDK outlives the game.
  app::Headless world;
  platform::ManualClock& clock = world.clock;
  platform::Logger& log = world.log;
  platform::RecordingAudio& audio = world.audio;
  platform::RecordingOpener& opener = world.opener;
  platform::RecordingShareSheet& shareSheet = world.shares;
  platform::ads::ScriptedSdk& ads = world.ads();
  std::vector<std::string> logs;
  std::unique_ptr<app::Backends> backends;
  std::unique_ptr<app::Game> game;
};

}  // namespace lifetest
