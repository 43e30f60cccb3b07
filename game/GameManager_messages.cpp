// Info messages: a text shown in the info box at once and hidden by its own
// timed step two seconds later. Steps are independent: a newer message
// replaces the text, and the older step still hides the box at its end.
// A notice is the one message that waits for the player: it stays, or comes
// back after any message shown over it, until the player taps it away.
#include "game/GameManager.h"
#include "game/StringData.h"

namespace game {

namespace {
const char* const kTapToClose = "\n\nTap this message to close it.";
}  // namespace

void GameManager::InfoPanelCoroutine(const std::string& str) {
  infoPanelText->SetText(str);
  infoPanel->Show();
  platform_.scheduler.After(infoWait, [this] { CloseInfo(); });
}

void GameManager::ShowNotice(const std::string& text) {
  notice_ = text + kTapToClose;
  infoPanelText->SetText(*notice_);
  infoPanel->Show();
}

void GameManager::CloseInfo() {
  if (notice_) {
    infoPanelText->SetText(*notice_);
    infoPanel->Show();
    return;
  }
  infoPanel->Hide();
}

void GameManager::OnClickInfo() {
  // A tap on the notice itself is the player having read it; a tap on any
  // other message only closes that message early.
  if (notice_ && infoPanel->visible() && infoPanelText->text() == *notice_) notice_.reset();
  CloseInfo();
}

void GameManager::AlreadyPurchased() { InfoPanelCoroutine(alreadyPurchaseString); }
void GameManager::AlreadyUnlocked() { InfoPanelCoroutine(alreadyUnlockedString); }
void GameManager::UnlockedSuccessfully(const std::string& str) { InfoPanelCoroutine(str); }
void GameManager::NotEnoughCash() { InfoPanelCoroutine(lowCashString); }
void GameManager::HealthLow() { InfoPanelCoroutine(lowHealthString); }
void GameManager::HungerLow() { InfoPanelCoroutine(lowHungerString); }
void GameManager::CompleteEducation() { InfoPanelCoroutine(completeEducationFirst); }

void GameManager::NotEligibleForJob(int job) {
  Log("not eligible for job");
  const auto& texts = stringData->jobRequirements;
  // The jobs pass 1 to 11; any other index has no text to show.
  if (job < 0 || static_cast<std::size_t>(job) >= texts.size()) {
    Log("no requirement text for office job index " + std::to_string(job));
    return;
  }
  InfoPanelCoroutine(texts[static_cast<std::size_t>(job)]);
}

void GameManager::NotEligibleForCriminalJob(int job) {
  Log("not eligible for criminal job");
  const auto& texts = stringData->criminalJobRequirements;
  if (job < 0 || static_cast<std::size_t>(job) >= texts.size()) {
    Log("no requirement text for criminal job index " + std::to_string(job));
    return;
  }
  InfoPanelCoroutine(texts[static_cast<std::size_t>(job)]);
}

}  // namespace game
