// What the controller offers buttons and the driver: its handlers by name
// and its fields by path.
#include <nlohmann/json.hpp>

#include "game/GameManager.h"
#include "game/StringData.h"

namespace game {

namespace {
// Record nests this object under "player", and Bind offers the same object alone at
// "GameManager.dataNew.player", so a key added here shows up in both places.
nlohmann::json Player(const core::PlayerData& p) {
  // Every inner pair starts with a string, which is how the json library knows to build an object
  // from the braces and not an array.
  return {{"name", p.name}, {"gender", p.gender}, {"years", p.years}, {"days", p.days}, {"avatar", p.avatar}};
}

// The whole life record as one object, in the order of its fields.
nlohmann::json Record(const core::Data& r) {
  // These keys repeat the path endings Bind registers under "GameManager.dataNew."; a new field
  // has to be added in both places, or the whole record and the single paths will disagree.
  return {{"sound", r.sound},
          {"currentLodging", r.currentLodging},
          {"daysInRent", r.daysInRent},
          {"currentTransport", r.currentTransport},
          {"currentEducation", r.currentEducation},
          {"player", Player(r.player)},
          {"health", r.health},
          {"hunger", r.hunger},
          {"cash", r.cash},
          {"bankCash", r.bankCash},
          {"lodging", r.lodging},
          {"transport", r.transport},
          {"weapon", r.weapon},
          {"educationSkills", r.educationSkills},
          {"criminalSkills", r.criminalSkills},
          {"specialSkills", r.specialSkills},
          {"officeJobs", r.officeJobs},
          {"criminalJobs", r.criminalJobs}};
}

// Takes the tables by reference but returns a json value with its own copies, so a reader cannot
// change prices through it.
nlohmann::json Catalogue(const core::DataManager& k) {
  return {{"totalHealth", k.totalHealth},
          {"medicinePrices", k.medicinePrices},
          {"totalHunger", k.totalHunger},
          {"foodPrices", k.foodPrices},
          {"lodgingPrices", k.lodgingPrices},
          {"transportPrices", k.transportPrices},
          {"weaponPrices", k.weaponPrices},
          {"educationSkillsPrice", k.educationSkillsPrice},
          {"criminalSkillsPrice", k.criminalSkillsPrice},
          {"specialSkillsPrice", k.specialSkillsPrice}};
}
}  // namespace

// The handlers capture this and the getters hold references into the controller, so it must stay
// alive at the same address for as long as the bindings can be called.
void GameManager::Bind(platform::Bindings& b) {
  // Names are joined as plain text, so "GameManager." and "Age" give "GameManager.Age". Renaming a
  // method does not change its bound name, and whatever looks it up depends on the exact spelling.
  const std::string c = "GameManager.";
  b.Add(c + "Initialize", [this] { Initialize(); });
  b.Add(c + "OnClickMain", [this] { OnClickMain(); });
  b.Add(c + "OnClickJobs", [this] { OnClickJobs(); });
  b.Add(c + "OnClickEducation", [this] { OnClickEducation(); });
  b.Add(c + "OnClickItems", [this] { OnClickItems(); });
  b.Add(c + "OnClickSettings", [this] { OnClickSettings(); });
  b.Add(c + "AlreadyPurchased", [this] { AlreadyPurchased(); });
  b.Add(c + "AlreadyUnlocked", [this] { AlreadyUnlocked(); });
  b.Add(c + "NotEnoughCash", [this] { NotEnoughCash(); });
  b.Add(c + "NotEnoughInBank", [this] { NotEnoughInBank(); });
  // The number goes through unchecked here; NotEligibleForJob itself logs and shows no message
  // when it is negative or past the end of the requirement texts.
  b.AddInt(c + "NotEligibleForJob", [this](int job) { NotEligibleForJob(job); });
  b.AddInt(c + "NotEligibleForCriminalJob", [this](int job) { NotEligibleForCriminalJob(job); });
  // This and HungerLow show their text as a warning, so a birthday greeting arriving meanwhile
  // waits until it closes.
  b.Add(c + "HealthLow", [this] { HealthLow(); });
  b.Add(c + "HungerLow", [this] { HungerLow(); });
  b.Add(c + "CompleteEducation", [this] { CompleteEducation(); });
  b.Add(c + "OnClickGenderChange", [this] { OnClickGenderChange(); });
  // The number picks a picture by name, 3 giving "Profile3". If there is no such picture the
  // portrait is left empty, and OnClickProceed then refuses to go on.
  b.AddInt(c + "OnClickChooseAvatar", [this](int num) { OnClickChooseAvatar(num); });
  b.Add(c + "OnClickProceed", [this] { OnClickProceed(); });
  b.Add(c + "Age", [this] { Age(); });
  // Reason 0 is told as a heart attack, and any other number as starvation.
  b.AddInt(c + "Die", [this](int reason) { Die(reason); });
  // Does nothing unless the death panel is shown, so a second press cannot restart the new life.
  b.Add(c + "RestartLife", [this] { RestartLife(); });
  b.Add(c + "ShowAd", [this] { ShowAd(); });
  b.Add(c + "WatchVide", [this] { WatchVide(); });
  b.AddInt(c + "PurchaseCoins", [this](int coins) { PurchaseCoins(coins); });
  // Adds 50 to health and hunger, each capped at its total: with a total of 100, 80 becomes 130
  // and is cut to 100.
  b.Add(c + "RewardUser", [this] { RewardUser(); });
  b.Add(c + "OnClickInfo", [this] { OnClickInfo(); });

  const std::string d = c + "dataNew.";
  // Capturing this reference by reference reaches record_ itself, so the getters stay valid after
  // Bind returns and read the value of the moment they are called.
  auto& r = record_;
  b.Field(d + "sound", [&r] { return r.sound; });
  b.Field(d + "currentLodging", [&r] { return r.currentLodging; });
  // Age counts this down only while a rented lodging is lived in; at 0 the lodging is given back.
  b.Field(d + "daysInRent", [&r] { return r.daysInRent; });
  b.Field(d + "currentTransport", [&r] { return r.currentTransport; });
  b.Field(d + "currentEducation", [&r] { return r.currentEducation; });
  b.Field(d + "player.name", [&r] { return r.player.name; });
  b.Field(d + "player.gender", [&r] { return r.player.gender; });
  b.Field(d + "player.years", [&r] { return r.player.years; });
  // Runs from 0 to 364 between birthdays: when Age raises 364 to 365, it adds a year and sets this
  // back to 0.
  b.Field(d + "player.days", [&r] { return r.player.days; });
  b.Field(d + "player.avatar", [&r] { return r.player.avatar; });
  b.Field(d + "health", [&r] { return r.health; });
  b.Field(d + "hunger", [&r] { return r.hunger; });
  b.Field(d + "cash", [&r] { return r.cash; });
  b.Field(d + "bankCash", [&r] { return r.bankCash; });
  // The position is the lodging's index and 1 means owned; EndRent sets it back to 0. The getter
  // returns a copy of the list.
  b.Field(d + "lodging", [&r] { return r.lodging; });
  b.Field(d + "transport", [&r] { return r.transport; });
  b.Field(d + "weapon", [&r] { return r.weapon; });
  b.Field(d + "educationSkills", [&r] { return r.educationSkills; });
  b.Field(d + "criminalSkills", [&r] { return r.criminalSkills; });
  b.Field(d + "specialSkills", [&r] { return r.specialSkills; });
  b.Field(d + "officeJobs", [&r] { return r.officeJobs; });
  b.Field(d + "criminalJobs", [&r] { return r.criminalJobs; });

  const std::string m = c + "data.";
  // The pointer is followed once, here, so data must be set before Bind runs; pointing it at
  // another object later would leave these getters on the old one.
  const auto& k = *data;
  b.Field(m + "totalHealth", [&k] { return k.totalHealth; });
  b.Field(m + "totalHunger", [&k] { return k.totalHunger; });
  b.Field(m + "medicinePrices", [&k] { return k.medicinePrices; });
  b.Field(m + "foodPrices", [&k] { return k.foodPrices; });
  b.Field(m + "lodgingPrices", [&k] { return k.lodgingPrices; });
  b.Field(m + "transportPrices", [&k] { return k.transportPrices; });
  b.Field(m + "weaponPrices", [&k] { return k.weaponPrices; });
  b.Field(m + "educationSkillsPrice", [&k] { return k.educationSkillsPrice; });
  b.Field(m + "criminalSkillsPrice", [&k] { return k.criminalSkillsPrice; });
  b.Field(m + "specialSkillsPrice", [&k] { return k.specialSkillsPrice; });

  // The whole objects sit at paths of their own beside the single fields, and are built anew on
  // each read.
  b.Field(c + "dataNew", [&r] { return Record(r); });
  b.Field(d + "player", [&r] { return Player(r.player); });
  b.Field(c + "data", [&k] { return Catalogue(k); });

  // The panels, lists and labels the controller holds, by the names of their elements.
  const std::pair<const char*, Element* const*> elements[] = {
      {"playerInfoPanel", &playerInfoPanel}, {"mainPanel", &mainPanel},
      {"jobsPanel", &jobsPanel},             {"skillsPanel", &skillsPanel},
      {"itemsPanel", &itemsPanel},           {"settingsPanel", &settingsPanel},
      {"infoPanel", &infoPanel},             {"diePanel", &diePanel},
      {"bottomPanel", &bottomPanel},         {"topPanel", &topPanel},
      {"tutorialPanel", &tutorialPanel},     {"iapPanel", &iapPanel},
      {"maleProfiles", &maleProfiles},       {"femaleProfiles", &femaleProfiles},
      {"lodgingContent", &lodgingContent},   {"transportContent", &transportContent},
      {"educationContent", &educationContent}, {"weaponContent", &weaponContent},
      {"crimminalSkillsContent", &crimminalSkillsContent}, {"specialSkillsContent", &specialSkillsContent},
      {"avatarImageInfo", &avatarImageInfo}, {"nameText", &nameText},
      {"genderText", &genderText},           {"infoPanelText", &infoPanelText},
  };
  for (const auto& entry : elements) {
    // Copies the address of the member pointer, because the elements array is gone once Bind
    // returns. The getter follows it on each read, so an element assigned or replaced after
    // binding is still found.
    Element* const* field = entry.second;
    b.Field(c + entry.first, [field] { return platform::NameOf(*field); });
  }
  b.Field(c + "topPanelInfo", [this] {
    return nlohmann::json{{"cashText", platform::NameOf(topPanelInfo.cashText)}, {"bankCashText", platform::NameOf(topPanelInfo.bankCashText)}};
  });
  // Unlike data, stringData is followed on each read, so it has to be set before the first read
  // and not before Bind.
  b.Field(c + "stringData", [this] {
    return nlohmann::json{{"jobRequirements", stringData->jobRequirements},
                          {"criminalJobRequirements", stringData->criminalJobRequirements}};
  });
  // Positions in this list are the job numbers that NotEligibleForJob looks up.
  b.Field(c + "stringData.jobRequirements", [this] { return stringData->jobRequirements; });
  b.Field(c + "stringData.criminalJobRequirements", [this] { return stringData->criminalJobRequirements; });

  // Changes as the player moves between screens, so the pointer is read on each call and not fixed
  // at binding.
  b.Field(c + "currentPanel", [this] { return platform::NameOf(currentPanel); });
  b.Field(c + "tickSprite", [this] { return tickSprite; });
  b.Field(c + "crossSprite", [this] { return crossSprite; });
  b.Field(c + "slashString", [this] { return slashString; });
  // This and the message texts below come back as stored; the handlers translate them with TrText
  // only when showing them.
  b.Field(c + "alreadyPurchaseString", [this] { return alreadyPurchaseString; });
  b.Field(c + "alreadyUnlockedString", [this] { return alreadyUnlockedString; });
  b.Field(c + "lowCashString", [this] { return lowCashString; });
  b.Field(c + "lowBankString", [this] { return lowBankString; });
  b.Field(c + "lowHealthString", [this] { return lowHealthString; });
  b.Field(c + "lowHungerString", [this] { return lowHungerString; });
  b.Field(c + "completeEducationFirst", [this] { return completeEducationFirst; });
  // How many seconds an ordinary message stays up; the coin confirmation uses its own longer time.
  b.Field(c + "infoWait", [this] { return infoWait; });
  // Answers true or false, not the pointer: true while instance points at this very controller.
  b.Field(c + "instance", [this] { return instance == this; });
}

}  // namespace game
