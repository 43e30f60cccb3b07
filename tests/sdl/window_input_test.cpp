// The window's events as SDL delivers them reach the game: touches (and not
// SDL's mouse copies of them), the keyboard with its text, and a game
// controller plugged in while the game runs, driven through SDL's virtual
// joystick.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../unit/game_fixture.h"
#include "app/window/Chrome.h"
#include "app/window/InputRouter.h"

namespace {

const window::View kView(540, 960);  // the window's default size: 1.5 pixels a unit

class WindowInputTest : public lifetest::GameTest {
 protected:
  void SetUp() override {
    Boot();
    chrome = std::make_unique<window::Chrome>(window::Chrome::Actions{
        [] {}, [this](platform::DesktopShareSheet::Choice c) { choices.push_back(c); }, [this] { ++dismissals; },
        [](const std::string&) {}, [] {}});
    input = std::make_unique<window::WindowInput>(*game, *chrome);
  }
  void TearDown() override {
    input.reset();
    chrome.reset();
  }

  std::string Focused() {
    const auto* f = game->keys().focused();
    return f ? (f->binding() && f->kind() == platform::ui::Kind::Button ? f->binding()->Describe() : f->name())
             : "none";
  }
  // A touch at a logical point of the screen, in SDL's normalised finger coordinates.
  void Finger(Uint32 type, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.x = x / 360.0f;
    ev.tfinger.y = y / 640.0f;
    input->Handle(ev, kView, 1.0f);
  }
  // What SDL adds for a touch: a left mouse button from the touch mouse.
  void TouchMouse(Uint32 type, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.which = SDL_TOUCH_MOUSEID;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = static_cast<int>(x * 1.5f);
    ev.button.y = static_cast<int>(y * 1.5f);
    input->Handle(ev, kView, 1.0f);
  }
  void KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    ev.key.keysym.mod = mod;
    input->Handle(ev, kView, 1.0f);
  }
  void TextEvent(const char* text) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    SDL_strlcpy(ev.text.text, text, sizeof ev.text.text);
    input->Handle(ev, kView, 1.0f);
  }
  // Hands every event SDL has queued to the window's input, as its loop does.
  void Pump() {
    SDL_JoystickUpdate();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) input->Handle(ev, kView, 1.0f);
  }

  std::unique_ptr<window::Chrome> chrome;
  std::unique_ptr<window::WindowInput> input;
  std::vector<platform::DesktopShareSheet::Choice> choices;
  int dismissals = 0;
};

TEST_F(WindowInputTest, ATouchClicksOnceAndSlidingOffCancels) {
  // The gender switch, at logical (230..344, 118..154).
  Finger(SDL_FINGERDOWN, 280, 136);
  TouchMouse(SDL_MOUSEBUTTONDOWN, 280, 136);
  Finger(SDL_FINGERUP, 280, 136);
  TouchMouse(SDL_MOUSEBUTTONUP, 280, 136);
  EXPECT_EQ(Text("genderText"), "Female") << "one tap, one switch";

  Finger(SDL_FINGERDOWN, 280, 136);
  Finger(SDL_FINGERMOTION, 280, 400);
  Finger(SDL_FINGERUP, 280, 400);
  EXPECT_EQ(Text("genderText"), "Female") << "a finger that slid off clicks nothing";

  Finger(SDL_FINGERDOWN, 138, 236);  // a female portrait
  Finger(SDL_FINGERUP, 138, 236);
  EXPECT_EQ(ui("avatarImageInfo").picture(), std::optional<std::string>("Profile6"));
}

TEST_F(WindowInputTest, TheKeyboardCreatesACharacter) {
  EXPECT_EQ(Focused(), "GameManager.OnClickChooseAvatar 1");
  KeyDown(SDLK_RIGHT);
  KeyDown(SDLK_SPACE);
  TextEvent(" ");  // the text of the same key, which a button press does not type
  EXPECT_EQ(ui("avatarImageInfo").picture(), std::optional<std::string>("Profile2"));
  EXPECT_EQ(Focused(), "nameText") << "what the form lacks now";
  TextEvent("Al");
  KeyDown(SDLK_SPACE);
  TextEvent(" ");
  TextEvent("Ex");
  KeyDown(SDLK_BACKSPACE);
  EXPECT_EQ(Text("nameText"), "Al E");
  KeyDown(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(Focused(), "Log.Clear");
  KeyDown(SDLK_TAB);
  KeyDown(SDLK_KP_ENTER);
  EXPECT_EQ(Field("GameManager.dataNew.player.name"), "Al E");
  EXPECT_TRUE(Visible("tutorialPanel"));
}

// A name typed or pasted in the window is cut at 64 characters as a player
// sees them: what comes past the limit is left out, never half a character.
TEST_F(WindowInputTest, ANameIsCutAtItsLimitWhateverItsBytes) {
  KeyDown(SDLK_SPACE);  // a portrait, and the focus goes on to the name
  TextEvent(" ");
  ASSERT_EQ(Focused(), "nameText");
  for (int i = 0; i < 30; ++i) TextEvent("ab");
  std::string ab;
  for (int i = 0; i < 30; ++i) ab += "ab";
  const std::string e = "\xC3\xA9";  // é, two bytes
  TextEvent((e + e + e + e + e).c_str());  // as a paste arrives: one text of several characters
  EXPECT_EQ(Text("nameText"), ab + e + e + e + e);
  TextEvent("z");
  EXPECT_EQ(Text("nameText").size(), 68u) << "nothing more is taken";
  KeyDown(SDLK_BACKSPACE);
  TextEvent("z");
  EXPECT_EQ(Text("nameText"), ab + e + e + e + "z");
}

TEST_F(WindowInputTest, TheWindowsOwnOverlayTakesTheKeysWhileItShows) {
  const platform::Share share{"subject", "Play lifesim!", "Share Via", "text/plain"};
  window::Chrome::State state;
  state.share = &share;
  chrome->Update(state);
  KeyDown(SDLK_TAB);
  KeyDown(SDLK_RETURN);
  ASSERT_EQ(choices.size(), 1u) << "a share option was chosen by the keyboard";
  EXPECT_EQ(choices[0], platform::DesktopShareSheet::Options()[1].choice) << "Tab went from the first to the second";
  EXPECT_EQ(Focused(), "GameManager.OnClickChooseAvatar 1") << "the game's focus stayed where it was";
  chrome->Update(state);  // another chooser
  KeyDown(SDLK_ESCAPE);
  EXPECT_EQ(dismissals, 1);
  chrome->Update({});
  KeyDown(SDLK_RIGHT);
  EXPECT_EQ(Focused(), "GameManager.OnClickChooseAvatar 2") << "with the overlay gone, keys reach the game";
}

// A virtual pad that SDL takes for a game controller.
SDL_VirtualJoystickDesc TestPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "lifesim test pad";
  return desc;
}

// A folder standing for the system's input devices, watched by the game.
struct DeviceFolder {
  DeviceFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lifesim-input-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~DeviceFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  // The system shows a device: its node appears.
  void Show(const std::string& node) const { std::ofstream(std::filesystem::path(path) / node).put('x'); }
  std::string path;
};

TEST_F(WindowInputTest, AControllerPluggedInWhileTheGameRunsPlaysIt) {
#ifndef __linux__
  GTEST_SKIP() << "devices are watched on Linux only";
#endif
  const DeviceFolder devices;
  ASSERT_FALSE(devices.path.empty());
  input->StartControllers({devices.path});
  EXPECT_FALSE(input->controllersOn()) << "with no joystick SDL is not kept looking for one";
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
  // What the game waits on while idle: the watch's word that a device came.
  auto deviceShown = [&](const std::string& node) {
    devices.Show(node);
    SDL_Event ev;
    while (SDL_WaitEventTimeout(&ev, 10000)) {
      input->Handle(ev, kView, 1.0f);
      if (ev.type != window::DevicesChanged()) continue;
      // What the game's look queued comes after the end SDL set to the
      // events it had: the next turn of the loop takes it.
      Pump();
      return true;
    }
    return false;
  };

  // SDL's virtual pads need its joysticks on: the test holds them, as the
  // system holds a pad's device.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  const SDL_VirtualJoystickDesc desc = TestPad();
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  ASSERT_TRUE(deviceShown("event7")) << "the watch told of no device";
  EXPECT_TRUE(input->controllersOn());
  Pump();  // the game sees it plugged in and opens it
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(pad, nullptr) << "the game opened the controller";
  auto button = [&](SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(pad, b, 1);
    Pump();
    SDL_JoystickSetVirtualButton(pad, b, 0);
    Pump();
  };
  auto stick = [&](SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(pad, axis, value);
    Pump();
  };

  button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(Focused(), "GameManager.OnClickChooseAvatar 3");
  stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  stick(SDL_CONTROLLER_AXIS_LEFTX, -32000);  // held: one push moves once
  EXPECT_EQ(Focused(), "GameManager.OnClickChooseAvatar 2");
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(Focused(), "GameManager.OnClickChooseAvatar 1");
  button(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(ui("avatarImageInfo").picture(), std::optional<std::string>("Profile1"));

  // A character made, the controller plays on: Start opens the settings, B is back from a shop.
  CreateCharacter();
  button(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(Field("GameManager.currentPanel"), "settingsPanel");
  MustPress("GameManager.OnClickItems");
  MustPress("ItemsPanelScript.OnClickLodging");
  button(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Visible("lodgingPanel"));

  // Unplugged, it is let go and SDL stops looking; plugged in again, it is picked up again.
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  Pump();
  EXPECT_EQ(SDL_NumJoysticks(), 0);
  EXPECT_FALSE(input->controllersOn()) << "the last controller gone, SDL is not kept looking";
  const int again = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(again, 0);
  ASSERT_TRUE(deviceShown("event8"));
  Pump();
  pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(again));
  ASSERT_NE(pad, nullptr);
  button(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(Field("GameManager.currentPanel"), "settingsPanel");
  SDL_JoystickDetachVirtual(again);
  Pump();
  input.reset();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(WindowInputTest, WhereNoDeviceCanBeWatchedTheControllersStayOn) {
  input->StartControllers({});
  EXPECT_TRUE(input->controllersOn()) << "nothing would tell the game of a pad plugged in later";
  const SDL_VirtualJoystickDesc desc = TestPad();
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump();
  EXPECT_NE(SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device)), nullptr) << "opened as it came";
  SDL_JoystickDetachVirtual(device);
  Pump();
  EXPECT_TRUE(input->controllersOn());
}

TEST_F(WindowInputTest, AControllerPluggedInBeforeTheControllersStartIsPickedUpWhenTheyDo) {
  // The window starts its controllers only after its first frame; a pad
  // already plugged in then must play as one plugged in later does.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  const SDL_VirtualJoystickDesc desc = TestPad();
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump();
  EXPECT_FALSE(SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device))) << "not opened before";

  input->StartControllers({});
  input->StartControllers({});  // a second start changes nothing
  Pump();
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(pad, nullptr) << "the game opened the controller once they started";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  Pump();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
  Pump();
  EXPECT_EQ(Focused(), "GameManager.OnClickChooseAvatar 2");

  SDL_JoystickDetachVirtual(device);
  Pump();
  input.reset();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
