// The content files: the shipped ones load, and every fault names its file and entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Content.h"
#include "core/ContentFile.h"
#include "tools/source_tree.h"

namespace {

namespace fs = std::filesystem;

// Loads the shipped content as it is, then loads copies with one thing damaged and checks that the
// error names the file and the entry. SetUp fills a scratch folder with fresh copies, a damage
// function edits or removes a file there, and LoadError turns the resulting ContentError into
// text. The damage happens when the function is called, not when the table is built, so the folder
// has to be refilled between rows. The source folder itself is only read.
class ContentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep folders apart when several tests run at the same time.
    dir_ = fs::temp_directory_path() / ("lifesim-content-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Needed because copy_file without options fails on an existing target, and SetUp runs more
    // than once within a test. Removing a folder that does not exist is no error.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& entry : fs::directory_iterator(source_tree::ContentDir())) {
      fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  nlohmann::json Read(const std::string& file) {
    std::ifstream in(dir_ / file);
    return nlohmann::json::parse(in);
  }
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the content is loaded.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }
  // A bare string literal would convert equally well to text and to JSON, so a caller writing
  // broken text wraps it in std::string to pick the other overload.
  void Write(const std::string& file, const nlohmann::json& j) { Write(file, j.dump()); }

  // A damage that sets one entry of settings.json, named by its JSON pointer.
  std::function<void()> Setting(const std::string& pointer, nlohmann::json value) {
    // The pointer and the value are captured by copy because the arguments are gone by the time
    // the damage runs.
    return [this, pointer, value] {
      auto j = Read("settings.json");
      j[nlohmann::json::json_pointer(pointer)] = value;
      Write("settings.json", j);
    };
  }

  // The error message of loading, or empty when it loads.
  std::string LoadError() {
    try {
      core::Content::Load(dir_.string());
    } catch (const core::ContentError& e) {
      // Only a ContentError becomes a message; another kind of exception escapes and fails the
      // test.
      return e.what();
    }
    return "";
  }

  fs::path dir_;
};

TEST_F(ContentFiles, ShippedContentLoadsWithListsLongEnoughForTheJobs) {
  auto c = core::Content::Load(source_tree::ContentDir());
  EXPECT_GE(c.lodgingNames.size(), 6u);
  EXPECT_GE(c.transportNames.size(), 7u);
  EXPECT_GE(c.weaponNames.size(), 6u);
  EXPECT_GE(c.educationNames.size(), 5u);
  EXPECT_GE(c.criminalSkillNames.size(), 6u);
  EXPECT_GE(c.specialSkillNames.size(), 6u);
  // Prices are kept apart from the entries they belong to, so unequal lengths would leave an entry
  // without a price or a price without an entry.
  EXPECT_EQ(c.catalogue.foodPrices.size(), c.foods.size());
  EXPECT_EQ(c.catalogue.lodgingPrices.size(), c.lodgingNames.size());
  EXPECT_EQ(c.lodgingPurchaseNames.size(), c.lodgingNames.size());
  EXPECT_GT(c.catalogue.totalHealth, 0);
  EXPECT_EQ(c.settings.promotedAppIds.size(), 6u);
  EXPECT_FALSE(c.tutorialPages.empty());
}

TEST_F(ContentFiles, FaultsNameTheFileAndTheEntry) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    // Pieces that must each occur somewhere in the message, in no particular order.
    std::vector<std::string> mentions;
  };
  const std::vector<Case> cases = {
      {"missing file", [this] { fs::remove(dir_ / "catalogue.json"); }, {"catalogue.json", "missing"}},
      {"bad JSON", [this] { Write("settings.json", std::string("{\"a\": ")); }, {"settings.json", "JSON"}},
      {"short list",
       [this] {
         auto j = Read("catalogue.json");
         // The row relies on the shipped list holding exactly seven entries: taking out index 6
         // leaves six, one below the minimum.
         j["transport"].erase(6);
         Write("catalogue.json", j);
       },
       {"catalogue.json", "transport", "at least 7"}},
      {"zero total",
       [this] {
         auto j = Read("catalogue.json");
         // A total is what the progress bars divide by, so zero has to be refused at load time.
         j["totalHunger"] = 0;
         Write("catalogue.json", j);
       },
       {"catalogue.json", "totalHunger", "positive"}},
      {"price not a number",
       [this] {
         auto j = Read("catalogue.json");
         j["weapon"][2]["price"] = "ten";
         Write("catalogue.json", j);
       },
       {"catalogue.json", "weapon[2].price"}},
      {"price past the int range",
       [this] {
         auto j = Read("catalogue.json");
         // Above 2147483647 but still a valid JSON integer, so parsing succeeds and the range
         // check has to catch it.
         j["foods"][0]["price"] = 3000000000LL;
         Write("catalogue.json", j);
       },
       {"foods[0].price", "32-bit"}},
      {"negative price",
       [this] {
         auto j = Read("catalogue.json");
         j["medicines"][1]["price"] = -3;
         Write("catalogue.json", j);
       },
       {"catalogue.json", "medicines[1].price", "negative"}},
      {"array shorter than its list",
       [this] {
         auto j = Read("record.json");
         // This entry is an array length, and 3 is fewer than the six or more lodging names the
         // shipped list holds.
         j["lodging"] = 3;
         Write("record.json", j);
       },
       {"record.json", "lodging"}},
      {"empty promotion id", Setting("/promotedAppIds/2", ""), {"settings.json", "promotedAppIds[2]", "package identifier"}},
      {"promotion id with a space", Setting("/promotedAppIds/0", "org.lifesim.farm --new-window"),
       {"settings.json", "promotedAppIds[0]"}},
      {"promotion id that is no text", Setting("/promotedAppIds/5", 7), {"settings.json", "promotedAppIds[5]", "text"}},
      {"empty package id", Setting("/packageId", ""), {"settings.json", "packageId", "package identifier"}},
      {"package id of one part", Setting("/packageId", "lifesim"), {"settings.json", "packageId"}},
      {"package id with an empty part", Setting("/packageId", "org..game"), {"settings.json", "packageId"}},
      {"package id with a part starting with a digit", Setting("/packageId", "org.1game"), {"settings.json", "packageId"}},
      {"package id with a query in it", Setting("/packageId", "org.game&id=other.app"), {"settings.json", "packageId"}},
      {"missing setting",
       [this] {
         auto j = Read("settings.json");
         j["ads"].erase("bannerUnitId");
         Write("settings.json", j);
       },
       {"settings.json", "ads.bannerUnitId", "missing"}},
  };
  for (const auto& c : cases) {
    // Undoes the previous row's damage by refilling the folder, so that each error comes from one
    // fault alone.
    SetUp();
    c.damage();
    const std::string error = LoadError();
    // An unnoticed fault ends the whole test here, while a missing mention below only marks its
    // row as failed and lets the next rows run.
    ASSERT_FALSE(error.empty()) << c.what;
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
