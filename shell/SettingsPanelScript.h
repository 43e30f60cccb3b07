#pragma once
// The settings screen: sound switch, rate, more apps, the coin store panel
// and the privacy policy.
#include <string>

#include "game/Platform.h"
#include "platform/bindings.h"

namespace game {
class GameManager;
}

namespace shell {

using platform::ui::Element;

class SettingsPanelScript {
 public:
  // The screen works for `controller`, which outlives it.
  SettingsPanelScript(game::Platform& platform, game::GameManager& controller);
  // Sets the sound picture once, when the settings screen first becomes active.
  void Start();
  void Bind(platform::Bindings& bindings);

  void OnClickSound();
  void OnClickRate();
  void OnClickMoreApps();
  void OnClikcStore();
  void OnClickCloseStore();
  void Policy();
  // Offers the next language: the system's, then each shipped one. The
  // choice is a preference, kept under "Language" across lives.
  void OnClickLanguage();

  std::string soundOn = "soundOn";
  std::string soundOff = "soundOff";
  Element* soundImage = nullptr;

 private:
  // The switch as the life record holds it (the store's copy before the controller starts).
  int Sound() const;
  void ShowSoundPicture();
  void ShowLanguage();
  // Opens a store address followed by the app's own package identifier.
  void OpenStorePage(const std::string& address, const std::string& what);

  game::Platform& platform_;
  game::GameManager& gm_;
  Element* settingsPanel_ = nullptr;
  Element* languageButton_ = nullptr;
  bool pictureSet_ = false;
};

}  // namespace shell
