// Mouse and touch in window pixels reach the logical button under them, with
// the driver's hit-testing; Escape and typing do what a player expects.
#include <gtest/gtest.h>

#include "app/window/InputRouter.h"
#include "small_scene.h"

namespace {

using window::InputRouter;
using window::View;

class Router : public ::testing::Test {
 protected:
  Router()
      : router(scene.ui, {[this](float x, float y) {
                            // What Game::ClickAt does: the topmost button at the point.
                            auto* hit = scene.ui.HitTest(x, y);
                            clicked.push_back(hit ? hit->name() : "nothing");
                          },
                          [this](const std::string& h, const std::string& a) { pressed.push_back(h + " " + a); }}) {}

  // Presses and lets go at the same point of an output.
  void Tap(const View& v, float px, float py) {
    router.PointerDown(v, px, py);
    router.PointerUp(v, px, py);
  }

  sdltest::SmallScene scene;
  std::vector<std::string> clicked;
  std::vector<std::string> pressed;
  InputRouter router;
};

TEST_F(Router, WindowPixelsReachTheLogicalButtonAtAnySize) {
  struct Case {
    int w, h;
    float px, py;
    std::vector<std::string> clicked;
  };
  const Case cases[] = {
      {360, 640, 96, 148, {"workButton"}},       // 1:1
      {540, 960, 144, 222, {"workButton"}},      // the default window: 1.5 pixels a unit
      {720, 1280, 700, 1200, {"tabJobs"}},       // high density
      {1000, 640, 320 + 90, 600, {"tabMain"}},   // letterboxed: the screen starts at x 320
      {1000, 640, 100, 148, {}},                 // on the bar beside the screen: no click
      {540, 960, 500, 600, {}},                  // on no button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    clicked.clear();
    Tap(View(c.w, c.h), c.px, c.py);
    EXPECT_EQ(clicked, c.clicked);
  }
}

TEST_F(Router, ACoveredButtonTakesNoClick) {
  scene.tutorial->Show();
  Tap(View(360, 640), 96, 148);  // the work button, under the tutorial
  EXPECT_EQ(clicked, std::vector<std::string>{"tutorialPage0"});
  scene.tutorial->child(0)->Hide();  // the overlay alone still blocks
  clicked.clear();
  Tap(View(360, 640), 96, 148);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(Router, AButtonClicksOnlyWhenLetGoOverIt) {
  const View v(360, 640);
  router.PointerDown(v, 96, 148);
  EXPECT_EQ(router.pressed(), scene.work);
  router.PointerMove(v, 300, 400);  // slid off
  EXPECT_EQ(router.pressed(), nullptr);
  router.PointerUp(v, 300, 400);
  EXPECT_TRUE(clicked.empty());

  // Something came in front between the press and the release.
  router.PointerDown(v, 96, 148);
  scene.tutorial->Show();
  router.PointerUp(v, 96, 148);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(Router, EscapeIsTheBackButtonOfTheOpenSubPanel) {
  router.Escape();  // no sub-panel open
  EXPECT_TRUE(pressed.empty());
  scene.shop->Show();
  router.Escape();
  EXPECT_EQ(pressed, std::vector<std::string>{"MainPanelScript.OnClickBack hungerPanel"});
  scene.tutorial->Show();  // covers the back button: Escape may not reach past it
  router.Escape();
  EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(Router, TypingGoesToTheClickedInputOnly) {
  const View v(540, 960);
  router.Type("ignored");  // nothing focused
  EXPECT_EQ(scene.input->text(), "");
  Tap(v, 200, 390);  // the input at logical (16..344, 240..280)
  ASSERT_EQ(router.focused(), scene.input);
  router.Type("Zo\xc3\xab");  // "Zoë": the last letter is two bytes
  EXPECT_EQ(scene.input->text(), "Zo\xc3\xab");
  router.Backspace();
  EXPECT_EQ(scene.input->text(), "Zo");
  router.Type("a\nb");  // a pasted line break is refused whole
  EXPECT_EQ(scene.input->text(), "Zo");
  router.Type(std::string(40, 'x'));  // longer than an input takes
  EXPECT_EQ(scene.input->text(), "Zo");
  router.Escape();  // leaves the input, presses nothing
  EXPECT_EQ(router.focused(), nullptr);
  EXPECT_TRUE(pressed.empty());
  router.Type("z");
  EXPECT_EQ(scene.input->text(), "Zo");
}

TEST_F(Router, AnInputThatIsHiddenOrCoveredTakesNoTyping) {
  const View v(360, 640);
  Tap(v, 100, 260);
  ASSERT_EQ(router.focused(), scene.input);
  scene.screen->Hide();
  router.Tick();
  EXPECT_EQ(router.focused(), nullptr);
  scene.screen->Show();
  scene.tutorial->Show();
  Tap(v, 100, 260);
  EXPECT_EQ(router.focused(), nullptr);
}

}  // namespace
