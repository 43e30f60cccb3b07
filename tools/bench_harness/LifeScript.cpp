/*
 * Produces a list of commands by playing a life on an in-memory game and writing down each step
 * that worked, then replays that list in two ways for timing. Build reads the live record to
 * decide what to do next, while the replays decide nothing and follow the text. They therefore
 * depend on the game answering the same commands in the same way, starting from a new store.
 */
#include "tools/bench_harness/LifeScript.h"

#include <stdexcept>

#include "app/core/Driver.h"
#include "platform/sqlite/sqlite_store.h"
#include "tools/bench_harness/GameRig.h"
#include "tools/source_tree.h"

namespace benchharness {

namespace {

constexpr int kLow = 50;       // hunger or health below this sends the character shopping
constexpr int kEnough = 130;   // and it buys until this much is back
constexpr int kNoodles = 0;    // the cheapest food
constexpr int kPainkillers = 0;
constexpr int kShoes = 1;      // the transport the second job needs

// Records each command as it is played, so that the list is known to play.
class Recorder {
 public:
  explicit Recorder(GameRig& rig) : rig_(rig) {}
  void Press(const std::string& command) {
    // A message lying over the button is tapped away first, as a player does.
    const auto [handler, arg] = SplitPress(command);
    auto& game = rig_.game();
    // The covering message is tapped through the rig and recorded too, so a replay, which does not
    // look for messages, taps at the same point. When no button is found, the press below is still
    // tried and reports the reason.
    if (const auto* button = game.FindButton(handler, arg);
        button && game.ui().WhyNotClickable(*button).find("covered by infoPanel") != std::string::npos) {
      rig_.Press("GameManager.OnClickInfo");
      commands.push_back("press GameManager.OnClickInfo");
    }
    // The press comes before the recording: it throws when it is refused, so a refused command
    // never gets into the list.
    rig_.Press(command);
    commands.push_back("press " + command);
  }
  void Type(const std::string& element, const std::string& text) {
    rig_.game().ui().Get(element).SetText(text);
    commands.push_back("type " + element + " " + text);
  }
  std::vector<std::string> commands;

 private:
  GameRig& rig_;
};

std::vector<std::string> Build() {
  platform::MemoryPrefStore store;
  GameRig rig(store, GameRig::Start::FirstRun, true);
  Recorder r(rig);
  auto& ui = rig.game().ui();
  core::Data& life = rig.life();

  r.Type("nameText", "Alex");
  r.Press("GameManager.OnClickChooseAvatar 2");
  r.Press("GameManager.OnClickProceed");
  while (ui.Get("tutorialPanel").visible()) r.Press("Tutorial.OnClick");
  r.Press("GameManager.OnClickJobs");
  r.Press("JobsPanelScript.OnClickJobs");

  const int shoesPrice = 10;
  bool shoes = false;
  // Each round starts with the office jobs panel open and does one thing: buys the shoes, restocks
  // or works. The errands therefore close that panel first and open it again at the end, and the
  // age is checked after each of them.
  while (life.player.years < kAgeAtEnd) {
    if (!shoes && life.cash >= shoesPrice) {
      r.Press("JobsPanelScript.OnClickBack officeJobsPanel");
      r.Press("GameManager.OnClickItems");
      r.Press("ItemsPanelScript.OnClickTransport");
      r.Press("ItemsPanelScript.OnClickBuyTransport " + std::to_string(kShoes));
      r.Press("ItemsPanelScript.OnClickBack transportPanel");
      r.Press("GameManager.OnClickJobs");
      r.Press("JobsPanelScript.OnClickJobs");
      // The price above only decides when to try. Whether the purchase worked is read from the
      // life itself, and the second job is chosen only after that.
      shoes = life.transport.at(kShoes) == 1;
      if (!shoes) throw std::runtime_error("the scripted life could not buy shoes");
      continue;
    }
    // Either value being low sends the character to both shops. The gap between 50 and 130 saves
    // trips: with hunger at 49 and health at 90, both are raised to at least 130 before work goes
    // on.
    if (life.hunger < kLow || life.health < kLow) {
      r.Press("JobsPanelScript.OnClickBack officeJobsPanel");
      r.Press("GameManager.OnClickMain");
      r.Press("MainPanelScript.OnClickHunger");
      while (life.hunger < kEnough) r.Press("MainPanelScript.OnClickBuyFood " + std::to_string(kNoodles));
      r.Press("MainPanelScript.OnClickBack hungerPanel");
      r.Press("MainPanelScript.OnClickHealth");
      while (life.health < kEnough) r.Press("MainPanelScript.OnClickBuyMedicine " + std::to_string(kPainkillers));
      r.Press("MainPanelScript.OnClickBack healthPanel");
      r.Press("GameManager.OnClickJobs");
      r.Press("JobsPanelScript.OnClickJobs");
      if (life.hunger < kLow || life.health < kLow) throw std::runtime_error("the scripted life ran out of money");
      continue;
    }
    r.Press(shoes ? "JobsPanelScript.OnClickJob2" : "JobsPanelScript.OnClickJob1");
  }
  return r.commands;
}

}  // namespace

const std::vector<std::string>& TenYearLife() {
  // The life is played on the first call only, and later calls get the same list. If Build throws,
  // nothing is kept and the next call plays it again.
  static const std::vector<std::string> commands = Build();
  return commands;
}

int PlayInProcess(const std::vector<std::string>& commands, const std::string& storePath) {
  // The store is declared before the rig that uses it, so it is destroyed after it.
  platform::SqlitePrefStore store(storePath);
  GameRig rig(store, GameRig::Start::FirstRun, true);
  for (const auto& c : commands) {
    if (c.rfind("press ", 0) == 0) {
      rig.Press(c.substr(6));
    } else if (c.rfind("type ", 0) == 0) {
      // "type nameText Alex" loses its first five characters, and SplitPress parts the rest into
      // the element "nameText" and the text "Alex".
      const auto [element, text] = SplitPress(c.substr(5));
      rig.game().ui().Get(element).SetText(text);
    } else {
      throw std::runtime_error("the scripted life has a command it cannot play: " + c);
    }
  }
  return rig.life().player.years;
}

int PlayThroughDriverHandle(const std::vector<std::string>& commands, const std::string& storePath) {
  app::Driver::Options options;
  options.storePath = storePath;
  options.contentDir = source_tree::ContentDir();
  app::Driver driver(options);
  for (const auto& c : commands) {
    // The reply is compared with its quotation marks, as the driver answers with a quoted string;
    // any other answer stops the replay.
    if (driver.Handle(c) != "\"ok\"") throw std::runtime_error("the driver refused " + c);
  }
  return std::stoi(driver.Handle(kAgeQuery));
}

}  // namespace benchharness
