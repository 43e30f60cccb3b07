#pragma once
// The game controller: the one object through which every screen reaches
// the life record, the catalogue, the panels and the message texts. It
// chooses the first screen, marks the lists, switches the five screens, and
// owns messages, character creation, ageing and death, coin packs and the
// video reward.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Data.h"
#include "core/DataManager.h"
#include "game/Adverts.h"
#include "game/PanelInfo.h"
#include "game/Feedback.h"
#include "game/LifeStory.h"
#include "game/Platform.h"
#include "platform/words.h"
#include "platform/bindings.h"

namespace game {

using platform::ui::Element;
class StringData;

class GameManager {
 public:
  // The controller every screen reaches; claimed in Start, released when
  // the controller that claimed it goes away.
  static GameManager* instance;

  // `adverts` is the advertising controller the game was put together with.
  GameManager(Platform& platform, core::Data& record, const core::DataManager& catalogue, StringData& stringData,
              Adverts& adverts);
  ~GameManager();
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // The start-up step: claims the singleton, binds the life record, runs Initialize.
  void Start();
  void Bind(platform::Bindings& bindings);

  // Chooses the first screen and marks the six lists.
  void Initialize();

  // Navigation between the five screens of the bottom bar.
  void OnClickMain();
  void OnClickJobs();
  void OnClickEducation();
  void OnClickItems();
  void OnClickSettings();

  // Info messages.
  void AlreadyPurchased();
  void AlreadyUnlocked();
  void UnlockedSuccessfully(const std::string& str);
  void NotEnoughCash();
  // A withdrawal larger than the bank balance.
  void NotEnoughInBank();
  void NotEligibleForJob(int job);
  void NotEligibleForCriminalJob(int job);
  void HealthLow();
  void HungerLow();
  void CompleteEducation();

  // Character creation.
  void OnClickGenderChange();
  void OnClickChooseAvatar(int num);
  void OnClickProceed();

  // Ageing and death.
  void Age();
  void Die(int reason);
  void RestartLife();
  void ShowAd();
  // While held, ShowAd shows nothing: a press that is about to end the life.
  void HoldInterstitials(bool hold) { interstitialsHeld_ = hold; }
  void WatchVide();

  // Coin packs.
  void PurchaseCoins(int coins);

  // The reward of a rewarded video watched to the end.
  void RewardUser();
  // A rewarded video was closed before its end: no reward, and the death
  // panel says why.
  void VideoClosedEarly();
  // Runs after a reward has revived the character, for the screens whose
  // open readouts must show the revived life.
  void OnRevived(std::function<void()> hook) { revivedHooks_.push_back(std::move(hook)); }

  // Lodgings 1 and 2 are rented for a term; the others are bought.
  static bool IsRented(int lodging);
  // The player moves to lodging `num`: a rent still running on the lodging
  // they leave ends now.
  void MoveOut(int num);

  // Marks the lodging lived in and the transport in use on their rows.
  void MarkCurrent();

  // A sub-panel opened from a screen covers the screen and both bars.
  void OpenSubPanel(Element& screen, Element& subPanel);
  // Going back shows the screen and the bars again, with the top bar's money anew.
  void BackFromSubPanel(Element& subPanel, Element& screen);
  // A row of one of the six lists shows a tick when owned, a cross when not;
  // a list with fewer rows than the kind has items simply shows nothing.
  void MarkRow(Element* list, std::size_t row, bool owned);

  // Shows a message of our own in the info box, timed like every message.
  void ShowMessage(const std::string& text) { InfoPanelCoroutine(text); }
  // Shows a notice that stays in the info box, or comes back after any
  // message shown over it, until the player taps it away.
  void ShowNotice(const std::string& text);
  // A tap on the info box: it closes at once and the tap reaches nothing beneath.
  void OnClickInfo();
  // Closes every timed message at once, and forgets any waiting behind it.
  void CloseAllMessages();

  const core::DataManager* data = nullptr;
  core::Data* dataNew = nullptr;
  Element* playerInfoPanel = nullptr;
  Element* mainPanel = nullptr;
  Element* jobsPanel = nullptr;
  Element* skillsPanel = nullptr;
  Element* itemsPanel = nullptr;
  Element* settingsPanel = nullptr;
  Element* infoPanel = nullptr;
  Element* diePanel = nullptr;
  Element* bottomPanel = nullptr;
  Element* topPanel = nullptr;
  Element* tutorialPanel = nullptr;
  Element* iapPanel = nullptr;
  Element* maleProfiles = nullptr;
  Element* femaleProfiles = nullptr;
  Element* currentPanel = nullptr;
  Element* lodgingContent = nullptr;
  Element* transportContent = nullptr;
  Element* educationContent = nullptr;
  Element* weaponContent = nullptr;
  Element* crimminalSkillsContent = nullptr;
  Element* specialSkillsContent = nullptr;
  Element* avatarImageInfo = nullptr;
  std::string tickSprite = "tick";
  std::string crossSprite = "cross";
  Element* nameText = nullptr;
  Element* genderText = nullptr;
  Element* infoPanelText = nullptr;
  PanelInfoSmall topPanelInfo;
  StringData* stringData = nullptr;
  std::string slashString = " / ";
  // The line that says what each press changed.
  std::unique_ptr<Feedback> feedback;
  // The history of the lives played, kept in the store.
  std::unique_ptr<LifeStory> story;

  Platform& platform() { return platform_; }

 private:
  void SetLodging();
  void SetTransport();
  void SetWeapons();
  void SetEducation();
  void SetCriminalSkills();
  void SetSpecialSkills();
  // The six lists, in the order Initialize marks them.
  void MarkAllLists();
  void MarkList(Element* container, const std::vector<int>& flags);
  // Hides every screen and sub-screen, as a new life starts on character creation alone.
  void HideAllScreens();
  bool AnyScreenVisible() const;
  void Navigate(Element* target);
  // What a message is, for which may cut which short.
  enum class MessageKind { Plain, Warning, Greeting };
  void InfoPanelCoroutine(const std::string& str, MessageKind kind = MessageKind::Plain);
  // Shows a text in the box; `atEnd` runs after `seconds` unless a newer text took the box.
  void ShowTimed(const std::string& str, MessageKind kind, double seconds, std::function<void()> atEnd);
  // Hides the info box, or shows the notice again while it is unread.
  void CloseInfo();
  void DisableDiePanel();
  // Says on the death panel what became of the video, for a moment.
  void DieNotice(const std::string& text);
  void ClearDieNotice();
  // Tells the birthday just reached: the message, and the entry in the story.
  void Birthday();
  // The rent on lodging e ends: it is no longer owned, and the life's
  // history tells why, in the text for that lodging.
  void EndRent(int e, const std::vector<std::string>& historyTexts);
  void AfterPurchase();
  void ClickSound();
  void Log(const std::string& line);

  // The message texts in English; each is shown in the player's language.
  std::string alreadyPurchaseString = N_("You've already bought it");
  std::string alreadyUnlockedString = N_("You've already unlocked it");
  std::string lowCashString = N_("Not enough cash");
  std::string lowBankString = N_("Not enough in the bank");
  std::string lowHealthString = N_("Low health, treat yourself");
  std::string lowHungerString = N_("Low hunger, feed yourself");
  std::string completeEducationFirst = N_("Complete the earlier degrees first");
  std::string videoNotReadyString = N_("The video is not ready yet, try again in a moment");
  std::string videoClosedEarlyString = N_("Only a video watched to the end revives you");
  // A birthday's message and its entry in the life's story: the new age and
  // what the year brought, for a year with nothing new, one thing and more;
  // each has its forms for the count of days worked.
  platform::words::Plural birthdayString{
      NN_("Happy Birthday! You are {age} now.\nThis year you worked {days} day and earned ${earned}.",
          "Happy Birthday! You are {age} now.\nThis year you worked {days} days and earned ${earned}.")};
  platform::words::Plural birthdayOneString{
      NN_("Happy Birthday! You are {age} now.\nThis year you worked {days} day, earned ${earned} and got one new thing.",
          "Happy Birthday! You are {age} now.\nThis year you worked {days} days, earned ${earned} and got one new thing.")};
  platform::words::Plural birthdayManyString{
      // TRANSLATORS: {new} is 2 or more.
      NN_("Happy Birthday! You are {age} now.\nThis year you worked {days} day, earned ${earned} and got {new} new things.",
          "Happy Birthday! You are {age} now.\nThis year you worked {days} days, earned ${earned} and got {new} new things.")};
  platform::words::Plural birthdayEntry{
      NN_("Turned {age}: {days} day worked, ${earned} earned", "Turned {age}: {days} days worked, ${earned} earned")};
  platform::words::Plural birthdayOneEntry{NN_("Turned {age}: {days} day worked, ${earned} earned, one new thing",
                                               "Turned {age}: {days} days worked, ${earned} earned, one new thing")};
  platform::words::Plural birthdayManyEntry{
      // TRANSLATORS: {new} is 2 or more.
      NN_("Turned {age}: {days} day worked, ${earned} earned, {new} new things",
          "Turned {age}: {days} days worked, ${earned} earned, {new} new things")};
  double infoWait = 2.0;

  Platform& platform_;
  core::Data& record_;
  // Every panel that fills the screen: the six screens and the shops and
  // sub-screens opened from them.
  std::vector<Element*> screens_;
  Adverts& adverts_;
  bool claimed_ = false;
  // Who the character was when the life ended: a revival plays on as the
  // same person, so the name, gender and portrait come back with it.
  std::optional<core::PlayerData> revivable_;
  std::vector<std::function<void()>> revivedHooks_;
  // The notice the player has not tapped away yet, as the box shows it.
  std::optional<std::string> notice_;
  // Counts the texts shown in the box, so that only the newest one's step hides it.
  unsigned messageGeneration_ = 0;
  unsigned dieNoticeGeneration_ = 0;
  bool interstitialsHeld_ = false;
  MessageKind shownKind_ = MessageKind::Plain;
  // A greeting to be said once the warning shown now has had its time.
  std::optional<std::string> waitingGreeting_;
};

}  // namespace game
