// Where the game finds its data and where it saves: the data from its own
// executable (the build tree, then the installed tree, LIFESIM_DATA_DIR
// overriding), and the store where XDG says.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/data_dir.h"
#include "platform/sqlite/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// Sets (or, with nothing, unsets) an environment variable for one test.
class ScopedEnv {
 public:
  // Remembers the old value before changing anything, so the destructor can put it back. An empty
  // old_ means the variable was unset, which differs from set to an empty string.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string at once, because the setenv or unsetenv below may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals passed here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

// Gives each test an empty prefix/bin under a temporary folder, with no data folder in it yet.
// Tests add data where they want it to be found, so what they leave out matters as much as what
// they make.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    // Tests within one process share the path, so it is cleared first.
    root_ = fs::temp_directory_path() / ("lifesim-places-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "prefix" / "bin");
  }
  void TearDown() override { fs::remove_all(root_); }

  // A data folder at dir holding the given files.
  static void MakeData(const fs::path& dir, std::initializer_list<const char*> files = {"content/settings.json"}) {
    for (const char* file : files) {
      // An ofstream creates no folders, so the file's parent has to exist before it is opened.
      fs::create_directories((dir / file).parent_path());
      // The temporary stream closes at the end of this statement, so the file is complete on disk
      // before the next step looks for it.
      std::ofstream(dir / file) << "{}";
    }
  }

  fs::path Bin() const { return root_ / "prefix" / "bin"; }
  fs::path root_;
  // As a member it is set before SetUp and restored after TearDown, so a LIFESIM_DATA_DIR from the
  // developer's shell cannot decide the result. A ScopedEnv inside a test returns to this unset
  // state.
  ScopedEnv noOverride_{"LIFESIM_DATA_DIR", std::nullopt};
};

TEST_F(DataDirTest, TheBuildTreeComesBeforeTheInstalledTree) {
  MakeData(root_ / "prefix" / "share" / "lifesim");
  EXPECT_EQ(platform::FindDataDir(Bin()).root, root_ / "prefix" / "share" / "lifesim");
  // The installed data stays in place, so the changed answer below can only come from the order of
  // the search.
  MakeData(Bin());
  EXPECT_EQ(platform::FindDataDir(Bin()).root, Bin());
}

TEST_F(DataDirTest, TheEnvironmentOverridesBothAndMustHoldTheData) {
  // Valid data in the build tree makes both halves count: the override must win over it, and a bad
  // override must not fall back to it.
  MakeData(Bin());
  MakeData(root_ / "elsewhere");
  {
    ScopedEnv env("LIFESIM_DATA_DIR", (root_ / "elsewhere").string());
    EXPECT_EQ(platform::FindDataDir(Bin()).root, root_ / "elsewhere");
  }
  ScopedEnv env("LIFESIM_DATA_DIR", (root_ / "nowhere").string());
  try {
    platform::FindDataDir(Bin());
    FAIL() << "a data folder that does not exist was taken";
  } catch (const platform::DataDirError& e) {
    // Named, with the variable to change: the build tree is not silently used instead.
    EXPECT_NE(std::string(e.what()).find((root_ / "nowhere").string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("LIFESIM_DATA_DIR"), std::string::npos) << e.what();
  }
}

TEST_F(DataDirTest, NoDataAnywhereNamesEveryFolderLookedIn) {
  try {
    platform::FindDataDir(Bin());
    FAIL() << "no data folder, yet one was found";
  } catch (const platform::DataDirError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(Bin().string()), std::string::npos) << what;
    EXPECT_NE(what.find((root_ / "prefix" / "share" / "lifesim").string()), std::string::npos) << what;
    EXPECT_NE(what.find("LIFESIM_DATA_DIR"), std::string::npos) << what;
  }
}

TEST_F(DataDirTest, AnIncompleteDataFolderNamesTheMissingFile) {
  MakeData(Bin(), {"content/settings.json", "assets/tick.png"});
  const platform::DataDir data{Bin()};
  EXPECT_NO_THROW(platform::CheckDataDir(data, {"content/settings.json", "assets/tick.png"}));
  try {
    // The missing picture stands between two files that exist, so the check has to get past the
    // first and name the right one.
    platform::CheckDataDir(data, {"content/settings.json", "assets/cross.png", "assets/tick.png"});
    FAIL() << "a missing picture was not noticed";
  } catch (const platform::DataDirError& e) {
    EXPECT_NE(std::string(e.what()).find(Bin().string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("assets/cross.png"), std::string::npos) << e.what();
  }
}

// What stands in a file's place is said as it is: a pipe, a folder or a
// link to a device is no missing file.
TEST_F(DataDirTest, WhatStandsInAFilesPlaceIsNamed) {
  // Another file in the same folder creates content/ while leaving the place of settings.json free
  // for each case.
  MakeData(Bin(), {"content/catalogue.json"});
  const platform::DataDir data{Bin()};
  const fs::path settings = Bin() / "content" / "settings.json";
  const struct {
    const char* what;
    // A failed ASSERT_EQ in one of these leaves only the lambda, and the loop goes on to the
    // check.
    std::function<void()> make;
    std::string says;
  } cases[] = {
      {"nothing", [] {}, "content/settings.json is missing"},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); }, "content/settings.json is a pipe, not a file"},
      {"a folder", [&] { fs::create_directory(settings); }, "content/settings.json is a folder, not a file"},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", settings); },
       "content/settings.json is a link to /dev/zero, which is a device, not a file"},
      {"a link to nothing", [&] { fs::create_symlink(Bin() / "gone.json", settings); },
       "content/settings.json is a link to " + (Bin() / "gone.json").string() + ", which does not exist"},
  };
  for (const auto& c : cases) {
    // Clears what the last case made. For a link, remove_all deletes the link itself and not its
    // target, so /dev/zero is not touched.
    fs::remove_all(settings);
    c.make();
    try {
      platform::CheckDataDir(data, {"content/catalogue.json", "content/settings.json"});
      // ADD_FAILURE rather than FAIL, which would return and skip the remaining cases.
      ADD_FAILURE() << c.what << " was taken for the file";
    } catch (const platform::DataDirError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
    }
  }
  fs::remove_all(settings);
}

std::string PasswdHome() {
  // Looks the user up by id and not through HOME, so the expected paths do not depend on the
  // variable under test. A user without an entry gives an empty string.
  const passwd* user = getpwuid(getuid());
  return user ? user->pw_dir : "";
}

TEST(SavePlace, FollowsXdgAndNeverTheCurrentFolder) {
  struct Case {
    // Nothing means unset and "" means set but empty; the cases expect both to be passed over for
    // the next source.
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/ada", "/data/xdg/lifesim/lifesim.db"},
      {std::nullopt, "/home/ada", "/home/ada/.local/share/lifesim/lifesim.db"},
      {"", "/home/ada", "/home/ada/.local/share/lifesim/lifesim.db"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"relative/data", "/home/ada", "/home/ada/.local/share/lifesim/lifesim.db"},
      // With no HOME, the password database says where home is.
      {std::nullopt, std::nullopt, PasswdHome() + "/.local/share/lifesim/lifesim.db"},
      {"relative/data", "", PasswdHome() + "/.local/share/lifesim/lifesim.db"},
  };
  // With an empty home the last two cases would expect /.local/share/lifesim/lifesim.db, so the
  // test stops here first.
  ASSERT_FALSE(PasswdHome().empty()) << "this user has no home in the password database";
  for (const auto& c : cases) {
    // Both variables are restored at the end of each pass, so no case inherits the values of the
    // one before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(platform::SqlitePrefStore::DefaultPath(), c.expected)
        << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
  }
}

}  // namespace
