// The tutorial overlay: page 0 at every showing, one page further per tap,
// closed by the tap on the last page; pages counted afresh each time.
#include "tests/unit/game_fixture.h"

namespace {

class Tutorial : public lifetest::GameTest {
 protected:
  void BootWithPages(int pages) {
    content = lifetest::TestContent();
    content.tutorialPages.clear();
    for (int i = 0; i < pages; ++i) content.tutorialPages.push_back("page " + std::to_string(i));
    Boot(content);
  }
  // Character creation ends by showing the overlay.
  void Proceed() {
    MustPress("GameManager.OnClickChooseAvatar", "1");
    ui("nameText").SetText("Alex");
    MustPress("GameManager.OnClickProceed");
  }
  std::vector<bool> PagesShown() {
    std::vector<bool> shown;
    for (const auto& page : ui("tutorialPanel").children()) shown.push_back(page->shown());
    return shown;
  }
  core::Content content;
};

TEST_F(Tutorial, ThreePagesArePagedInOrderAndTheThirdTapCloses) {
  BootWithPages(3);
  Proceed();
  EXPECT_TRUE(Visible("tutorialPanel"));
  EXPECT_EQ(PagesShown(), (std::vector<bool>{true, false, false}));
  // The overlay covers the game until it closes.
  EXPECT_NE(Press("GameManager.OnClickJobs"), "");
  ClearClicks();

  MustPress("Tutorial.OnClick");
  EXPECT_EQ(PagesShown(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Field("Tutorial.counter"), 1);
  MustPress("Tutorial.OnClick");
  EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, true}));
  MustPress("Tutorial.OnClick");
  EXPECT_FALSE(ui("tutorialPanel").shown());
  EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Clicks(), 0);
  MustPress("GameManager.OnClickJobs");

  // A second showing starts again at page 0 and takes three taps again.
  ui("tutorialPanel").Show();
  EXPECT_EQ(PagesShown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Field("Tutorial.counter"), 0);
  MustPress("Tutorial.OnClick");
  MustPress("Tutorial.OnClick");
  EXPECT_TRUE(Visible("tutorialPanel"));
  MustPress("Tutorial.OnClick");
  EXPECT_FALSE(Visible("tutorialPanel"));
}

TEST_F(Tutorial, OnePageClosesOnTheFirstTap) {
  BootWithPages(1);
  Proceed();
  EXPECT_EQ(PagesShown(), (std::vector<bool>{true}));
  MustPress("Tutorial.OnClick");
  EXPECT_FALSE(ui("tutorialPanel").shown());
  EXPECT_EQ(PagesShown(), (std::vector<bool>{false}));
}

TEST_F(Tutorial, PagesAreCountedAfreshAtEachShowing) {
  BootWithPages(2);
  Proceed();
  EXPECT_EQ(Field("Tutorial.childCount"), 2);
  MustPress("Tutorial.OnClick");
  MustPress("Tutorial.OnClick");
  ASSERT_FALSE(ui("tutorialPanel").shown());

  auto& added = game->ui().Add(ui("tutorialPanel"), "tutorialPageAdded", platform::ui::Kind::Button, {0, 0, 360, 640});
  added.Bind({"Tutorial.OnClick", std::nullopt});
  added.Hide();
  ui("tutorialPanel").Show();
  EXPECT_EQ(Field("Tutorial.childCount"), 3);
  MustPress("Tutorial.OnClick");
  MustPress("Tutorial.OnClick");
  EXPECT_TRUE(added.visible());
  MustPress("Tutorial.OnClick");
  EXPECT_FALSE(ui("tutorialPanel").shown());
  EXPECT_FALSE(added.shown());
}

// Without a page there is nothing to tap: the overlay would cover the game for good.
TEST_F(Tutorial, AnOverlayWithoutPagesClosesAtOnceAndSaysWhy) {
  BootWithPages(0);
  Proceed();
  EXPECT_FALSE(ui("tutorialPanel").shown());
  EXPECT_TRUE(Logged("the tutorial has no pages; closing it"));
  MustPress("GameManager.OnClickJobs");
}

}  // namespace
