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
      : keys(scene.ui, app::GameKeyRules(scene.ui),
             [this](const platform::ui::Binding& b) { pressed.push_back(b.Describe()); }),
        router(scene.ui, keys, [this](float x, float y) {
          // What Game::ClickAt does: the topmost button at the point.
          auto* hit = scene.ui.HitTest(x, y);
          clicked.push_back(hit ? hit->name() : "nothing");
        }) {}

  // Presses and lets go at the same point of an output.
  void Tap(const View& v, float px, float py) {
    router.PointerDown(v, px, py);
    router.PointerUp(v, px, py);
  }

  sdltest::SmallScene scene;
  std::vector<std::string> clicked;
  std::vector<std::string> pressed;
  app::Keys keys;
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
  keys.Handle(app::Key::Escape);  // no sub-panel open
  EXPECT_TRUE(pressed.empty());
  scene.shop->Show();
  keys.Handle(app::Key::Escape);
  EXPECT_EQ(pressed, std::vector<std::string>{"MainPanelScript.OnClickBack hungerPanel"});
  scene.tutorial->Show();  // covers the back button: Escape may not reach past it
  keys.Handle(app::Key::Escape);
  EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(Router, TypingGoesToTheClickedInputOnly) {
  const View v(540, 960);
  keys.Type("ignored");  // the input has no focus
  EXPECT_EQ(scene.input->text(), "");
  Tap(v, 200, 390);  // the input at logical (16..344, 240..280)
  ASSERT_EQ(router.focused(), scene.input);
  keys.Type("Zo\xc3\xab");  // "Zoë": the last letter is two bytes
  EXPECT_EQ(scene.input->text(), "Zo\xc3\xab");
  keys.Handle(app::Key::Backspace);
  EXPECT_EQ(scene.input->text(), "Zo");
  keys.Type("a\nb\r\tc");  // a pasted line break is dropped, and only it
  EXPECT_EQ(scene.input->text(), "Zoabc");
  keys.Type(std::string(40, 'x'));  // a name of any length
  EXPECT_EQ(scene.input->text(), "Zoabc" + std::string(40, 'x'));
  keys.Handle(app::Key::Escape);  // leaves the input, presses nothing
  EXPECT_EQ(router.focused(), nullptr);
  EXPECT_TRUE(pressed.empty());
  keys.Type("z");
  EXPECT_EQ(scene.input->text(), "Zoabc" + std::string(40, 'x'));
}

TEST_F(Router, AnInputThatIsHiddenOrCoveredTakesNoTyping) {
  const View v(360, 640);
  Tap(v, 100, 260);
  ASSERT_EQ(router.focused(), scene.input);
  scene.screen->Hide();
  EXPECT_EQ(router.focused(), nullptr);
  scene.screen->Show();
  scene.tutorial->Show();
  Tap(v, 100, 260);
  EXPECT_EQ(router.focused(), nullptr);
}

TEST_F(Router, TheRingShowsFromTheFirstKeyUntilThePointerIsUsed) {
  EXPECT_EQ(router.ring(), nullptr);
  keys.Handle(app::Key::ShiftTab);  // round to the last tab
  ASSERT_NE(router.ring(), nullptr);
  EXPECT_EQ(router.ring(), keys.focused());
  Tap(View(360, 640), 96, 148);
  EXPECT_EQ(router.ring(), nullptr);
}

}  // namespace
