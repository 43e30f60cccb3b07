// The driver's commands answer in the words of its contract, and bad
// commands answer an error and change nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/core/Driver.h"
#include "tools/source_tree.h"

namespace {

// Gives each test its own driver on a store file of its own, so every test begins as a first run.
// Commands go through H as one line of text, and the answer comes back as JSON text, which is why
// expected strings carry their own quotes: "\"ok\"", not "ok".
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart, and the test name keeps
    // tests in one process apart. Two drivers cannot share a store, so a path in common would make
    // one of them throw on opening.
    path_ = (std::filesystem::temp_directory_path() /
             ("lifesim-driver-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                .string();
    // A file left by an aborted run with the same process id would bring back an old character,
    // and first-run values such as cash 5 would no longer hold.
    Clean();
    driver_ = std::make_unique<app::Driver>(app::Driver::Options{path_, source_tree::ContentDir(), nullptr, 1.0f});
  }
  void TearDown() override {
    // The driver goes before its files do, so that the store is closed when Clean removes them.
    driver_.reset();
    Clean();
  }
  void Clean() {
    // The empty suffix is the database itself; the other two are the side files SQLite keeps
    // beside it in write-ahead mode. Removing a file that does not exist returns false and throws
    // nothing, so this also works before the first opening.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
  }
  // A command that fails does so only in the returned text. A test that ignores the answer, as
  // Create does, goes on regardless.
  std::string H(const std::string& line) { return driver_->Handle(line); }
  // Plays creation to its end through commands alone. It needs the creation screen, so call it on
  // a fresh store, before anything that expects the main screen or the bottom bar.
  void Create() {
    H("type nameText Alex");
    H("press GameManager.OnClickChooseAvatar 2");
    H("press GameManager.OnClickProceed");
    // Each press turns a page. Once the tutorial is away the press answers an error instead of
    // "ok", and that ends the loop.
    while (H("press Tutorial.OnClick") == "\"ok\"") {
    }
  }

  std::string path_;
  std::unique_ptr<app::Driver> driver_;
};

TEST_F(DriverTest, TheContractsExampleGivesItsAnswers) {
  EXPECT_EQ(H("get GameManager.dataNew.cash"), "5");
  EXPECT_EQ(H("type nameText Alex"), "\"ok\"");
  EXPECT_EQ(H("press GameManager.OnClickChooseAvatar 2"), "\"ok\"");
  EXPECT_EQ(H("press GameManager.OnClickProceed"), "\"ok\"");
  int pages = 0;
  while (H("visible tutorialPanel") == "true") {
    EXPECT_EQ(H("press Tutorial.OnClick"), "\"ok\"");
    // Stops the test if the tutorial never closes: the loop may turn 19 pages, and the 20th fails
    // the assertion.
    ASSERT_LT(++pages, 20);
  }
  EXPECT_EQ(H("press GameManager.OnClickJobs"), "\"ok\"");
  EXPECT_EQ(H("press JobsPanelScript.OnClickJobs"), "\"ok\"");
  EXPECT_EQ(H("press JobsPanelScript.OnClickJob1"), "\"ok\"");
  // One shift of the first job takes cash from 5 to 6. The field is read from the running game and
  // the pref from the store, so the pair shows that the pay was saved as well as counted.
  EXPECT_EQ(H("get GameManager.dataNew.cash"), "6");
  EXPECT_EQ(H("pref Cash"), "6");
}

TEST_F(DriverTest, BlankLinesAndCommentsGetNoAnswer) {
  // No answer is the empty string, which differs from both "ok" and an error object.
  EXPECT_EQ(H(""), "");
  EXPECT_EQ(H("   "), "");
  EXPECT_EQ(H("# a comment"), "");
}

TEST_F(DriverTest, ObserversAnswerInForm) {
  EXPECT_EQ(H("shown playerInfoPanel"), "true");
  EXPECT_EQ(H("visible nameText"), "true");
  // Shown by its own flag, inside a screen that is hidden: not visible.
  EXPECT_EQ(H("shown lodgingContent"), "true");
  EXPECT_EQ(H("visible lodgingContent"), "false");
  EXPECT_EQ(H("text genderText"), "\"Male\"");
  EXPECT_EQ(H("picture avatarImageInfo"), "null");
  EXPECT_EQ(H("icon lodgingContent 0"), "\"tick\"");
  EXPECT_EQ(H("rows transportContent"), "7");
  EXPECT_EQ(H("rowtext transportContent 1"), "\"Shoes\"");
  // Answers are compared as exact text, so the form counts too: arrays have no spaces after the
  // commas.
  EXPECT_EQ(H("get GameManager.dataNew.lodging"), "[1,0,0,0,0,0]");
  EXPECT_EQ(H("get GameManager.dataNew.lodging[0]"), "1");
  EXPECT_EQ(H("get GameManager.currentPanel"), "\"playerInfoPanel\"");
  // The field holds real line breaks. JSON writes each as a backslash and an n, hence the doubled
  // backslashes in this literal.
  EXPECT_EQ(H("get StringData.jobRequirements[1]"), "\"You need\\nShoes\\n\"");
  // A name that is still empty answers empty quotes, while a key the store does not know answers
  // null; callers can tell the two apart.
  EXPECT_EQ(H("pref Name"), "\"\"");
  EXPECT_EQ(H("pref NoSuchKey"), "null");
  EXPECT_EQ(H("opened"), "[]");
  EXPECT_EQ(H("shares"), "[]");
  EXPECT_EQ(H("clicks"), "0");
  EXPECT_EQ(H("children maleProfiles"), "4");
  EXPECT_EQ(H("rect logClearButton"), "[10,10,50,30]");
  // A rectangle can be asked for by handler or by element name. Comparing the two answers keeps
  // the check independent of where the layout puts the button.
  EXPECT_EQ(H("rect GameManager.OnClickProceed"), H("rect proceedButton"));
  EXPECT_NE(H("buttons").find("\"GameManager.OnClickChooseAvatar 3\""), std::string::npos);
  EXPECT_EQ(H("buttons").find("GameManager.OnClickJobs"), std::string::npos) << "the bottom bar is hidden";
  EXPECT_NE(H("log").find("Start career"), std::string::npos);
  // Reading the log empties it, so a second read straight after answers an empty list. The ad
  // calls behave the same way, and the order of these paired reads matters.
  EXPECT_EQ(H("log"), "[]");
  EXPECT_NE(H("adcalls").find("\"initialize "), std::string::npos);
  EXPECT_EQ(H("adcalls"), "[]");
}

TEST_F(DriverTest, BadCommandsAnswerAnErrorAndChangeNothing) {
  // The entries cover unknown names, missing or malformed arguments, and values out of range. For
  // instance, lodging has six entries, so index 6 is the first past the end, and 99999999999 is
  // more than a 32-bit int can hold.
  const std::vector<std::string> bad = {
      "frobnicate",
      "press NoSuch.Handler",
      "press GameManager.OnClickJobs",  // hidden
      "press GameManager.OnClickChooseAvatar",
      "press GameManager.OnClickChooseAvatar x",
      "call GameManager.Die two",
      "call GameManager.PurchaseCoins 99999999999",
      "call MainPanelScript.OnClickBack noSuchElement",
      "type noSuchElement text",
      "type genderText Female",  // not an input
      "wait -1",
      "wait soon",
      "wait 1e300",
      "text",
      "icon lodgingContent 99",
      "icon lodgingContent -1",
      "rowtext nameText 0",
      "get GameManager.dataNew.lodging[6]",
      "get GameManager.dataNew.lodging[x]",
      "get GameManager.dataNew.cash[0]",
      "get No.Field",
      "ad banner loaded",  // no banner was requested
      "ad poster loaded",
      "ad video dance",
      "clicks now",
      "rect NoSuch.Handler",
  };
  for (const auto& line : bad) {
    const std::string answer = H(line);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the answer begins with an error object, not whether it merely contains one.
    EXPECT_EQ(answer.rfind("{\"error\":", 0), 0u) << line << " -> " << answer;
  }
  // These four values are ones the commands above aimed at: the coins purchase at cash, the
  // portrait presses at avatar, the typed text at the gender label and Die at the death panel.
  EXPECT_EQ(H("get GameManager.dataNew.cash"), "5");
  EXPECT_EQ(H("get GameManager.dataNew.player.avatar"), "0");
  EXPECT_EQ(H("text genderText"), "\"Male\"");
  EXPECT_EQ(H("visible diePanel"), "false");
}

TEST_F(DriverTest, KeysMoveTheFocusThatFocusAnswers) {
  EXPECT_EQ(H("focus"), "\"GameManager.OnClickChooseAvatar 1\"");
  EXPECT_EQ(H("key right"), "\"ok\"");
  EXPECT_EQ(H("focus"), "\"GameManager.OnClickChooseAvatar 2\"");
  // "enter" is refused because the key's name is "return". The others have a missing argument or
  // one too many.
  for (const char* bad : {"key enter", "key", "key up down", "focus now"}) {
    EXPECT_NE(H(bad).find("\"error\""), std::string::npos) << bad;
  }
  EXPECT_EQ(H("focus"), "\"GameManager.OnClickChooseAvatar 2\"") << "a bad command changes nothing";
  // In the name field focus is on no button, and a space key types a space, as a keyboard does.
  EXPECT_EQ(H("key up"), "\"ok\"");
  // An input can hold the focus, but this command names only buttons, so it answers null here.
  EXPECT_EQ(H("focus"), "null");
  EXPECT_EQ(H("key space"), "\"ok\"");
  EXPECT_EQ(H("text nameText"), "\" \"");
}

// The driver cuts a long name as the window does.
TEST_F(DriverTest, TypeCutsALongNameAsTheWindowDoes) {
  // 100 letters go in and 64 stay; the command still answers ok, since cutting is not an error.
  EXPECT_EQ(H("type nameText " + std::string(100, 'x')), "\"ok\"");
  EXPECT_EQ(H("text nameText"), "\"" + std::string(64, 'x') + "\"");
}

TEST_F(DriverTest, TypeTakesTheRestOfTheLineWithLineBreaks) {
  // One space ends the element's name and everything after it is text. The second space, the
  // double space inside and the trailing one all survive.
  EXPECT_EQ(H("type nameText  Ann  Lee "), "\"ok\"");
  EXPECT_EQ(H("text nameText"), "\" Ann  Lee \"");
  EXPECT_EQ(H("type nameText"), "\"ok\"");
  EXPECT_EQ(H("text nameText"), "\"\"");
  // The command carries a backslash and an n, which become a real line break in the field. The
  // answer escapes it again, so input and output look alike.
  EXPECT_EQ(H("type nameText a\\nb"), "\"ok\"");
  EXPECT_EQ(H("text nameText"), "\"a\\nb\"");
  // The bytes ff and fe never occur in UTF-8. The test fixes only that a quoted string comes back,
  // not what stands in for them.
  EXPECT_EQ(H("type nameText \xff\xfe"), "\"ok\"");
  EXPECT_EQ(H("text nameText").front(), '"') << "bytes that are not UTF-8 still give JSON";
}

TEST_F(DriverTest, WaitRunsTimedStepsAtTheirTime) {
  H("press GameManager.OnClickProceed");  // incomplete: no name and no portrait
  EXPECT_EQ(H("visible infoPanel"), "true");
  EXPECT_EQ(H("text infoPanelText"), "\"Please enter a name and choose a portrait\"");
  // Waits add up: after 1.99 seconds the message still shows, and the last 0.01 brings the total
  // to the 2 seconds at which it hides.
  EXPECT_EQ(H("wait 1.99"), "\"ok\"");
  EXPECT_EQ(H("visible infoPanel"), "true");
  EXPECT_EQ(H("wait 0.01"), "\"ok\"");
  EXPECT_EQ(H("visible infoPanel"), "false");
  // A very long wait is accepted, unlike the 1e300 among the bad commands.
  EXPECT_EQ(H("wait 100000"), "\"ok\"");
}

TEST_F(DriverTest, RestartKeepsTheStoreAndForgetsMemory) {
  Create();
  H("press GameManager.OnClickJobs");
  EXPECT_EQ(H("get GameManager.currentPanel"), "\"jobsPanel\"");
  const std::string clicks = H("clicks");
  EXPECT_EQ(H("restart"), "\"ok\"");
  // The open panel lives only in memory, so the game returns to its main screen. The name comes
  // from the store, and with a character there creation is skipped and the bottom bar shows at
  // once.
  EXPECT_EQ(H("get GameManager.currentPanel"), "\"mainPanel\"");
  EXPECT_EQ(H("get GameManager.dataNew.player.name"), "\"Alex\"");
  EXPECT_EQ(H("visible bottomPanel"), "true");
  EXPECT_EQ(H("clicks"), clicks) << "clicks are counted across restarts";
  EXPECT_NE(H("adcalls").find("initialize"), std::string::npos);
}

TEST_F(DriverTest, AdEventsReachTheGame) {
  Create();
  // Drops the calls made at start-up, so that the last line can compare the whole list.
  H("adcalls");
  EXPECT_EQ(H("ad interstitial loaded"), "\"ok\"");
  EXPECT_NE(H("log").find("HandleInterstitialLoaded event received"), std::string::npos);
  H("call GameManager.ShowAd");
  // The list keeps call order: the game asks whether an advert is loaded before it shows one.
  EXPECT_EQ(H("adcalls"), "[\"interstitial.isloaded\",\"interstitial.show\"]");
}

TEST_F(DriverTest, ASecondDriverOnTheSameStoreStopsWithAClearMessage) {
  try {
    app::Driver second({path_, source_tree::ContentDir(), nullptr, 1.0f});
    // Reached only if the constructor returns; opening a store in use has to throw, and the
    // message has to name the file.
    FAIL() << "a second game opened a store in use";
  } catch (const platform::StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
  }
  // The failed opening leaves the first driver working.
  EXPECT_EQ(H("get GameManager.dataNew.cash"), "5");
}

}  // namespace

namespace {

// Every field the game's classes declare answers `get`, private ones too,
// panels and labels by their element's name and readout groups as objects.
TEST_F(DriverTest, EveryFieldOfEveryClassIsReachable) {
  // The names are written out by hand as text, so a field added to a class is checked only once it
  // is added here too.
  const char* const gameManager[] = {
      "data", "dataNew", "playerInfoPanel", "mainPanel", "jobsPanel", "skillsPanel", "itemsPanel", "settingsPanel",
      "infoPanel", "diePanel", "bottomPanel", "topPanel", "tutorialPanel", "iapPanel", "maleProfiles",
      "femaleProfiles", "currentPanel", "lodgingContent", "transportContent", "educationContent", "weaponContent",
      "crimminalSkillsContent", "specialSkillsContent", "avatarImageInfo", "tickSprite", "crossSprite", "nameText",
      "genderText", "infoPanelText", "topPanelInfo", "stringData", "slashString", "instance",
      "alreadyPurchaseString", "alreadyUnlockedString", "lowCashString", "lowHealthString", "lowHungerString",
      "completeEducationFirst", "infoWait"};
  for (const char* field : gameManager) {
    const std::string answer = H(std::string("get GameManager.") + field);
    EXPECT_EQ(answer.find("\"error\""), std::string::npos) << field << ": " << answer;
  }
  const char* const others[] = {
      "GameManager.dataNew.player", "GameManager.data.totalHealth", "MainPanelScript.mainPanelInfo",
      "ItemsPanelScript.lodgingContent", "SkillsPanelScript.educationPanelInfo", "JobsPanelScript.bankPanelInfo",
      "SettingsPanelScript.soundImage", "SoundManager.buttonClick", "SoundManager.audioSource",
      "SoundManager.instance", "Tutorial.counter", "Tutorial.childCount", "Log.UI", "AdMob.o",
      "AdMob.rewardBasedVideo", "ShareAndRate.body", "ShareAndRate.subject", "StringData.jobRequirements"};
  for (const char* path : others) {
    const std::string answer = H(std::string("get ") + path);
    EXPECT_EQ(answer.find("\"error\""), std::string::npos) << path << ": " << answer;
  }
  EXPECT_EQ(H("get GameManager.lodgingContent"), "\"lodgingContent\"");
  EXPECT_EQ(H("get GameManager.topPanelInfo"), R"({"bankCashText":"topPanelInfo.bankCashText","cashText":"topPanelInfo.cashText"})");
  // The same object reached by two paths gives the same answer.
  EXPECT_EQ(H("get GameManager.stringData.jobRequirements[1]"), H("get StringData.jobRequirements[1]"));
  // Keys come in alphabetical order. The gender is still empty although the label already reads
  // Male, so the label does not show what the record holds.
  EXPECT_EQ(H("get GameManager.dataNew.player"), R"({"avatar":0,"days":0,"gender":"","name":"","years":18})");
}

}  // namespace

namespace {

// An advert covers the game from its opened event to its closed one; a
// banner never does, and a restart ends the cover with the game.
TEST_F(DriverTest, AnOpenAdvertCoversTheGameUntilItClosesOrTheGameRestarts) {
  EXPECT_EQ(H("ad interstitial loaded"), "\"ok\"");
  EXPECT_EQ(H("call GameManager.ShowAd"), "\"ok\"");
  EXPECT_EQ(H("ad interstitial opened"), "\"ok\"");
  // The refusal names the element and what covers it, not the handler that was pressed.
  EXPECT_EQ(H("press GameManager.OnClickGenderChange"), R"({"error":"genderButton is covered by advertPanel"})");
  // A banner has to be requested before its events are accepted; without this line the next
  // command would answer an error.
  H("call AdMob.RequestBanner");
  EXPECT_EQ(H("ad banner closed"), "\"ok\"");
  EXPECT_EQ(H("visible advertPanel"), "true") << "a banner's events do not end the interstitial's cover";
  EXPECT_EQ(H("restart"), "\"ok\"");
  EXPECT_EQ(H("visible advertPanel"), "false");
  EXPECT_EQ(H("ad video closed"), "\"ok\"");
  EXPECT_EQ(H("visible advertPanel"), "false") << "the interstitial of the old game covers nothing";
  // The press refused earlier now works, which shows the cover is gone for clicks and not just for
  // the eye.
  EXPECT_EQ(H("press GameManager.OnClickGenderChange"), "\"ok\"");
}

}  // namespace

namespace {

// With Controls::Player the driver shows what a player's window shows: the
// controls only a developer can use cannot be pressed, but can be called.
TEST_F(DriverTest, APlayersDriverShowsWhatThePlayersWindowShows) {
  // SetUp has already opened a driver with the default controls. It must close before another
  // opens the same path, and the files go too so that Create finds a first run.
  driver_.reset();
  Clean();
  app::Driver::Options options{path_, source_tree::ContentDir(), nullptr, 1.0f};
  options.controls = app::Controls::Player;
  driver_ = std::make_unique<app::Driver>(options);
  Create();
  EXPECT_EQ(H("press GameManager.OnClickSettings"), "\"ok\"");
  const std::string buttons = H("buttons");
  for (const char* hidden : {"testing.showvideo", "testing.showbanner", "AdMob.RequestBanner",
                             "SettingsPanelScript.OnClikcStore", "Ads.openPromo1"}) {
    EXPECT_EQ(buttons.find(hidden), std::string::npos) << hidden;
    // Being absent from the list is not enough; pressing by name has to fail as well.
    EXPECT_NE(H(std::string("press ") + hidden).find("error"), std::string::npos) << hidden;
  }
  EXPECT_EQ(H("visible promoPanel"), "false");
  // Calling by name needs no button, so the purchase runs even here: 5 + 100 = 105.
  EXPECT_EQ(H("call GameManager.PurchaseCoins 100"), "\"ok\"");
  EXPECT_EQ(H("get GameManager.dataNew.cash"), "105");
}

}  // namespace
