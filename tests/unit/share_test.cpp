// Share and rate: the share text and subject, the chooser that comes up
// after the frame, rating in the store app; and the desktop's share sheet
// with its clipboard and e-mail choices.
#include "platform/desktop/desktop_share.h"
#include "tests/unit/game_fixture.h"

namespace {

class ShareAndRate : public lifetest::GameTest {
 protected:
  // The name is saved before Boot so that the game starts on the main screen, where the settings
  // button can be pressed. ClearClicks then drops any click made on the way, so the zero counts in
  // the tests speak only of the share and rate buttons.
  void SetUp() override {
    store.SetString("Name", "Alex");
    Boot();
    MustPress("GameManager.OnClickSettings");
    ClearClicks();
  }
};

// The store details address with the test identity's package identifier, com.example.lifesim,
// added at its end.
const char* const kBody = "https://play.google.com/store/apps/details?id=com.example.lifesim";

TEST_F(ShareAndRate, TextAndSubjectComeFromTheStoreAddressAndTheAppsIdentity) {
  EXPECT_EQ(Field("ShareAndRate.body"), kBody);
  EXPECT_EQ(Field("ShareAndRate.subject"), "lifesim");
}

// The chooser comes up once the frame is over, one per press.
TEST_F(ShareAndRate, EachPressSharesOnceAtTheEndOfTheFrame) {
  MustPress("ShareAndRate.OnAndroidTextSharingClick");
  MustPress("ShareAndRate.OnAndroidTextSharingClick");
  // Both presses are only queued at this point, and nothing reaches the share sheet before
  // EndFrame.
  EXPECT_TRUE(shareSheet.shares.empty());
  game->EndFrame();
  ASSERT_EQ(shareSheet.shares.size(), 2u);
  for (const auto& share : shareSheet.shares) {
    EXPECT_EQ(share.title, "Share Via");
    EXPECT_EQ(share.type, "text/plain");
    EXPECT_EQ(share.subject, "lifesim");
    EXPECT_EQ(share.text, kBody);
  }
  // A second frame end adds nothing, so the queue was emptied by the first one; otherwise the
  // count would be 4 here.
  game->EndFrame();
  EXPECT_EQ(shareSheet.shares.size(), 2u);
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(ShareAndRate, TheiOSButtonDoesNothing) {
  MustCall("ShareAndRate.OniOSTextSharingClick");
  // Shares reach the sheet only when a frame ends, so without this call the empty check would pass
  // even if the handler had queued one.
  game->EndFrame();
  EXPECT_TRUE(shareSheet.shares.empty());
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(ShareAndRate, RateUsOpensTheStoreAppAtThisAppsOwnPage) {
  MustPress("ShareAndRate.RateUs");
  // The identity changes while the game runs, so the second address shows that the identifier is
  // read at each press and not kept from Boot.
  backends->identity.packageId = "org.someone.else";
  MustPress("ShareAndRate.RateUs");
  EXPECT_EQ(opener.opened,
            (std::vector<std::string>{"market://details?id=com.example.lifesim", "market://details?id=org.someone.else"}));
  EXPECT_EQ(Clicks(), 0);

  backends->identity.packageId = "";
  // The recorder still holds the two addresses opened above and must be emptied before the refusal
  // is checked.
  opener.opened.clear();
  MustPress("ShareAndRate.RateUs");
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(Logged("not opening the store app for rating: the app has no package identifier"));
}

// Tests the desktop sheet alone, without booting a game. Members are constructed in the order they
// are declared, so sheet stays last: its initialiser takes opener and log.
class DesktopShare : public ::testing::Test {
 protected:
  DesktopShare() { log.SetEchoToStderr(false); }
  platform::Logger log;
  platform::RecordingOpener opener;
  platform::DesktopShareSheet sheet{opener, log};
};

struct MailCase {
  const char* what;
  // A std::string and not a char pointer, so that the NUL case can keep all three of its bytes.
  std::string subject;
  std::string text;
  const char* address;
};

// Nothing but letters, digits and -._~ is left as it is: no character of the
// subject or text can end its field, add a field or change the recipient.
TEST_F(DesktopShare, TheEmailAddressEncodesEveryCharacterThatCouldChangeIt) {
  // A space becomes %20 while a plus sign becomes %2B, so the two stay distinct. An existing CR LF
  // and a lone LF both give %0D%0A, with no CR doubled. Bytes beyond ASCII are encoded one by one,
  // so the two bytes C3 A9 give %C3%A9.
  const MailCase cases[] = {
      {"plain", "lifesim", "https://play.google.com/store/apps/details?id=org.lifesim.game",
       "mailto:?subject=lifesim&body=https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dorg.lifesim.game"},
      {"field breakers", "a&cc=x@y.z", "b#c?d=e%f+g h",
       "mailto:?subject=a%26cc%3Dx%40y.z&body=b%23c%3Fd%3De%25f%2Bg%20h"},
      {"line breaks become CR LF once", "one\ntwo", "x\r\ny\nz",
       "mailto:?subject=one%0D%0Atwo&body=x%0D%0Ay%0D%0Az"},
      {"bytes beyond ASCII and quotes", "caf\xc3\xa9", "'\"<>;$`\\|",
       "mailto:?subject=caf%C3%A9&body=%27%22%3C%3E%3B%24%60%5C%7C"},
      {"empty", "", "", "mailto:?subject=&body="},
      {"a NUL byte", std::string("a\0b", 3), "-._~", "mailto:?subject=a%00b&body=-._~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::DesktopShareSheet::MailtoAddress(c.subject, c.text), c.address);
  }
}

TEST_F(DesktopShare, EachShareBringsUpItsOwnChooserWithItsTitle) {
  int offers = 0;
  sheet.OnOffer([&offers] { ++offers; });
  sheet.Share({"lifesim", "first", "Share Via", "text/plain"});
  sheet.Share({"lifesim", "second", "Share Via", "text/plain"});
  // The callback runs for each Share, even while an earlier chooser is still waiting, yet current
  // stays on the oldest share.
  EXPECT_EQ(offers, 2);
  ASSERT_EQ(sheet.waiting(), 2u);
  EXPECT_EQ(sheet.current()->title, "Share Via");
  EXPECT_EQ(sheet.current()->text, "first");
  const auto& options = platform::DesktopShareSheet::Options();
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0].choice, platform::DesktopShareSheet::Choice::CopyText);
  EXPECT_EQ(options[1].choice, platform::DesktopShareSheet::Choice::SendEmail);

  sheet.Dismiss();
  EXPECT_EQ(sheet.current()->text, "second");
  sheet.Dismiss();
  // With nothing waiting, current is a null pointer, so a caller has to test it before reading a
  // title or text.
  EXPECT_EQ(sheet.current(), nullptr);
  sheet.Dismiss();  // nothing left: nothing happens
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(DesktopShare, CopyPutsTheTextOnTheClipboardAndEmailOpensTheAddress) {
  std::vector<std::string> clipboard;
  // The function's result tells the sheet whether the copy worked; a false result is logged as a
  // refusal, as the last test shows.
  sheet.SetClipboard([&clipboard](const std::string& text) {
    clipboard.push_back(text);
    return true;
  });
  sheet.Share({"lifesim", "the text", "Share Via", "text/plain"});
  sheet.Share({"life sim", "a&b", "Share Via", "text/plain"});
  // Each choice acts on the oldest waiting share and removes it, so the copy takes "the text" and
  // the e-mail takes the second share.
  sheet.Choose(platform::DesktopShareSheet::Choice::CopyText);
  sheet.Choose(platform::DesktopShareSheet::Choice::SendEmail);
  EXPECT_EQ(clipboard, std::vector<std::string>{"the text"});
  EXPECT_EQ(opener.opened, std::vector<std::string>{"mailto:?subject=life%20sim&body=a%26b"});
  EXPECT_EQ(sheet.waiting(), 0u);
}

TEST_F(DesktopShare, ACopyThatCannotBeDoneIsLogged) {
  std::vector<std::string> lines;
  log.AddCallback([&lines](const std::string& m, const std::string&, platform::LogType) { lines.push_back(m); });
  sheet.Share({"s", "t", "Share Via", "text/plain"});
  // No clipboard function has been set yet, which gives the first of the two expected lines; the
  // function set next returns false and gives the second.
  sheet.Choose(platform::DesktopShareSheet::Choice::CopyText);
  sheet.SetClipboard([](const std::string&) { return false; });
  sheet.Share({"s", "t", "Share Via", "text/plain"});
  sheet.Choose(platform::DesktopShareSheet::Choice::CopyText);
  EXPECT_EQ(lines, (std::vector<std::string>{"cannot copy the shared text: this desktop has no clipboard",
                                              "cannot copy the shared text: the clipboard refused it"}));
}

}  // namespace
