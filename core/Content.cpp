/*
 * Builds a Content from five JSON files, each opened as a ContentFile and handed to its own
 * loader. The loaders copy checked values into the one Content and append to its vectors, so each
 * must run once on a fresh object. A table of member pointers lets a single loop fill six lists,
 * and a second loop check their lengths. The catalogue has to be loaded before the lengths, which
 * are measured against the row counts it leaves behind.
 */
#include "core/Content.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/ContentFile.h"

namespace core {

namespace {

// The owned-flag arrays that the jobs read reach these indices, so the
// lists must be at least this long.
struct ListSpec {
  const char* key;
  std::size_t minimum;
  std::vector<std::string> Content::*names;
  std::vector<int> DataManager::*prices;
  int RecordLengths::*length;
  // Both purchase pointers are set or both are null: LoadCatalogue tests only purchaseNames before
  // it writes through the two.
  std::vector<std::string> Content::*purchaseNames;    // items only
  std::vector<std::string> Content::*purchaseStories;  // items only
};

// Each key serves twice: in catalogue.json it names an array of rows, in record.json the length of
// the matching owned-flag array.
const ListSpec kLists[] = {
    {"lodging", 6, &Content::lodgingNames, &DataManager::lodgingPrices, &RecordLengths::lodging, &Content::lodgingPurchaseNames,
     &Content::lodgingPurchaseStories},
    {"transport", 7, &Content::transportNames, &DataManager::transportPrices, &RecordLengths::transport, &Content::transportPurchaseNames,
     &Content::transportPurchaseStories},
    {"weapon", 6, &Content::weaponNames, &DataManager::weaponPrices, &RecordLengths::weapon, &Content::weaponPurchaseNames,
     &Content::weaponPurchaseStories},
    {"education", 5, &Content::educationNames, &DataManager::educationSkillsPrice, &RecordLengths::educationSkills, nullptr, nullptr},
    {"criminalSkills", 6, &Content::criminalSkillNames, &DataManager::criminalSkillsPrice,
     &RecordLengths::criminalSkills, nullptr, nullptr},
    {"specialSkills", 6, &Content::specialSkillNames, &DataManager::specialSkillsPrice,
     &RecordLengths::specialSkills, nullptr, nullptr},
};

// A price below zero would pay the player for buying.
int Price(const ContentFile& f, const nlohmann::json& row, const std::string& path) {
  const int price = f.Int(row, "price", path);
  // Zero passes, so a row may cost nothing. A price of -1 in the third food fails under the entry
  // "foods[2].price".
  if (price < 0) f.Fail(path + ".price", "must not be negative");
  return price;
}

void LoadCatalogue(Content& c, const ContentFile& f) {
  const auto& root = f.json();
  c.catalogue.totalHealth = f.Int(root, "totalHealth", "");
  c.catalogue.totalHunger = f.Int(root, "totalHunger", "");
  if (c.catalogue.totalHealth <= 0) f.Fail("totalHealth", "must be positive");
  if (c.catalogue.totalHunger <= 0) f.Fail("totalHunger", "must be positive");

  const auto& foods = f.Array(root, "foods", "", 1);
  for (std::size_t i = 0; i < foods.size(); ++i) {
    const std::string path = "foods[" + std::to_string(i) + "]";
    Food food{f.String(foods[i], "name", path), Price(f, foods[i], path), f.Int(foods[i], "hungerGain", path),
              f.Int(foods[i], "healthLost", path)};
    // The price is stored twice, in foodPrices and in the Food, and both are appended together so
    // that one index fits both lists.
    c.catalogue.foodPrices.push_back(food.price);
    c.foods.push_back(food);
  }
  const auto& medicines = f.Array(root, "medicines", "", 1);
  for (std::size_t i = 0; i < medicines.size(); ++i) {
    const std::string path = "medicines[" + std::to_string(i) + "]";
    Medicine m{f.String(medicines[i], "name", path), Price(f, medicines[i], path),
               f.Int(medicines[i], "healthGain", path), f.Int(medicines[i], "hungerLost", path)};
    c.catalogue.medicinePrices.push_back(m.price);
    c.medicines.push_back(m);
  }
  // Every row appends one element to each vector its list uses, so names, prices, messages and
  // stories share the row's index. A row without a purchase text appends an empty string: skipping
  // it would shift the texts of all later rows down by one.
  for (const auto& list : kLists) {
    const auto& rows = f.Array(root, list.key, "", list.minimum);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string path = std::string(list.key) + "[" + std::to_string(i) + "]";
      std::string name = f.String(rows[i], "name", path);
      const auto optional = [&](const char* key) {
        return rows[i].contains(key) ? f.String(rows[i], key, path) : std::string();
      };
      if (list.purchaseNames) {
        (c.*list.purchaseNames).push_back(optional("purchaseMessage"));
        (c.*list.purchaseStories).push_back(optional("purchaseStory"));
      }
      (c.*list.names).push_back(std::move(name));
      (c.catalogue.*list.prices).push_back(Price(f, rows[i], path));
    }
  }
  // The rent texts exist for lodgings alone, so they take a second pass over the same rows. It
  // must follow the loop above, which has filled lodgingNames with one name per row.
  const auto& lodging = root.at("lodging");
  for (std::size_t i = 0; i < lodging.size(); ++i) {
    const std::string path = "lodging[" + std::to_string(i) + "]";
    const auto optional = [&](const char* key) {
      return lodging[i].contains(key) ? f.String(lodging[i], key, path) : std::string();
    };
    c.lodgingRentTerms.push_back(optional("rentTerm"));
    const std::string owned = optional("ownedName");
    // An empty "ownedName" counts as a missing one, and the plain name is used in its place.
    c.lodgingOwnedNames.push_back(owned.empty() ? c.lodgingNames[i] : owned);
    c.lodgingRentEnded.push_back(optional("rentEnded"));
    c.lodgingMovedOut.push_back(optional("movedOut"));
  }
}

// Every entry of every array is read at start-up and written at every new
// life, so a length must stay small enough for that to be quick.
constexpr int kMaxLength = 1000;

// Takes each array length from record.json and refuses one shorter than its list of rows, since
// every row needs a flag. With 7 transport rows, 6 fails, while 7 to 1000 pass; a length above 7
// leaves entries that no row uses.
void LoadLengths(Content& c, const ContentFile& f) {
  const auto& root = f.json();
  const std::string tooLong = "must be at most " + std::to_string(kMaxLength);
  for (const auto& list : kLists) {
    int n = f.Int(root, list.key, "");
    const auto rows = (c.*list.names).size();
    // The sign is tested before the cast: -1 as a size_t would be a huge number and pass as long
    // enough.
    if (n < 0 || static_cast<std::size_t>(n) < rows) {
      f.Fail(list.key, "is " + std::to_string(n) + ", but the list has " + std::to_string(rows) + " rows");
    }
    if (n > kMaxLength) f.Fail(list.key, tooLong);
    c.lengths.*list.length = n;
  }
  // The job counts have no catalogue rows to be measured against, so only the range from 0 to 1000
  // is checked.
  c.lengths.officeJobs = f.Int(root, "officeJobs", "");
  c.lengths.criminalJobs = f.Int(root, "criminalJobs", "");
  if (c.lengths.officeJobs < 0) f.Fail("officeJobs", "must not be negative");
  if (c.lengths.criminalJobs < 0) f.Fail("criminalJobs", "must not be negative");
  if (c.lengths.officeJobs > kMaxLength) f.Fail("officeJobs", tooLong);
  if (c.lengths.criminalJobs > kMaxLength) f.Fail("criminalJobs", tooLong);
}

// An app's package identifier, as the store knows it: two or more parts
// joined by dots, each a letter followed by letters, digits or underscores.
// Anything else would make a store address that names no app, or more.
bool IsPackageId(const std::string& id) {
  const auto letter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
  const auto inPart = [&letter](char ch) { return letter(ch) || (ch >= '0' && ch <= '9') || ch == '_'; };
  std::size_t parts = 0;
  std::size_t start = 0;
  for (;;) {
    // With no dot left, find gives npos and min turns it into the end of the text, so the last
    // part is handled like the others. "org.example.game" gives ends at 3, 11 and 16 and three
    // parts; "game" ends at 4 with one part and is refused.
    const std::size_t dot = std::min(id.find('.', start), id.size());
    // The empty-part test comes first, so id[start] is read only where a part has a character. It
    // refuses an empty text, a leading or trailing dot and two dots in a row.
    if (dot == start || !letter(id[start])) return false;
    for (std::size_t i = start; i < dot; ++i) {
      if (!inPart(id[i])) return false;
    }
    ++parts;
    if (dot == id.size()) return parts >= 2;
    start = dot + 1;
  }
}

// The type is checked before get, because the JSON library's own exception would not be a
// ContentError and would name neither file nor entry.
std::string PackageId(const ContentFile& f, const nlohmann::json& value, const std::string& entry) {
  if (!value.is_string()) f.Fail(entry, "must be a text");
  const std::string id = value.get<std::string>();
  if (!IsPackageId(id)) {
    f.Fail(entry, "\"" + id + "\" is not a package identifier such as org.example.game (parts of letters, digits "
                  "and underscores joined by dots, each starting with a letter)");
  }
  return id;
}

void LoadSettings(Content& c, const ContentFile& f) {
  const auto& root = f.json();
  auto& s = c.settings;
  s.storeDetailsAddress = f.String(root, "storeDetailsAddress", "");
  s.developerPageAddress = f.String(root, "developerPageAddress", "");
  s.privacyPolicyAddress = f.String(root, "privacyPolicyAddress", "");
  const auto& promos = f.Array(root, "promotedAppIds", "", 6);
  for (std::size_t i = 0; i < promos.size(); ++i) {
    s.promotedAppIds.push_back(PackageId(f, promos[i], "promotedAppIds[" + std::to_string(i) + "]"));
  }
  const auto& ads = f.At(root, "ads", "");
  s.adAppId = f.String(ads, "appId", "ads");
  s.bannerUnitId = f.String(ads, "bannerUnitId", "ads");
  s.interstitialUnitId = f.String(ads, "interstitialUnitId", "ads");
  s.rewardedVideoUnitId = f.String(ads, "rewardedVideoUnitId", "ads");
  s.adStandIn = ads.value("standIn", nlohmann::json::object()).dump();
  s.packageId = PackageId(f, f.At(root, "packageId", ""), "packageId");
  s.productName = f.String(root, "productName", "");
  const auto& packs = f.Array(root, "coinPacks", "", 1);
  for (std::size_t i = 0; i < packs.size(); ++i) {
    if (!packs[i].is_number_integer()) f.Fail("coinPacks[" + std::to_string(i) + "]", "must be a whole number");
    // Read as long long so that the range is tested before narrowing: 3000000000 is refused here
    // instead of turning into some other int.
    auto v = packs[i].get<long long>();
    if (v < 0 || v > INT32_MAX) f.Fail("coinPacks[" + std::to_string(i) + "]", "must be from 0 to 2147483647");
    s.coinPacks.push_back(static_cast<int>(v));
  }
  // Titles are optional, but once given they pair with promotedAppIds by index, so the counts must
  // be equal. The identifiers must already be loaded for this comparison.
  if (root.contains("promotionTitles")) {
    const auto& titles = f.Array(root, "promotionTitles", "");
    if (titles.size() != s.promotedAppIds.size()) {
      f.Fail("promotionTitles", "must hold one title for each of the " + std::to_string(s.promotedAppIds.size()) +
                                    " promotedAppIds");
    }
    for (std::size_t i = 0; i < titles.size(); ++i) {
      const std::string entry = "promotionTitles[" + std::to_string(i) + "]";
      if (!titles[i].is_string() || titles[i].get<std::string>().empty()) f.Fail(entry, "must be a title");
      s.promotionTitles.push_back(titles[i].get<std::string>());
    }
  }
  // root.value below falls back to false only for a missing key and throws the library's own error
  // on a wrong type, so the types are checked first.
  for (const char* flag : {"developer", "logOverlay"}) {
    if (root.contains(flag) && !root[flag].is_boolean()) f.Fail(flag, "must be true or false");
  }
  s.developer = root.value("developer", false);
  s.logOverlay = root.value("logOverlay", false);
}

void LoadTutorial(Content& c, const ContentFile& f) {
  const auto& pages = f.Array(f.json(), "pages", "", 1);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (!pages[i].is_string()) f.Fail("pages[" + std::to_string(i) + "]", "must be a text");
    c.tutorialPages.push_back(pages[i].get<std::string>());
  }
  // Without "tips" the list stays empty and loading ends here, so anything that does not depend on
  // tips must be read above this line.
  if (!f.json().contains("tips")) return;
  const auto& tips = f.Array(f.json(), "tips", "", 0);
  for (std::size_t i = 0; i < tips.size(); ++i) {
    if (!tips[i].is_string() || tips[i].get<std::string>().empty()) f.Fail("tips[" + std::to_string(i) + "]", "must be a text");
    c.tips.push_back(tips[i].get<std::string>());
  }
}

void LoadJobs(Content& c, const ContentFile& f) {
  auto titles = [&f](const char* key, std::size_t count, std::vector<std::string>& out) {
    // The count is a minimum: a longer list is taken whole, in file order, and the position gives
    // the job number minus one.
    const auto& list = f.Array(f.json(), key, "", count);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string()) f.Fail(std::string(key) + "[" + std::to_string(i) + "]", "must be a text");
      out.push_back(list[i].get<std::string>());
    }
  };
  titles("officeJobs", 12, c.officeJobTitles);
  titles("criminalJobs", 8, c.criminalJobTitles);
  const auto& goal = f.At(f.json(), "nextGoal", "");
  auto& g = c.goalTexts;
  // Pairs each key under "nextGoal" with the field it fills. A new sentence needs a field in
  // GoalTexts and a row here, or it stays empty without an error.
  const std::pair<const char*, std::string*> texts[] = {
      {"lastNeed", &g.lastNeed},
      {"lastNeedInHand", &g.lastNeedInHand},
      {"moreNeeds", &g.moreNeeds},
      {"moreNeedsInHand", &g.moreNeedsInHand},
      {"allJobsOpen", &g.allJobsOpen},
      {"allJobsOpenInHand", &g.allJobsOpenInHand},
      {"allJobsOpenLast", &g.allJobsOpenLast},
      {"allJobsOpenLastInHand", &g.allJobsOpenLastInHand},
      {"everythingOwned", &g.everythingOwned},
  };
  for (const auto& [key, text] : texts) *text = f.String(goal, key, "nextGoal");
}

}  // namespace

Content Content::Load(const std::string& dir) {
  Content c;
  // Each ContentFile is a temporary that lives until its loader returns, so the loaders may hold
  // references into its JSON but must copy what they keep. An exception from any of them leaves
  // Load before a Content is returned.
  LoadCatalogue(c, ContentFile(dir, "catalogue.json"));
  LoadLengths(c, ContentFile(dir, "record.json"));
  LoadSettings(c, ContentFile(dir, "settings.json"));
  LoadTutorial(c, ContentFile(dir, "tutorial.json"));
  LoadJobs(c, ContentFile(dir, "jobs.json"));
  return c;
}

// This list is kept by hand in step with the names in Load.
std::vector<std::string> Content::FileNames() {
  return {"catalogue.json", "record.json", "settings.json", "tutorial.json", "jobs.json"};
}

}  // namespace core
