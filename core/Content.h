#pragma once
// Everything the game reads from content/ at start-up: the catalogue, the
// names of the rows, the food and medicine effects, the record's array
// lengths, the settings and the tutorial pages. Validated as it loads.
#include <string>
#include <vector>

#include "core/Data.h"
#include "core/DataManager.h"

namespace core {

struct Food {
  std::string name;
  int price = 0;
  int hungerGain = 0;
  int healthLost = 0;
};

struct Medicine {
  std::string name;
  int price = 0;
  int healthGain = 0;
  int hungerLost = 0;
};

// Configuration values that are not part of the life record.
struct Settings {
  std::string storeDetailsAddress;  // ends in "?id="
  std::string developerPageAddress;
  std::string privacyPolicyAddress;
  std::vector<std::string> promotedAppIds;  // six
  std::string adAppId;
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardedVideoUnitId;
  std::string packageId;    // the app's own package identifier on the desktop
  std::string productName;  // the app's display name on the desktop
  std::vector<int> coinPacks;
  // The titles of the promoted games, one for each identifier; empty when
  // the content names no real games, and the promotion panel then stays
  // hidden from players.
  std::vector<std::string> promotionTitles;
  // Whether the window shows what only a developer can use: the advert
  // tests, the coin store and a promotion panel without titles.
  bool developer = false;
  bool logOverlay = false;     // whether the window shows the log overlay
  std::string adStandIn;       // timing and fill of the window's advert stand-in, as JSON text
};

// The sentences of the main screen's next-goal line, each whole, with
// {item}, {price}, {job}, {pay}, {toGo} and {left} put in as the line is made.
struct GoalTexts {
  std::string lastNeed, lastNeedInHand;    // the job needs only this item
  std::string moreNeeds, moreNeedsInHand;  // and {left} more after it
  std::string allJobsOpen, allJobsOpenInHand, allJobsOpenLast, allJobsOpenLastInHand;
  std::string everythingOwned;
};

struct Content {
  DataManager catalogue;
  std::vector<std::string> lodgingNames, transportNames, weaponNames;
  std::vector<std::string> educationNames, criminalSkillNames, specialSkillNames;
  // The items shop's purchase messages, whole sentences in English, by item
  // number: a row's "purchaseMessage", or empty when it has none.
  std::vector<std::string> lodgingPurchaseNames, transportPurchaseNames, weaponPurchaseNames;
  // The line each purchase adds to the life's history ("purchaseStory"), by item number.
  std::vector<std::string> lodgingPurchaseStories, transportPurchaseStories, weaponPurchaseStories;
  // A lodging's name as its owner says it ("ownedName": "Basement (rented)"), or its name.
  std::vector<std::string> lodgingOwnedNames;
  // What the rented lodgings say of their rent, by lodging number (empty for
  // a lodging that is bought): the term on its row ("for 30 days"), the line
  // of the life's history when the rent runs out, and the one when the
  // player moves out before it does.
  std::vector<std::string> lodgingRentTerms, lodgingRentEnded, lodgingMovedOut;
  std::vector<Food> foods;
  std::vector<Medicine> medicines;
  RecordLengths lengths;
  Settings settings;
  std::vector<std::string> tutorialPages;
  // Short tips about the game, shown while a rewarded video runs.
  std::vector<std::string> tips;
  // The captions of the job buttons, by job number minus one.
  std::vector<std::string> officeJobTitles, criminalJobTitles;
  GoalTexts goalTexts;

  // Reads catalogue.json, record.json, settings.json, tutorial.json and jobs.json from dir.
  // Throws ContentError naming the file and the entry on any problem.
  static Content Load(const std::string& dir);
  // The files Load reads from its folder.
  static std::vector<std::string> FileNames();
};

}  // namespace core
