// Character creation, ageing and death, coin packs and the video reward.
#include <map>

#include "core/Name.h"
#include "core/Placeholders.h"
#include "core/SafeInt.h"
#include "game/GameManager.h"

namespace game {

using platform::words::Format;
using platform::words::Number;
using platform::words::Tr;
using platform::words::TrN;
using platform::words::TrText;

namespace {
constexpr int kDaysPerYear = 365;
constexpr int kRentedLodging1 = 1;
constexpr int kRentedLodging2 = 2;
constexpr double kCoinConfirmation = 5.0;
constexpr int kRewardPoints = 50;
// How long the death panel's word on the video stays in the note's place.
constexpr double kDieNoticeTime = 4.0;
}  // namespace

void GameManager::OnClickGenderChange() {
  // The label shows the gender in the player's language; the record keeps it in English.
  if (genderText->text() == Tr("Male")) {
    genderText->SetText(Tr("Female"));
    maleProfiles->Hide();
    femaleProfiles->Show();
  } else {
    genderText->SetText(Tr("Male"));
    femaleProfiles->Hide();
    maleProfiles->Show();
  }
  avatarImageInfo->SetPicture(std::nullopt);
  ClickSound();
}

void GameManager::OnClickChooseAvatar(int num) {
  const std::string name = "Profile" + std::to_string(num);
  avatarImageInfo->SetPicture(platform_.pictures.Exists(name) ? std::optional<std::string>(name) : std::nullopt);
  dataNew->player.avatar = num;
  platform_.store.SetInt("Avatar", num);
  ClickSound();
}

void GameManager::OnClickProceed() {
  // A name of blanks alone is no name: it would show as nothing everywhere.
  const bool named = nameText->text().find_first_not_of(" \t\n\r\f\v") != std::string::npos;
  const bool complete = named && avatarImageInfo->picture().has_value();
  if (complete) {
    dataNew->player.name = core::CutToCharacters(nameText->text());
    platform_.store.SetString("Name", dataNew->player.name);
    dataNew->player.gender = genderText->text() == Tr("Female") ? "Female" : "Male";
    platform_.store.SetString("Gender", dataNew->player.gender);
    story->Record("start", Format(Tr("Began a life as %1$s"), {dataNew->player.name}));
    playerInfoPanel->Hide();
    mainPanel->Show();
    bottomPanel->Show();
    topPanel->Show();
    currentPanel = mainPanel;
    tutorialPanel->Show();
  } else {
    // The message says what is still missing.
    InfoPanelCoroutine(named ? Tr("Please choose a portrait")
                             : avatarImageInfo->picture() ? Tr("Please enter a name")
                                                          : Tr("Please enter a name and choose a portrait"));
  }
  ClickSound();
}

void GameManager::Age() {
  auto& d = *dataNew;
  auto& store = platform_.store;
  d.player.days = core::SatAdd(d.player.days, 1);
  store.SetInt("Days", d.player.days);
  if (d.player.days > kDaysPerYear - 1) {
    d.player.years = core::SatAdd(d.player.years, 1);
    store.SetInt("Years", d.player.years);
    d.player.days = 0;
    store.SetInt("Days", 0);
    Birthday();
    ShowAd();
  }
  if (!IsRented(d.currentLodging)) return;
  d.daysInRent = core::SatSub(d.daysInRent, 1);
  store.SetInt("DaysInRent", d.daysInRent);
  if (d.daysInRent > 0) return;
  // The rent has run out: the lodging goes back and the character is on the street again.
  const int e = d.currentLodging;
  d.currentLodging = 0;
  store.SetInt("CurrentLodging", 0);
  EndRent(e, platform_.content.lodgingRentEnded);
  MarkCurrent();
  // The message box stays silent here; the feedback line tells the player where they live now.
  const auto& names = platform_.content.lodgingNames;
  feedback->Note(names.empty() ? Tr("The rent is up: you live at home now")
                               : Format(Tr("The rent is up: you live at %1$s now"), {TrText(names[0])}));
}

bool GameManager::IsRented(int lodging) { return lodging == kRentedLodging1 || lodging == kRentedLodging2; }

void GameManager::MoveOut(int num) {
  // A rent lasts only while the player lives there: moving to another
  // lodging gives the rented one back, so it cannot stay owned for ever.
  if (!IsRented(dataNew->currentLodging) || num == dataNew->currentLodging) return;
  EndRent(dataNew->currentLodging, platform_.content.lodgingMovedOut);
  dataNew->daysInRent = 0;
  platform_.store.SetInt("DaysInRent", 0);
}

void GameManager::EndRent(int e, const std::vector<std::string>& historyTexts) {
  auto& d = *dataNew;
  const auto at = static_cast<std::size_t>(e);
  if (at < d.lodging.size()) d.lodging[at] = 0;
  MarkRow(lodgingContent, at, false);
  platform_.store.SetInt(core::Data::Key("Lodging", e), 0);
  if (at < historyTexts.size() && !historyTexts[at].empty()) story->Record("rent", TrText(historyTexts[at]));
}

void GameManager::Birthday() {
  const LifeStory::Year year = story->EndYear();
  const std::map<std::string, std::string> values = {{"age", Number(dataNew->player.years)},
                                                     {"days", Number(year.days)},
                                                     {"earned", Number(year.earned)},
                                                     {"new", Number(year.gotten)}};
  const bool none = year.gotten <= 0, one = year.gotten == 1;
  story->Record("birthday",
                core::FillPlaceholders(TrN(none ? birthdayEntry : one ? birthdayOneEntry : birthdayManyEntry, year.days),
                                       values));
  InfoPanelCoroutine(
      core::FillPlaceholders(TrN(none ? birthdayString : one ? birthdayOneString : birthdayManyString, year.days), values),
      MessageKind::Greeting);
}

void GameManager::Die(int reason) {
  if (Element* reasonText = diePanel->child(1)) {
    reasonText->SetText(reason == 0 ? Tr("You Died Because of a Heart Attack") : Tr("You Died Because of Starvation"));
  }
  if (currentPanel) currentPanel->Hide();
  diePanel->Show();
  // The life that ended is summed up and told before the record forgets it.
  if (Element* summary = platform_.ui.Find("dieSummaryText")) summary->SetText(story->Summary());
  story->Died(reason == 0 ? Tr("Died of a heart attack") : Tr("Died of starvation"));
  // A second death before the revival keeps the character of the first.
  if (!dataNew->player.name.empty()) revivable_ = dataNew->player;
  dataNew->Reset();
  // The bars may stay up behind the death panel: they show the new life's money.
  MoneyRefresh(topPanelInfo, *dataNew);
  // The rows must tell the truth about the new life: a revived player goes on
  // with it and must not see ticks on things the old life owned.
  MarkAllLists();
  // The death panel is read alone: a warning from the press that killed is
  // closed, and the death's interstitial waits until the player has chosen.
  CloseAllMessages();
  ClearDieNotice();
}

void GameManager::RestartLife() {
  // The press is answered at once with the creation screen; a second press,
  // or one with no death panel up, has no life to restart.
  if (!diePanel->shown()) return;
  DisableDiePanel();
  ShowAd();
}

void GameManager::DisableDiePanel() {
  diePanel->Hide();
  ClearDieNotice();
  // The player chose a new character: a reward arriving late revives no one.
  revivable_.reset();
  // A new life starts on character creation alone: a shop left open by a
  // death at a purchase, or the bars, must not cover it.
  HideAllScreens();
  bottomPanel->Hide();
  topPanel->Hide();
  // The death has reset "Avatar" to 0; the old portrait must be chosen again,
  // or proceeding would start the new life with no portrait at all. The new
  // character's name starts empty too.
  avatarImageInfo->SetPicture(std::nullopt);
  nameText->SetText("");
  Initialize();
}

void GameManager::ShowAd() {
  // Nothing covers the death panel: its choice is the player's to make.
  if (diePanel->shown() || interstitialsHeld_) return;
  adverts_.show_Interstitial();
}

void GameManager::WatchVide() {
  if (!adverts_.ShowRewardBasedVideo()) DieNotice(TrText(videoNotReadyString));
}

void GameManager::VideoClosedEarly() {
  if (diePanel->shown()) DieNotice(TrText(videoClosedEarlyString));
}

void GameManager::DieNotice(const std::string& text) {
  Element* notice = platform_.ui.Find("dieNoticeText");
  Element* note = platform_.ui.Find("diePanel.videoNote");
  if (!notice) return;
  notice->SetText(text);
  notice->Show();
  if (note) note->Hide();
  const unsigned mine = ++dieNoticeGeneration_;
  platform_.scheduler.After(kDieNoticeTime, [this, mine] {
    if (mine == dieNoticeGeneration_) ClearDieNotice();
  });
}

void GameManager::ClearDieNotice() {
  ++dieNoticeGeneration_;
  if (Element* notice = platform_.ui.Find("dieNoticeText")) notice->Hide();
  if (Element* note = platform_.ui.Find("diePanel.videoNote")) note->Show();
}

void GameManager::PurchaseCoins(int coins) {
  const int before = dataNew->cash;
  dataNew->cash = core::SatAdd(dataNew->cash, coins);
  // At the cash limit only part of the pack fits; the confirmation names what was added.
  const long long added = static_cast<long long>(dataNew->cash) - before;
  CashRefresh(topPanelInfo, *dataNew);
  platform_.store.SetInt("Cash", dataNew->cash);
  iapPanel->Hide();
  // The confirmation is timed like a message, only longer; the screens come
  // back at its end even when a newer message has taken the box by then.
  ShowTimed(Format(TrN("Congratulations, you bought %1$s coin", "Congratulations, you bought %1$s coins", added),
                   {Number(added)}), MessageKind::Plain,
            kCoinConfirmation, [this] { CloseInfo(); });
  platform_.scheduler.After(kCoinConfirmation, [this] { AfterPurchase(); });
}

void GameManager::AfterPurchase() {
  topPanel->Show();
  bottomPanel->Show();
  mainPanel->Show();
  currentPanel = mainPanel;
}

void GameManager::RewardUser() {
  auto& d = *dataNew;
  d.health = core::SatAdd(d.health, kRewardPoints);
  d.hunger = core::SatAdd(d.hunger, kRewardPoints);
  if (d.health > data->totalHealth) d.health = data->totalHealth;
  if (d.hunger > data->totalHunger) d.hunger = data->totalHunger;
  platform_.store.SetInt("Hunger", d.hunger);
  platform_.store.SetInt("Health", d.health);
  // The revived life is the same character: with a name it is a life that
  // the next start of the game goes on with, not one it wipes.
  if (revivable_) {
    d.player.name = revivable_->name;
    d.player.gender = revivable_->gender;
    d.player.avatar = revivable_->avatar;
    platform_.store.SetString("Name", d.player.name);
    platform_.store.SetString("Gender", d.player.gender);
    platform_.store.SetInt("Avatar", d.player.avatar);
    revivable_.reset();
  }
  story->Record("revival", Tr("Came back to life after a video"));
  diePanel->Hide();
  ClearDieNotice();
  // After a death at the end of a job no screen and no bar is left showing;
  // the player gets the main screen back so there is always something to press.
  if (!AnyScreenVisible()) {
    mainPanel->Show();
    bottomPanel->Show();
    topPanel->Show();
    currentPanel = mainPanel;
  }
  // The bars may have stayed up behind the death panel with the old life's money.
  MoneyRefresh(topPanelInfo, *dataNew);
  for (const auto& hook : revivedHooks_) hook();
}

}  // namespace game
