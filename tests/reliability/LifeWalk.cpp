#include "tests/reliability/LifeWalk.h"

#include <iterator>
#include <vector>

#include "app/core/Driver.h"
#include "game/GameManager.h"

namespace reliability {

namespace {

bool Starts(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

const char* const kNames[] = {"Alex", "Sam", "Kim", "Jo", "Ana Maria", "Zoe"};

// Reads that change nothing: they must answer alike in every run.
const char* const kObservations[] = {
    "get GameManager.dataNew.cash",  "pref Cash",         "text topPanelInfo.cashText", "visible mainPanel",
    "get GameManager.currentPanel",  "buttons",           "clicks",                     "icon lodgingContent 1",
    "get GameManager.dataNew.health", "shown diePanel",   "text ageText",               "pref Days",
};

}  // namespace

LifeWalk::LifeWalk(std::uint32_t seed, Restarts restarts) : rng_(seed), restarts_(restarts) {}

// How often a player would press this button, relative to the others: a
// player goes to work and stays there for a good while, eats and heals now
// and then, and shops, learns and banks on the way.
double LifeWalk::Weight(const std::string& b) const {
  if (Starts(b, "JobsPanelScript.OnClickJob")) {
    // The first two office jobs are open to a new character; the rest mostly refuse.
    return (b == "JobsPanelScript.OnClickJob1" || b == "JobsPanelScript.OnClickJob2") ? 14 : 1;
  }
  if (Starts(b, "JobsPanelScript.OnClickCriminalJob")) return 0.5;
  if (Starts(b, "MainPanelScript.OnClickBuy")) return 1.5;
  if (Starts(b, "ItemsPanelScript.OnClickBuy") || Starts(b, "SkillsPanelScript.OnClickUnlock")) return 1;
  if (b == "JobsPanelScript.OnClickDeposit" || b == "JobsPanelScript.OnClickWithdraw") return 1.5;
  if (b.find(".OnClickBack ") != std::string::npos) return 1;
  if (b == "GameManager.OnClickJobs") return 4;
  if (b == "GameManager.OnClickMain") return 1.5;
  if (b == "GameManager.OnClickEducation" || b == "GameManager.OnClickItems" || b == "GameManager.OnClickSettings") {
    return 1;
  }
  if (b == "JobsPanelScript.OnClickJobs") return 12;
  if (b == "JobsPanelScript.OnClickBank" || b == "MainPanelScript.OnClickHunger" || b == "MainPanelScript.OnClickHealth") {
    return 3;
  }
  if (b == "JobsPanelScript.OnClickCriminalJobs" || Starts(b, "ItemsPanelScript.OnClick") ||
      Starts(b, "SkillsPanelScript.OnClick")) {
    return 2;
  }
  if (Starts(b, "GameManager.PurchaseCoins")) return 1;
  if (b == "SettingsPanelScript.OnClikcStore") return 0.5;
  if (b == "SettingsPanelScript.OnClickCloseStore") return 2;
  if (b == "Tutorial.OnClick") return 20;
  if (b == "GameManager.OnClickProceed") return 4;
  if (Starts(b, "GameManager.OnClickChooseAvatar")) return 2;
  if (b == "GameManager.OnClickGenderChange") return 1;
  if (b == "Log.Clear") return 0.2;
  return 0.3;  // the settings screen's links, promotion and test buttons
}

// The text typed into the bank's amount field: mostly amounts that fit the
// balance, sometimes too much, nothing at all, or text that is no amount.
std::string LifeWalk::Amount(int balance) {
  const double r = Uniform();
  if (r < 0.4) return std::to_string(balance > 0 ? std::uniform_int_distribution<int>(0, balance)(rng_) : 0);
  if (r < 0.55) return "";
  if (r < 0.7) return std::to_string(1 + Below(20));
  if (r < 0.8) return std::to_string(balance < 2000000000 ? balance + 1 + Below(100) : balance);
  static const char* const kNotAmounts[] = {"12a", "-3", " 5", "99999999999", "2147483648", "1e3", "+7", "0x10"};
  return kNotAmounts[Below(8)];
}

// A command that is not a button press: time passing, a frame, a look at
// the game, an advert event, or closing and reopening the game.
std::string LifeWalk::Extra() {
  const double r = Uniform() * 10;
  if (r < 3) {
    static const char* const kWaits[] = {"wait 0.5", "wait 1", "wait 2.1", "wait 3", "wait 5.2", "wait 0.016"};
    return kWaits[Below(6)];
  }
  if (r < 4) return "frame";
  if (r < 7) return kObservations[Below(static_cast<int>(std::size(kObservations)))];
  if (r < 8) return "log";
  if (r < 8.5) return "adcalls";
  if (r < 9) return Uniform() < 0.5 ? "ad interstitial loaded" : "ad interstitial closed";
  if (r < 9.5) return "call GameManager.Age";
  if (restarts_ == Restarts::Sometimes && r < 9.8) return "restart";
  return "opened";
}

std::string LifeWalk::Next(app::Driver& driver) {
  if (!queued_.empty()) {
    std::string next = queued_.front();
    queued_.pop_front();
    return next;
  }
  auto& ui = driver.game().ui();
  const core::Data& life = *game::GameManager::instance->dataNew;

  // On the death panel a player either starts again or watches the video to
  // live on, once any message lying over its buttons is tapped away.
  if (ui.Get("diePanel").visible()) {
    if (ui.Get("infoPanel").visible()) return "press GameManager.OnClickInfo";
    if (Uniform() < 0.5) {
      queued_ = {"wait 3.1"};
      return "press GameManager.RestartLife";
    }
    queued_ = {"press GameManager.WatchVide", "ad video opened", "ad video started", "ad video rewarded 50 coins",
               "ad video closed"};
    return "ad video loaded";
  }

  std::vector<std::string> buttons;
  std::vector<double> weights;
  for (const auto* b : ui.ClickableButtons()) {
    buttons.push_back(b->binding()->Describe());
    weights.push_back(Weight(buttons.back()));
  }
  double total = 0;
  for (double w : weights) total += w;
  // Now and then, and always when nothing can be clicked, something other than a press.
  if (buttons.empty() || Uniform() < 0.12) return Extra();
  // With only the log overlay's button left (a message holds the screen), time must pass.
  if (buttons.size() == 1 && buttons[0] == "Log.Clear" && Uniform() < 0.9) return "wait 1";

  double pick = Uniform() * total;
  std::size_t i = 0;
  while (i + 1 < buttons.size() && pick >= weights[i]) pick -= weights[i++];
  const std::string press = "press " + buttons[i];

  if (buttons[i] == "JobsPanelScript.OnClickDeposit") {
    queued_ = {press};
    return "type inputFieldText " + Amount(life.cash);
  }
  if (buttons[i] == "JobsPanelScript.OnClickWithdraw") {
    queued_ = {press};
    return "type inputFieldText " + Amount(life.bankCash);
  }
  if (buttons[i] == "GameManager.OnClickProceed" && ui.Get("nameText").text().empty() && Uniform() < 0.85) {
    queued_ = {press};
    return std::string("type nameText ") + kNames[Below(static_cast<int>(std::size(kNames)))];
  }
  return press;
}

}  // namespace reliability
