// The settings screen: the sound switch with its picture, write and click,
// the addresses it opens (and those it refuses), and the store panel.
#include <algorithm>
#include <climits>
#include <set>

#include "tests/unit/game_fixture.h"

namespace {

class Settings : public lifetest::GameTest {
 protected:
  // A saved life with the given sound switch, started on the main screen.
  void BootSaved(int sound, const core::Content& content = lifetest::TestContent()) {
    store.SetString("Name", "Alex");
    store.SetInt("Sound", sound);
    Boot(content);
    ASSERT_TRUE(Visible("mainPanel"));
  }
  void OpenSettings() {
    MustPress("GameManager.OnClickSettings");
    ClearClicks();
    logs.clear();
  }
  std::optional<std::string> SoundPicture() { return ui("soundImage").picture(); }
};

struct SoundCase {
  int before;
  int after;
  const char* picture;
  int clicks;
};

// The switch flips before the click, so switching on is heard and switching
// off is silent; exactly 1 is on, so any other value is switched on.
TEST_F(Settings, SoundSwitchStoresPicturesAndClicksByTheNewValue) {
  const SoundCase cases[] = {
      {1, 0, "soundOff", 0},
      {0, 1, "soundOn", 1},
      {2, 1, "soundOn", 1},
      {-1, 1, "soundOn", 1},
      {INT_MIN, 1, "soundOn", 1},
      {INT_MAX, 1, "soundOn", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    BootSaved(c.before);
    OpenSettings();
    MustPress("SettingsPanelScript.OnClickSound");
    EXPECT_EQ(record().sound, c.after);
    EXPECT_EQ(store.GetInt("Sound", 12345), c.after);
    EXPECT_EQ(SoundPicture(), c.picture);
    EXPECT_EQ(Clicks(), c.clicks);
  }
}

TEST_F(Settings, TwoPressesComeBackAndTheSwitchSurvivesAReopen) {
  BootSaved(1);
  OpenSettings();
  MustPress("SettingsPanelScript.OnClickSound");
  MustPress("SettingsPanelScript.OnClickSound");
  EXPECT_EQ(record().sound, 1);
  EXPECT_EQ(SoundPicture(), "soundOn");
  EXPECT_EQ(Clicks(), 1);  // the second press, switching on

  MustPress("SettingsPanelScript.OnClickSound");
  Reopen();
  EXPECT_EQ(record().sound, 0);
  MustPress("GameManager.OnClickSettings");
  EXPECT_EQ(SoundPicture(), "soundOff");
}

// The sound switch belongs to the player, not to a life: a death, a new
// character and a revival all keep it, and the picture says so.
TEST_F(Settings, TheSoundSwitchOutlivesDeathsRestartsAndRevivals) {
  for (const int sound : {0, 1}) {
    SCOPED_TRACE(sound);
    Wipe();
    BootSaved(sound);
    EXPECT_EQ(SoundPicture(), std::nullopt);
    MustPress("GameManager.OnClickSettings");
    const char* picture = sound == 1 ? "soundOn" : "soundOff";
    EXPECT_EQ(SoundPicture(), picture);

    MustCall("GameManager.Die", "0");
    EXPECT_EQ(record().sound, sound);
    EXPECT_EQ(store.GetInt("Sound", -1), sound);
    MustCall("GameManager.RewardUser");
    MustCall("GameManager.Die", "1");
    MustCall("GameManager.RestartLife");
    Advance(3);
    CreateCharacter();
    Reopen();
    EXPECT_EQ(record().sound, sound);
    MustPress("GameManager.OnClickSettings");
    EXPECT_EQ(SoundPicture(), picture);
  }
}

struct AddressCase {
  const char* handler;
  const char* opened;
  int clicks;
};

TEST_F(Settings, RateMoreAppsAndPolicyOpenTheirAddresses) {
  const auto& s = lifetest::TestContent().settings;
  const AddressCase cases[] = {
      {"SettingsPanelScript.OnClickRate", "https://play.google.com/store/apps/details?id=com.example.lifesim", 1},
      {"SettingsPanelScript.OnClickMoreApps", s.developerPageAddress.c_str(), 1},
      {"SettingsPanelScript.Policy", s.privacyPolicyAddress.c_str(), 0},
  };
  BootSaved(1);
  OpenSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handler);
    opener.opened.clear();
    ClearClicks();
    MustPress(c.handler);
    EXPECT_EQ(opener.opened, std::vector<std::string>{c.opened});
    EXPECT_EQ(Clicks(), c.clicks);
  }
}

TEST_F(Settings, RateOpensTheDetailsPageOfWhateverPackageTheAppIs) {
  BootSaved(1);
  OpenSettings();
  backends->identity.packageId = "net.other.build_2";
  MustPress("SettingsPanelScript.OnClickRate");
  EXPECT_EQ(opener.opened,
            std::vector<std::string>{"https://play.google.com/store/apps/details?id=net.other.build_2"});
}

struct BadAddressCase {
  const char* what;
  std::string core::Settings::*address;
  const char* value;
  const char* handler;
  const char* logged;
};

// A setting that is empty or no address is not opened, and the log says why.
TEST_F(Settings, AnAddressThatIsNoAddressIsRefusedWithAReason) {
  const BadAddressCase cases[] = {
      {"empty policy", &core::Settings::privacyPolicyAddress, "", "SettingsPanelScript.Policy",
       "not opening the privacy policy address \"\": it is empty"},
      {"developer page without a scheme", &core::Settings::developerPageAddress, "play.google.com/store",
       "SettingsPanelScript.OnClickMoreApps",
       "not opening the developer page address \"play.google.com/store\": it has no scheme such as https: or "
       "market:"},
      {"empty store details", &core::Settings::storeDetailsAddress, "", "SettingsPanelScript.OnClickRate",
       "not opening the store details address \"com.example.lifesim\": it has no scheme such as https: or "
       "market:"},
      {"policy with a line break", &core::Settings::privacyPolicyAddress, "https://a.example/\nrm",
       "SettingsPanelScript.Policy",
       "not opening the privacy policy address \"https://a.example/\nrm\": it contains a space or a control "
       "character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core::Content content = lifetest::TestContent();
    content.settings.*c.address = c.value;
    BootSaved(1, content);
    OpenSettings();
    opener.opened.clear();
    MustPress(c.handler);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(Logged(c.logged)) << (logs.empty() ? "" : logs.back());
    game.reset();  // before content goes away
  }
}

// Each promotion button opens its own app's page, through the same check as
// every other address: a store address that is none opens nothing.
TEST_F(Settings, PromotionButtonsOpenTheirOwnPagesThroughTheAddressCheck) {
  const auto& s = lifetest::TestContent().settings;
  BootSaved(1);
  OpenSettings();
  for (int n = 1; n <= 6; ++n) MustPress("Ads.openPromo" + std::to_string(n));
  ASSERT_EQ(opener.opened.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(opener.opened[i], s.storeDetailsAddress + s.promotedAppIds[i]);
  EXPECT_EQ(Clicks(), 0);
  game.reset();

  core::Content content = lifetest::TestContent();
  content.settings.storeDetailsAddress = "play.google.com/store/apps/details?id=";
  BootSaved(1, content);
  OpenSettings();
  opener.opened.clear();
  MustPress("Ads.openPromo3");
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(Logged("not opening the store page of promoted app 3 \"play.google.com/store/apps/details?id=" +
                     s.promotedAppIds[2] + "\": it has no scheme such as https: or market:"));

  // The share text is the same kind of store link, and is shared only when it is one.
  MustPress("ShareAndRate.OnAndroidTextSharingClick");
  game->EndFrame();
  EXPECT_TRUE(shareSheet.shares.empty());
  EXPECT_TRUE(Logged("not sharing the store link \"play.google.com/store/apps/details?id=com.example.lifesim\": it "
                     "has no scheme such as https: or market:"));
  game.reset();  // before content goes away
}

TEST_F(Settings, RateWithoutAPackageIdentifierOpensNothing) {
  BootSaved(1);
  OpenSettings();
  backends->identity.packageId = "";
  MustPress("SettingsPanelScript.OnClickRate");
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(Logged("not opening the store details address: the app has no package identifier"));
}

// The store panel replaces the settings screen and both bars, and closing
// it gives all three back; the life record is not touched either way.
TEST_F(Settings, StorePanelReplacesTheScreenAndBothBarsAndRestoresThem) {
  BootSaved(1);
  OpenSettings();
  const auto saved = store.Values();
  const int cash = record().cash;
  MustPress("SettingsPanelScript.OnClikcStore");
  EXPECT_TRUE(Visible("iapPanel"));
  EXPECT_FALSE(Visible("settingsPanel"));
  EXPECT_FALSE(Visible("topPanel"));
  EXPECT_FALSE(Visible("bottomPanel"));
  EXPECT_EQ(Clicks(), 1);
  // Every pack of the settings has its button on the panel.
  for (int coins : lifetest::TestContent().settings.coinPacks) {
    const auto* button = game->FindButton("GameManager.PurchaseCoins", std::to_string(coins));
    ASSERT_NE(button, nullptr) << coins;
    EXPECT_EQ(game->ui().WhyNotClickable(*button), "") << coins;
  }

  MustPress("SettingsPanelScript.OnClickCloseStore");
  EXPECT_FALSE(Visible("iapPanel"));
  EXPECT_TRUE(Visible("settingsPanel"));
  EXPECT_TRUE(Visible("topPanel"));
  EXPECT_TRUE(Visible("bottomPanel"));
  EXPECT_EQ(Clicks(), 2);
  EXPECT_EQ(store.Values(), saved);
  EXPECT_EQ(record().cash, cash);
  EXPECT_EQ(gm().currentPanel, &ui("settingsPanel"));
}

}  // namespace

// What a player's settings screen offers, and what a developer's adds. The
// handlers of everything left out stay bound and can still be run.
class PlayerSettings : public Settings {
 protected:
  void BootFor(app::Controls controls, const core::Content& content = lifetest::TestContent()) {
    store.SetString("Name", "Alex");
    Boot(content, controls);
    OpenSettings();
  }
  // The settings screen's buttons a player can click now, as `buttons` lists them.
  std::vector<std::string> Buttons() {
    std::vector<std::string> out;
    for (auto* b : game->ui().ClickableButtons()) {
      const std::string& h = b->binding()->handler;
      if (h.rfind("GameManager.OnClick", 0) != 0 && h != "Log.Clear") out.push_back(b->binding()->Describe());
    }
    return out;
  }
  // The buttons that keys reach, one tab after another, until the focus comes round again.
  std::set<std::string> Focusable() {
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
      game->keys().Handle(app::Key::Tab);
      if (const auto* f = game->keys().focused(); f && f->binding()) seen.insert(f->binding()->Describe());
    }
    return seen;
  }
};

TEST_F(PlayerSettings, APlayerSeesNoAdvertTestsNoCoinStoreAndNoUntitledPromotions) {
  BootFor(app::Controls::Player);
  const std::vector<std::string> expected = {"SettingsPanelScript.OnClickSound", "ShareAndRate.OnAndroidTextSharingClick",
                                             "SettingsPanelScript.OnClickRate", "SettingsPanelScript.OnClickMoreApps",
                                             "SettingsPanelScript.Policy", "SettingsPanelScript.OnClickLanguage"};
  EXPECT_EQ(Buttons(), expected);
  std::set<std::string> focusable = Focusable();
  for (const char* hidden : {"testing.showvideo", "testing.showbanner", "AdMob.RequestBanner",
                             "SettingsPanelScript.OnClikcStore", "ShareAndRate.RateUs", "Ads.openPromo1", "Ads.close"}) {
    EXPECT_FALSE(focusable.count(hidden)) << hidden;
    EXPECT_NE(Press(hidden), "") << hidden;
  }
  EXPECT_FALSE(Visible("promoPanel"));

  // Their handlers are still there for whoever runs them by name.
  world.ads().TakeCalls();
  MustCall("testing.showvideo");
  EXPECT_EQ(world.ads().TakeCalls(), std::vector<std::string>{"interstitial.isloaded"});
  MustCall("GameManager.PurchaseCoins", "100");
  EXPECT_EQ(store.GetInt("Cash", 0), 105);
  MustCall("Ads.openPromo2");
  EXPECT_EQ(opener.opened.back(), lifetest::TestContent().settings.storeDetailsAddress +
                                      lifetest::TestContent().settings.promotedAppIds[1]);
}

TEST_F(PlayerSettings, ADeveloperSeesEveryControl) {
  BootFor(app::Controls::Developer);
  const auto buttons = Buttons();
  for (const char* shown : {"testing.showvideo", "testing.showbanner", "AdMob.RequestBanner",
                            "SettingsPanelScript.OnClikcStore", "ShareAndRate.RateUs", "Ads.openPromo6", "Ads.close"}) {
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), shown), buttons.end()) << shown;
  }
  EXPECT_EQ(ui("promoButton1").text(), "Game 1");
}

TEST_F(PlayerSettings, PromotionsWithTitlesAreShownToPlayersUnderTheirTitles) {
  core::Content content = lifetest::TestContent();
  content.settings.promotionTitles = {"Farm", "City", "Racer", "Chef", "Pets", "Space"};
  BootFor(app::Controls::Player, content);
  EXPECT_TRUE(Visible("promoPanel"));
  EXPECT_EQ(ui("promoButton4").text(), "Chef");
  MustPress("Ads.openPromo4");
  EXPECT_EQ(opener.opened.back(), content.settings.storeDetailsAddress + content.settings.promotedAppIds[3]);
  game.reset();  // before content goes away
}
