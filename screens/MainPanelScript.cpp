#include "screens/MainPanelScript.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "core/Name.h"
#include "core/SafeInt.h"
#include "game/GameManager.h"
#include "platform/words.h"
#include "screens/ItemNumber.h"
#include "game/SoundManager.h"
#include "screens/NextGoal.h"

namespace screens {

namespace {

// The age as the main screen shows it, "18 Years 4 Days", each count in its own form.
std::string AgeText(int years, int days) {
  namespace words = platform::words;
  // TRANSLATORS: the age on the main screen, as in "18 Years 4 Days": %1$s is the years, %2$s the days.
  return words::Format(words::TrC("age in years and days", "%1$s %2$s"),
                       {words::Format(words::TrN("%1$s Year", "%1$s Years", years), {words::Number(years)}),
                        words::Format(words::TrN("%1$s Day", "%1$s Days", days), {words::Number(days)})});
}

constexpr int kLowNeed = 20;
constexpr int kHeartAttack = 0;
constexpr int kStarvation = 1;
constexpr int kNoEducation = -1;

// The shown name of a list's row: the text of its first child. A number that
// names no row (a damaged store) shows nothing rather than a wrong name.
std::string RowName(const Element* list, int index) {
  if (!list || index < 0) return "";
  const Element* row = list->child(At(index));
  const Element* label = row ? row->child(0) : nullptr;
  return label ? label->text() : "";
}

}  // namespace

// Food restores hunger and may cost health; medicine restores health and may
// cost hunger. The need a purchase lowers is the one checked for low and death.
struct MainPanelScript::Shop {
  const char* kind;                         // "food" or "medicine", for the log
  int core::Data::*restored;                // the need the purchase fills
  int core::DataManager::*total;            // its total
  const char* restoredKey;                  // its preference key
  int core::Data::*lowered;                 // the need the purchase may cost
  const char* lowLine;                      // the log line of a low warning
  void (game::GameManager::*lowMessage)();  // the low warning
  int deathReason;
  const std::vector<int> core::DataManager::*prices;
  const std::vector<int> MainPanelScript::*gain;  // added to the restored need
  const std::vector<int> MainPanelScript::*loss;  // taken from the lowered need
  void (MainPanelScript::*reshow)();
  const char* rowPrefix;  // the shop's buttons, by number ("foodRow2")
  const char* fullText;   // what the feedback line says when the need is full
};

MainPanelScript::MainPanelScript(game::Platform& platform, game::GameManager& controller)
    : platform_(platform), gm_(controller) {
  auto& ui = platform.ui;
  hungerPanel = &ui.Get("hungerPanel");
  healthPanel = &ui.Get("healthPanel");
  ageText = &ui.Get("ageText");
  educationText = &ui.Get("educationText");
  transportText = &ui.Get("transportText");
  lodgingText = &ui.Get("lodgingText");
  avatarImage = &ui.Get("avatarImage");
  nextGoalText = &ui.Get("nextGoalText");
  mainPanelInfo = game::FindPanelInfo(ui, "mainPanelInfo");
  hungerPanelInfo = game::FindPanelInfo(ui, "hungerPanelInfo");
  healthPanelInfo = game::FindPanelInfo(ui, "healthPanelInfo");
  mainPanel_ = &ui.Get("mainPanel");
  playerNameText_ = ui.Find("playerNameText");
  rentText_ = ui.Find("rentText");
  rentCaption_ = ui.Find("mainPanel.rentTextCaption");

  for (const auto& food : platform.content.foods) {
    healthLost.push_back(food.healthLost);
    hungerGain.push_back(food.hungerGain);
  }
  for (const auto& medicine : platform.content.medicines) {
    healthGain.push_back(medicine.healthGain);
    hungerLost.push_back(medicine.hungerLost);
  }

  // Whoever shows the main panel, it tells the truth about the character.
  // The portrait is loaded again whenever the character's portrait changed
  // (a new character, a revival), not once a run.
  mainPanel_->OnShown([this] {
    if (!gm_.dataNew) return;
    SummaryRefresh();
    if (avatarShown_ != gm_.dataNew->player.avatar) AvatarLoad();
  });
}

void MainPanelScript::Start() {}

void MainPanelScript::Log(const std::string& line) { platform_.log.Write(line); }

void MainPanelScript::SummaryRefresh() {
  auto& gm = gm_;
  const auto& d = *gm.dataNew;
  game::FullRefresh(mainPanelInfo, *gm_.dataNew, *gm_.data, gm_.slashString);
  ageText->SetText(AgeText(d.player.years, d.player.days));
  educationText->SetText(d.currentEducation == kNoEducation ? platform::words::Tr("none")
                                                            : RowName(gm.educationContent, d.currentEducation));
  transportText->SetText(RowName(gm.transportContent, d.currentTransport));
  lodgingText->SetText(RowName(gm.lodgingContent, d.currentLodging));
  // A name from a save made before names had a limit is kept whole, and shown cut.
  if (playerNameText_) playerNameText_->SetText(core::CutToCharacters(d.player.name));
  // The days left on a rent, while one runs.
  const bool renting = game::GameManager::IsRented(d.currentLodging) && d.daysInRent > 0;
  if (rentText_) {
    rentText_->SetText(renting ? platform::words::Format(platform::words::TrN("%1$s day left", "%1$s days left",
                                                                             d.daysInRent),
                                                         {platform::words::Number(d.daysInRent)})
                               : "");
    rentText_->SetActive(renting);
  }
  if (rentCaption_) rentCaption_->SetActive(renting);
  GoalRefresh();
}

void MainPanelScript::GoalRefresh() {
  nextGoalText->SetText(GoalText(platform_.content, FindNextGoal(platform_.content, *gm_.dataNew)));
}

void MainPanelScript::AvatarLoad() {
  const int avatar = gm_.dataNew->player.avatar;
  const std::string name = "Profile" + std::to_string(avatar);
  // A number with no picture (a damaged store) shows no portrait.
  avatarImage->SetPicture(platform_.pictures.Exists(name) ? std::optional<std::string>(name) : std::nullopt);
  avatarShown_ = avatar;
}

void MainPanelScript::RefreshOpenShop() {
  auto& gm = gm_;
  if (hungerPanel->visible()) game::FullRefresh(hungerPanelInfo, *gm.dataNew, *gm.data, gm.slashString);
  if (healthPanel->visible()) game::FullRefresh(healthPanelInfo, *gm.dataNew, *gm.data, gm.slashString);
  if (mainPanel_->visible()) SummaryRefresh();
}

void MainPanelScript::OnClickHunger() {
  shopOpenedOver_ = nullptr;
  game::FullRefresh(hungerPanelInfo, *gm_.dataNew, *gm_.data, gm_.slashString);
  gm_.OpenSubPanel(*mainPanel_, *hungerPanel);
  game::Click();
}

void MainPanelScript::OnClickHealth() {
  shopOpenedOver_ = nullptr;
  game::FullRefresh(healthPanelInfo, *gm_.dataNew, *gm_.data, gm_.slashString);
  gm_.OpenSubPanel(*mainPanel_, *healthPanel);
  game::Click();
}

void MainPanelScript::OnClickBuyFood(int num) {
  static const Shop food{"food",
                         &core::Data::hunger,
                         &core::DataManager::totalHunger,
                         "Hunger",
                         &core::Data::health,
                         "health low",
                         &game::GameManager::HealthLow,
                         kHeartAttack,
                         &core::DataManager::foodPrices,
                         &MainPanelScript::hungerGain,
                         &MainPanelScript::healthLost,
                         &MainPanelScript::OnClickHunger,
                         "foodRow",
                         N_("You are not hungry: hunger is already full")};
  Buy(food, num);
}

void MainPanelScript::OnClickBuyMedicine(int num) {
  static const Shop medicine{"medicine",
                             &core::Data::health,
                             &core::DataManager::totalHealth,
                             "Health",
                             &core::Data::hunger,
                             "hunger low",
                             &game::GameManager::HungerLow,
                             kStarvation,
                             &core::DataManager::medicinePrices,
                             &MainPanelScript::healthGain,
                             &MainPanelScript::hungerLost,
                             &MainPanelScript::OnClickHealth,
                             "medicineRow",
                             N_("You need no medicine: health is already full")};
  Buy(medicine, num);
}

void MainPanelScript::Buy(const Shop& shop, int num) {
  auto& gm = gm_;
  auto& d = *gm.dataNew;
  auto& store = platform_.store;
  const auto& prices = gm.data->*shop.prices;
  const auto& gain = this->*shop.gain;
  const auto& loss = this->*shop.loss;
  if (!IndexesAll(num, prices, gain, loss)) {
    Log("there is no " + std::string(shop.kind) + " number " + std::to_string(num));
    return;
  }
  const std::size_t i = At(num);
  const int total = gm.data->*shop.total;

  // A full need is refused without spending: the feedback line says why
  // nothing happened, where the press was.
  if (d.*shop.restored >= total) {
    Log("already full");
    gm.feedback->Show(platform::words::TrText(shop.fullText), platform_.ui.Find(shop.rowPrefix + std::to_string(num)));
    return;
  }
  if (d.cash < prices[i]) {
    Log("not enough cash");
    gm.NotEnoughCash();
  } else {
    const game::Snapshot before = game::Snapshot::Of(d);
    d.cash = core::SatSub(d.cash, prices[i]);
    d.*shop.restored = core::SatAdd(d.*shop.restored, gain[i]);
    d.*shop.lowered = core::SatSub(d.*shop.lowered, loss[i]);
    store.SetInt("Health", d.health);
    store.SetInt("Hunger", d.hunger);
    store.SetInt("Cash", d.cash);
    if (d.*shop.restored > total) {
      d.*shop.restored = total;
      store.SetInt(shop.restoredKey, total);
    }
    // Only the need this purchase lowers can have become dangerous, and it
    // kills only when the purchase took some of it: medicine that costs no
    // hunger never starves a character whose hunger an earlier press left empty.
    if (d.*shop.lowered <= kLowNeed) {
      if (d.*shop.lowered <= 0 && loss[i] > 0) {
        Log("you die");
        gm.Die(shop.deathReason);
      } else {
        Log(shop.lowLine);
        (gm.*shop.lowMessage)();
      }
    }
    // The shop is shown again with what the purchase left (a reset life after a death).
    // A shop opened over a job list still goes back to it.
    Element* over = shopOpenedOver_;
    (this->*shop.reshow)();
    shopOpenedOver_ = over;
    game::Click();
    // A purchase that ended the life says so on the death panel instead.
    if (!gm.diePanel->shown()) {
      gm.feedback->Show(game::DescribeChange(before, game::Snapshot::Of(d)),
                        platform_.ui.Find(shop.rowPrefix + std::to_string(num)));
    }
    return;
  }
  game::Click();
}

void MainPanelScript::OpenShopOver(Element& list, Element& shop, game::PanelInfo& info) {
  game::FullRefresh(info, *gm_.dataNew, *gm_.data, gm_.slashString);
  shop.Show();
  list.Hide();
  shopOpenedOver_ = &list;
  game::Click();
}

void MainPanelScript::OnClickEatFrom(Element& obj) { OpenShopOver(obj, *hungerPanel, hungerPanelInfo); }

void MainPanelScript::OnClickHealFrom(Element& obj) { OpenShopOver(obj, *healthPanel, healthPanelInfo); }

void MainPanelScript::OnClickBack(Element& obj) {
  if (Element* list = std::exchange(shopOpenedOver_, nullptr)) {
    // Back to the job list the shop was opened over; the bars stay hidden
    // there, as on every sub-panel.
    obj.Hide();
    list->Show();
  } else {
    gm_.BackFromSubPanel(obj, *mainPanel_);
  }
  game::Click();
}

void MainPanelScript::Bind(platform::Bindings& b) {
  const std::string c = "MainPanelScript.";
  b.Add(c + "OnClickHunger", [this] { OnClickHunger(); });
  b.Add(c + "OnClickHealth", [this] { OnClickHealth(); });
  b.AddInt(c + "OnClickBuyFood", [this](int num) { OnClickBuyFood(num); });
  b.AddInt(c + "OnClickBuyMedicine", [this](int num) { OnClickBuyMedicine(num); });
  b.AddElement(c + "OnClickEatFrom", [this](Element& obj) { OnClickEatFrom(obj); });
  b.AddElement(c + "OnClickHealFrom", [this](Element& obj) { OnClickHealFrom(obj); });
  b.AddElement(c + "OnClickBack", [this](Element& obj) { OnClickBack(obj); });

  b.Field(c + "hungerPanel", [this] { return platform::NameOf(hungerPanel); });
  b.Field(c + "healthPanel", [this] { return platform::NameOf(healthPanel); });
  b.Field(c + "ageText", [this] { return platform::NameOf(ageText); });
  b.Field(c + "educationText", [this] { return platform::NameOf(educationText); });
  b.Field(c + "transportText", [this] { return platform::NameOf(transportText); });
  b.Field(c + "lodgingText", [this] { return platform::NameOf(lodgingText); });
  b.Field(c + "avatarImage", [this] { return platform::NameOf(avatarImage); });
  b.Field(c + "nextGoalText", [this] { return platform::NameOf(nextGoalText); });
  b.Field(c + "mainPanelInfo", [this] { return game::Names(mainPanelInfo); });
  b.Field(c + "hungerPanelInfo", [this] { return game::Names(hungerPanelInfo); });
  b.Field(c + "healthPanelInfo", [this] { return game::Names(healthPanelInfo); });
  b.Field(c + "healthGain", [this] { return healthGain; });
  b.Field(c + "healthLost", [this] { return healthLost; });
  b.Field(c + "hungerGain", [this] { return hungerGain; });
  b.Field(c + "hungerLost", [this] { return hungerLost; });
  b.Field(c + "mainPanel", [this] { return platform::NameOf(mainPanel_); });
  b.Field(c + "avatarLoaded", [this] { return avatarShown_.has_value(); });
}

}  // namespace screens
