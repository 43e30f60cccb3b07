// The game played without a pointer: the focus rests only on what a player
// could click now, the arrow keys reach the neighbour a player expects, each
// screen and overlay starts on a sensible button, and the focused input
// takes text as a name field should.
#include <gtest/gtest.h>

#include "app/core/Keys.h"
#include "game_fixture.h"

namespace {

using app::Key;

// Drives the game through its key handling and reads back where focus landed as text, so a failed
// test shows a handler name and not a pointer. The helpers assert with ASSERT macros, which leave
// only the helper: the test itself runs on after a failure.
class Focus : public lifetest::GameTest {
 protected:
  // The focused button as `press` names it; "input <name>" for an input; "none".
  std::string Focused() {
    const platform::ui::Element* f = game->keys().focused();
    if (!f) return "none";
    // An input is named by its element, so it is dealt with before the binding is used.
    if (f->kind() == platform::ui::Kind::Input) return "input " + f->name();
    return f->binding()->Describe();
  }
  // Inside the tests plain Key means this method, which is why variables there are declared as
  // app::Key. Key:: still finds the enum, because lookup before :: ignores functions.
  void Key(Key key) { game->keys().Handle(key); }
  void FocusOn(const std::string& handler, const std::string& arg = "") {
    platform::ui::Element* button = game->FindButton(handler, arg);
    ASSERT_NE(button, nullptr) << handler;
    game->keys().focus().Set(button);
    // Focus does not stay on a button that cannot be clicked. Reading it back makes a badly chosen
    // start fail here and not as a puzzling wrong neighbour later.
    ASSERT_EQ(Focused(), button->binding()->Describe());
  }
  // Opens a screen as a player would, from a created character.
  void Open(const std::string& screen) {
    // The creation screen is what a first run shows, so the game must be booted on an empty store
    // before this is called.
    if (screen == "creation") return;
    CreateCharacter();
    if (screen == "main") return;
    if (screen == "settings") return MustPress("GameManager.OnClickSettings");
    if (screen == "office") {
      MustPress("GameManager.OnClickJobs");
      return MustPress("JobsPanelScript.OnClickJobs");
    }
    // Death is called by name, without playing up to it.
    if (screen == "death") return MustCall("GameManager.Die", "1");
    FAIL() << "no screen " << screen;
  }
};

TEST_F(Focus, ArrowKeysReachTheNeighbourInThatDirection) {
  // One key press from one button. The starting text is split at its first space into handler and
  // argument, so "JobsPanelScript.OnClickBack officeJobsPanel" focuses the back button of that
  // panel.
  struct Case {
    const char* screen;
    const char* from;  // handler and argument, as `press` takes them
    app::Key key;
    const char* to;
  };
  // Moves need not undo each other: down from portrait 3 reaches the proceed button, but up from
  // there reaches portrait 2. Where nothing lies in the direction, focus stays, as with right from
  // portrait 4. The pad rows check that its directions work like the arrows.
  const Case cases[] = {
      {"creation", "GameManager.OnClickChooseAvatar 1", Key::Right, "GameManager.OnClickChooseAvatar 2"},
      {"creation", "GameManager.OnClickChooseAvatar 4", Key::Right, "GameManager.OnClickChooseAvatar 4"},
      {"creation", "GameManager.OnClickChooseAvatar 1", Key::Up, "input nameText"},
      {"creation", "GameManager.OnClickChooseAvatar 4", Key::Up, "GameManager.OnClickGenderChange"},
      {"creation", "GameManager.OnClickChooseAvatar 3", Key::Down, "GameManager.OnClickProceed"},
      {"creation", "GameManager.OnClickProceed", Key::Up, "GameManager.OnClickChooseAvatar 2"},
      {"main", "MainPanelScript.OnClickHunger", Key::Right, "MainPanelScript.OnClickHealth"},
      {"main", "MainPanelScript.OnClickHealth", Key::Left, "MainPanelScript.OnClickHunger"},
      {"main", "MainPanelScript.OnClickHunger", Key::Down, "LifePanelScript.OnClickLife"},
      {"main", "MainPanelScript.OnClickHealth", Key::PadDown, "LifePanelScript.OnClickLife"},
      {"main", "LifePanelScript.OnClickLife", Key::Down, "GameManager.OnClickEducation"},
      {"main", "GameManager.OnClickItems", Key::Up, "LifePanelScript.OnClickLife"},
      {"main", "GameManager.OnClickMain", Key::Left, "GameManager.OnClickMain"},  // nothing lies left
      {"main", "MainPanelScript.OnClickHunger", Key::Up, "Log.Clear"},
      {"settings", "SettingsPanelScript.OnClickSound", Key::Right, "SettingsPanelScript.OnClikcStore"},
      {"settings", "SettingsPanelScript.OnClickSound", Key::Down, "SettingsPanelScript.OnClickRate"},
      {"settings", "ShareAndRate.RateUs", Key::PadUp, "SettingsPanelScript.OnClickMoreApps"},
      {"settings", "Ads.openPromo2", Key::Down, "Ads.openPromo5"},
      {"settings", "Ads.openPromo5", Key::Right, "Ads.openPromo6"},
      {"office", "JobsPanelScript.OnClickJob1", Key::Down, "JobsPanelScript.OnClickJob2"},
      {"office", "JobsPanelScript.OnClickJob12", Key::Down, "MainPanelScript.OnClickEatFrom officeJobsPanel"},
      {"office", "MainPanelScript.OnClickEatFrom officeJobsPanel", Key::Left, "JobsPanelScript.OnClickBack officeJobsPanel"},
      {"office", "MainPanelScript.OnClickEatFrom officeJobsPanel", Key::Right,
       "MainPanelScript.OnClickHealFrom officeJobsPanel"},
      {"death", "GameManager.RestartLife", Key::Down, "GameManager.WatchVide"},
      {"death", "GameManager.WatchVide", Key::PadUp, "GameManager.RestartLife"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + ": from " + c.from);
    // Without an empty store, the second row would find the character made by the first and never
    // see the creation screen.
    Wipe();
    Boot();
    Open(c.screen);
    const std::string from = c.from;
    const auto space = from.find(' ');
    FocusOn(from.substr(0, space), space == std::string::npos ? "" : from.substr(space + 1));
    Key(c.key);
    EXPECT_EQ(Focused(), c.to);
  }
}

TEST_F(Focus, EachScreenAndOverlayStartsOnASensibleButton) {
  Boot();
  EXPECT_EQ(Focused(), "GameManager.OnClickChooseAvatar 1");
  MustPress("GameManager.OnClickChooseAvatar", "2");
  // The name is put straight into the field; with the portrait it completes the form, which
  // proceeding needs.
  ui("nameText").SetText("Alex");
  MustPress("GameManager.OnClickProceed");
  EXPECT_EQ(Focused(), "Tutorial.OnClick") << "the tutorial covers the main screen";
  while (Visible("tutorialPanel")) Key(Key::Return);
  EXPECT_EQ(Focused(), "MainPanelScript.OnClickHunger");
  MustPress("GameManager.OnClickItems");
  EXPECT_EQ(Focused(), "ItemsPanelScript.OnClickLodging");
  MustPress("ItemsPanelScript.OnClickLodging");
  EXPECT_EQ(Focused(), "ItemsPanelScript.OnClickBuyLodging 0");
  MustPress("ItemsPanelScript.OnClickBack", "lodgingPanel");
  EXPECT_EQ(Focused(), "ItemsPanelScript.OnClickLodging") << "back returns to the button that opened the shop";
  MustCall("GameManager.Die", "1");
  // Death brings up its panel over whatever was open, and focus moves there without a key being
  // pressed.
  EXPECT_EQ(Focused(), "GameManager.RestartLife");
}

TEST_F(Focus, TheFormThatBecomesCompleteTakesFocusToStartLife) {
  Boot();
  ui("nameText").SetText("Alex");
  // The name is in already, so choosing a portrait is the last step and makes the form complete.
  FocusOn("GameManager.OnClickChooseAvatar", "3");
  Key(Key::Space);
  EXPECT_EQ(Focused(), "GameManager.OnClickProceed");
  // Return presses the button that focus jumped to, so the form is finished without moving by
  // hand.
  Key(Key::Return);
  EXPECT_EQ(Field("GameManager.dataNew.player.name"), "Alex");
  EXPECT_EQ(Focused(), "Tutorial.OnClick");
}

TEST_F(Focus, NeverRestsOnAHiddenOrCoveredButton) {
  Boot();
  FocusOn("GameManager.OnClickChooseAvatar", "3");
  // As the gender switch does, whichever way focus reached it.
  ui("maleProfiles").Hide();
  ui("femaleProfiles").Show();
  // Portraits 1 to 4 are the male ones, so 5 is the first female one. Focus falls to the start of
  // the new group, not to the counterpart of portrait 3.
  EXPECT_EQ(Focused(), "GameManager.OnClickChooseAvatar 5");
  // Back to the male portraits, because CreateCharacter chooses number 1 among them.
  ui("femaleProfiles").Hide();
  ui("maleProfiles").Show();
  CreateCharacter();
  FocusOn("MainPanelScript.OnClickHealth");
  ui("tutorialPanel").Show();  // an overlay that covers the screen
  EXPECT_EQ(Focused(), "Tutorial.OnClick");
  ui("tutorialPanel").Hide();
  EXPECT_EQ(Focused(), "MainPanelScript.OnClickHealth") << "focus comes back to where it was";
  // Whatever moves it, focus is always one of the buttons a player could click.
  const auto clickable = game->ui().ClickableButtons();
  // These keys only move focus and press nothing, so the list of clickable buttons taken before
  // the loop stays true throughout. A null focus would fail the check too, as it is not in the
  // list.
  for (app::Key key : {Key::Tab, Key::Tab, Key::Down, Key::Right, Key::ShiftTab, Key::Up, Key::Left}) {
    Key(key);
    const auto* f = game->keys().focused();
    EXPECT_NE(std::find(clickable.begin(), clickable.end(), f), clickable.end()) << Focused();
  }
}

TEST_F(Focus, TabWalksReadingOrderAndWraps) {
  Boot();
  CreateCharacter();
  std::vector<std::string> walked;
  // One step more than there are buttons, to record the wrap: three buttons A, B, C give A, B, C,
  // A.
  for (std::size_t i = 0; i <= game->ui().ClickableButtons().size(); ++i) {
    walked.push_back(Focused());
    Key(Key::Tab);
  }
  std::vector<std::string> expected;
  for (const auto* b : game->ui().ClickableButtons()) expected.push_back(b->binding()->Describe());
  // From Eat, in the order `buttons` answers, round to Eat again.
  std::rotate(expected.begin(), std::find(expected.begin(), expected.end(), "MainPanelScript.OnClickHunger"),
              expected.end());
  // The first button is repeated at the end to match that extra step.
  expected.push_back(expected.front());
  EXPECT_EQ(walked, expected);
  // The loop also pressed Tab after its last record, so focus is on the second button. One step
  // back reaches the first and another wraps to the last.
  Key(Key::ShiftTab);
  Key(Key::ShiftTab);
  // The final entry is the repeated first button, so the last distinct one is second from the end:
  // C in A, B, C, A.
  EXPECT_EQ(Focused(), expected[expected.size() - 2]);
}

TEST_F(Focus, EscapeAndBGoBackAndStartOpensTheSettings) {
  Boot();
  CreateCharacter();
  Key(Key::PadStart);
  EXPECT_EQ(Field("GameManager.currentPanel"), "settingsPanel");
  // Opens the shop over the settings, so that Escape has an overlay to close.
  MustPress("SettingsPanelScript.OnClikcStore");
  Key(Key::Escape);
  EXPECT_FALSE(Visible("iapPanel"));
  MustPress("GameManager.OnClickJobs");
  MustPress("JobsPanelScript.OnClickBank");
  EXPECT_EQ(Focused(), "input inputFieldText");
  Key(Key::PadB);  // leaves the amount field
  EXPECT_EQ(Focused(), "JobsPanelScript.OnClickDeposit");
  // The first B only left the amount field; this one leaves the bank, and focus returns to the
  // button that opened it.
  Key(Key::PadB);
  EXPECT_FALSE(Visible("bankPanel"));
  EXPECT_EQ(Focused(), "JobsPanelScript.OnClickBank");
  MustCall("GameManager.Die", "1");
  Key(Key::PadStart);  // the death panel covers the bottom bar
  EXPECT_TRUE(Visible("diePanel"));
  // Handle is called directly because the Key helper drops its result; false says the key did
  // nothing.
  EXPECT_FALSE(game->keys().Handle(Key::Escape)) << "the death panel has no back";
}

TEST_F(Focus, TheNameFieldTakesTextAsOneLine) {
  Boot();
  FocusOn("GameManager.OnClickChooseAvatar", "1");
  Key(Key::Up);
  ASSERT_EQ(Focused(), "input nameText");
  auto& keys = game->keys();
  // The line break and the tab are dropped and the letters on either side join up.
  keys.Type("Al\nex\t");
  // The delete character is a control character, not text, and adds nothing.
  keys.Type("\x7f");
  keys.Type(" \xc2\x85\xe5\xa4\xaa\xe9\x83\x8e");  // a C1 line break, then two kanji
  EXPECT_EQ(Text("nameText"), "Alex \xe5\xa4\xaa\xe9\x83\x8e");
  // The character removed is three bytes long; taking a single byte would leave broken UTF-8.
  Key(Key::Backspace);
  EXPECT_EQ(Text("nameText"), "Alex \xe5\xa4\xaa") << "one whole character goes";
  const std::string longName(300, 'x');
  keys.Type(longName);
  // The limit counts characters, not bytes: "Alex " and one kanji make 6, which leaves room for 58
  // of the 300.
  EXPECT_EQ(Text("nameText"), "Alex \xe5\xa4\xaa" + std::string(58, 'x')) << "a long name is cut at 64 characters";
  Key(Key::Left);
  EXPECT_EQ(Focused(), "input nameText") << "the arrow keys stay with the text";
  Key(Key::Space);  // the space itself comes as text
  // Had the key typed a space itself, the last character would no longer be x, and a real keyboard
  // would enter two.
  EXPECT_EQ(Text("nameText").back(), 'x');
  // Text goes only to a focused input.
  Key(Key::Down);
  // Focus is on a button now, so this text goes nowhere.
  keys.Type("more");
  EXPECT_EQ(Text("nameText").back(), 'x');
}

TEST_F(Focus, AControllerAloneTypesANameOnTheScreensKeyboard) {
  Boot();
  Key(Key::PadRight);
  Key(Key::PadA);  // the second portrait; the name is what the form lacks now
  // Focus goes to whatever the form still lacks. With the name filled in first, the same choice
  // would lead to the proceed button.
  EXPECT_EQ(Focused(), "input nameText");
  Key(Key::PadA);
  ASSERT_TRUE(Visible("keyboardPanel"));
  EXPECT_EQ(Focused(), "Keyboard.OnClickKey 0") << "the keyboard starts on its first key";
  // Down to the row that starts with Q, then A below it: a capital, then small letters.
  Key(Key::PadDown);
  Key(Key::PadDown);
  // Each step down moves ten keys on: 0, 10, 20.
  EXPECT_EQ(Focused(), "Keyboard.OnClickKey 20");
  Key(Key::PadA);
  Key(Key::PadRight);
  Key(Key::PadRight);
  // Two steps right of key 20 lie A, S, D. Only the first letter of a word is a capital, so
  // pressing D twice gives "Add".
  Key(Key::PadA);  // D
  Key(Key::PadA);
  EXPECT_EQ(Text("nameText"), "Add");
  EXPECT_EQ(Text("keyboardText"), "Add") << "the keyboard shows what the field holds";
  // These keys are pressed by number, without walking to them: "Add" becomes "Ad", then "Ad ",
  // then "Ad M".
  MustPress("Keyboard.OnClickKey", "40");  // delete
  MustPress("Keyboard.OnClickKey", "39");  // space
  MustPress("Keyboard.OnClickKey", "36");  // M, a capital after a space
  EXPECT_EQ(Text("nameText"), "Ad M");
  Key(Key::PadB);  // Done
  EXPECT_FALSE(Visible("keyboardPanel"));
  EXPECT_EQ(Focused(), "GameManager.OnClickProceed") << "the form is complete";
  Key(Key::PadA);
  // The record takes the name when the form is sent, so this is read only after the proceed button
  // is pressed.
  EXPECT_EQ(Field("GameManager.dataNew.player.name"), "Ad M");
}

// Looking up a key name needs no game, so this test stands outside the fixture.
TEST(KeyNames, EveryNameOfTheContractIsAKey) {
  for (const char* name : {"tab", "shift+tab", "up", "down", "left", "right", "return", "space", "escape",
                           "backspace", "pad:a", "pad:b", "pad:start", "pad:up", "pad:down", "pad:left",
                           "pad:right"}) {
    EXPECT_TRUE(app::KeyNamed(name).has_value()) << name;
  }
  // Names match exactly: capitals count, "enter" is not another word for return, and shift goes
  // with tab but not with up.
  for (const char* name : {"", "Tab", "enter", "pad:x", "shift+up"}) EXPECT_FALSE(app::KeyNamed(name)) << name;
}

}  // namespace
