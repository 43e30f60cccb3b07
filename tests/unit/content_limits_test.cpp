// Content files edited past what the game can take: array lengths that would
// make every new life write millions of keys, a log overlay switch that is
// not true or false, and numbers too large for any int. Each is a clear
// error naming the file and the entry, never an exception of the JSON
// library or a wrapped-round value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Content.h"
#include "core/ContentFile.h"
#include "tools/source_tree.h"

namespace {

namespace fs = std::filesystem;

class ContentLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lifesim-content-limits-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Loads the shipped content with one top-level entry of one file set to
  // `value` (JSON text); the error, or empty when it loads.
  std::string LoadWith(const std::string& file, const std::string& key, const std::string& value) {
    for (const auto& entry : fs::directory_iterator(source_tree::ContentDir())) {
      fs::copy_file(entry.path(), dir_ / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    std::ifstream in(dir_ / file);
    nlohmann::json root = nlohmann::json::parse(in);
    root[key] = nlohmann::json::parse(value);
    std::ofstream(dir_ / file) << root.dump();
    try {
      core::Content::Load(dir_.string());
    } catch (const core::ContentError& e) {
      return e.what();
    }
    return "";
  }

  fs::path dir_;
};

TEST_F(ContentLimits, OutlandishValuesAreErrorsNamingTheFileAndEntry) {
  struct Case {
    const char* file;
    const char* key;
    const char* value;
    const char* error;  // the end of the message; empty: it loads
  };
  const Case cases[] = {
      {"record.json", "officeJobs", "2000000000", "record.json, entry officeJobs: must be at most 1000"},
      {"record.json", "weapon", "1001", "record.json, entry weapon: must be at most 1000"},
      {"record.json", "weapon", "1000", ""},
      {"record.json", "criminalJobs", "1000", ""},
      {"settings.json", "logOverlay", "\"yes\"", "settings.json, entry logOverlay: must be true or false"},
      {"settings.json", "logOverlay", "1", "settings.json, entry logOverlay: must be true or false"},
      {"settings.json", "logOverlay", "true", ""},
      {"settings.json", "developer", "\"yes\"", "settings.json, entry developer: must be true or false"},
      {"settings.json", "developer", "true", ""},
      {"settings.json", "promotionTitles", "[\"Farm\"]",
       "settings.json, entry promotionTitles: must hold one title for each of the 6 promotedAppIds"},
      {"settings.json", "promotionTitles", "[\"A\", \"B\", \"C\", \"D\", \"\", \"F\"]",
       "settings.json, entry promotionTitles[4]: must be a title"},
      {"settings.json", "promotionTitles", "[\"A\", \"B\", \"C\", \"D\", \"E\", \"F\"]", ""},
      {"tutorial.json", "tips", "[\"Eat first.\", 3]", "tutorial.json, entry tips[1]: must be a text"},
      {"tutorial.json", "tips", "[]", ""},
      {"catalogue.json", "totalHealth", "18446744073709551615",
       "catalogue.json, entry totalHealth: does not fit a 32-bit int"},
      {"catalogue.json", "totalHunger", "9223372036854775808",
       "catalogue.json, entry totalHunger: does not fit a 32-bit int"},
      {"catalogue.json", "totalHunger", "2147483647", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    const std::string error = LoadWith(c.file, c.key, c.value);
    if (*c.error == '\0') {
      EXPECT_EQ(error, "");
    } else {
      ASSERT_GE(error.size(), std::string(c.error).size()) << error;
      EXPECT_EQ(error.substr(error.size() - std::string(c.error).size()), c.error);
    }
  }
}

TEST_F(ContentLimits, ANumberTooLargeForAnyTypeIsAFileThatIsNotValidJson) {
  for (const auto& entry : fs::directory_iterator(source_tree::ContentDir())) {
    fs::copy_file(entry.path(), dir_ / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
  std::ofstream(dir_ / "tutorial.json") << "{\"pages\": [\"a\"], \"x\": -99999999999999999999991e99999}";
  try {
    core::Content::Load(dir_.string());
    ADD_FAILURE() << "it loaded";
  } catch (const core::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("tutorial.json is not valid JSON"), std::string::npos) << e.what();
  }
  EXPECT_THROW(core::ContentFile::FromText("jobs.json", "[1e400]"), core::ContentError);
}

}  // namespace
