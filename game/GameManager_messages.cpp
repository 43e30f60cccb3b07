// Info messages: a text shown in the info box at once and hidden two
// seconds after it was shown. A newer message replaces the text and has its
// own two seconds: the step of an older one leaves the box alone. A warning
// (low health or hunger) is never cut short by a greeting: the greeting is
// said after it, as it is when a warning interrupts a greeting.
// A notice is the one message that waits for the player: it stays, or comes
// back after any message shown over it, until the player taps it away.
#include "game/GameManager.h"
#include "game/StringData.h"

namespace game {

namespace {
const char* const kTapToClose = "\n\nTap this message to close it.";
}  // namespace

void GameManager::InfoPanelCoroutine(const std::string& str, MessageKind kind) {
  if (infoPanel->shown() && shownKind_ == MessageKind::Warning && kind == MessageKind::Greeting) {
    waitingGreeting_ = str;
    return;
  }
  if (infoPanel->shown() && shownKind_ == MessageKind::Greeting && kind == MessageKind::Warning) {
    waitingGreeting_ = infoPanelText->text();
  }
  ShowTimed(str, kind, infoWait, [this] { CloseInfo(); });
}

void GameManager::ShowTimed(const std::string& str, MessageKind kind, double seconds, std::function<void()> atEnd) {
  infoPanelText->SetText(str);
  infoPanel->Show();
  shownKind_ = kind;
  const unsigned mine = ++messageGeneration_;
  platform_.scheduler.After(seconds, [this, mine, atEnd = std::move(atEnd)] {
    if (mine == messageGeneration_) atEnd();
  });
}

void GameManager::ShowNotice(const std::string& text) {
  notice_ = text + kTapToClose;
  infoPanelText->SetText(*notice_);
  infoPanel->Show();
  shownKind_ = MessageKind::Plain;
}

void GameManager::CloseInfo() {
  if (waitingGreeting_) {
    const std::string greeting = *waitingGreeting_;
    waitingGreeting_.reset();
    ShowTimed(greeting, MessageKind::Greeting, infoWait, [this] { CloseInfo(); });
    return;
  }
  // Whatever step was still running for the box has nothing left to hide.
  ++messageGeneration_;
  shownKind_ = MessageKind::Plain;
  if (notice_) {
    infoPanelText->SetText(*notice_);
    infoPanel->Show();
    return;
  }
  infoPanel->Hide();
}

void GameManager::CloseAllMessages() {
  waitingGreeting_.reset();
  ++messageGeneration_;
  shownKind_ = MessageKind::Plain;
  if (!notice_) infoPanel->Hide();
}

void GameManager::OnClickInfo() {
  // A tap on the notice itself is the player having read it; a tap on any
  // other message only closes that message early, with any greeting waiting behind it.
  if (notice_ && infoPanel->visible() && infoPanelText->text() == *notice_) notice_.reset();
  waitingGreeting_.reset();
  CloseInfo();
}

using platform::words::TrText;

void GameManager::AlreadyPurchased() { InfoPanelCoroutine(TrText(alreadyPurchaseString)); }
void GameManager::AlreadyUnlocked() { InfoPanelCoroutine(TrText(alreadyUnlockedString)); }
void GameManager::UnlockedSuccessfully(const std::string& str) { InfoPanelCoroutine(str); }
void GameManager::NotEnoughCash() { InfoPanelCoroutine(TrText(lowCashString)); }
void GameManager::NotEnoughInBank() { InfoPanelCoroutine(TrText(lowBankString)); }
void GameManager::HealthLow() { InfoPanelCoroutine(TrText(lowHealthString), MessageKind::Warning); }
void GameManager::HungerLow() { InfoPanelCoroutine(TrText(lowHungerString), MessageKind::Warning); }
void GameManager::CompleteEducation() { InfoPanelCoroutine(TrText(completeEducationFirst)); }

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
