#include "shell/SettingsPanelScript.h"

#include <nlohmann/json.hpp>

#include "core/SafeInt.h"
#include "game/GameManager.h"
#include "platform/address.h"
#include "game/SoundManager.h"

namespace shell {

namespace {

}  // namespace

SettingsPanelScript::SettingsPanelScript(game::Platform& platform, game::GameManager& controller)
    : platform_(platform), gm_(controller) {
  soundImage = &platform.ui.Get("soundImage");
  settingsPanel_ = &platform.ui.Get("settingsPanel");
}

void SettingsPanelScript::Start() {
  if (settingsPanel_->visible()) ShowSoundPicture();
  // The picture follows the stored switch at every showing: a new life
  // turns sound on, and the picture must say so.
  settingsPanel_->OnShown([this] { ShowSoundPicture(); });
}

int SettingsPanelScript::Sound() const {
  // The controller claims the life record after every other start-up step,
  // so a settings screen active at start-up reads the stored switch, which
  // the record has just loaded with the same default.
  if (gm_.dataNew) {
    return gm_.dataNew->sound;
  }
  return platform_.store.GetInt("Sound", 0);
}

void SettingsPanelScript::ShowSoundPicture() {
  // Every value but 0 shows the sound-on picture, even those that play no click.
  soundImage->SetPicture(Sound() != 0 ? soundOn : soundOff);
  pictureSet_ = true;
}

void SettingsPanelScript::OnClickSound() {
  auto& record = *gm_.dataNew;
  // A damaged store may hold any int; the switch saturates rather than overflow.
  record.sound = core::SatSub(1, record.sound);
  platform_.store.SetInt("Sound", record.sound);
  ShowSoundPicture();
  game::Click();
}

void SettingsPanelScript::OnClickRate() {
  OpenStorePage(platform_.content.settings.storeDetailsAddress, "store details address");
  game::Click();
}

void SettingsPanelScript::OnClickMoreApps() {
  platform::OpenAddress(platform_.opener, platform_.log, platform_.content.settings.developerPageAddress,
                        "developer page address");
  game::Click();
}

void SettingsPanelScript::OnClikcStore() {
  settingsPanel_->Hide();
  gm_.iapPanel->Show();
  gm_.topPanel->Hide();
  gm_.bottomPanel->Hide();
  game::Click();
}

void SettingsPanelScript::OnClickCloseStore() {
  settingsPanel_->Show();
  gm_.iapPanel->Hide();
  gm_.topPanel->Show();
  gm_.bottomPanel->Show();
  game::Click();
}

void SettingsPanelScript::Policy() {
  platform::OpenAddress(platform_.opener, platform_.log, platform_.content.settings.privacyPolicyAddress,
                        "privacy policy address");
}

void SettingsPanelScript::OpenStorePage(const std::string& address, const std::string& what) {
  // Without the app's own identifier the address would name no app at all.
  if (platform_.identity.packageId.empty()) {
    platform_.log.Warning("not opening the " + what + ": the app has no package identifier");
    return;
  }
  platform::OpenAddress(platform_.opener, platform_.log, address + platform_.identity.packageId, what);
}

void SettingsPanelScript::Bind(platform::Bindings& b) {
  const std::string c = "SettingsPanelScript.";
  b.Add(c + "OnClickSound", [this] { OnClickSound(); });
  b.Add(c + "OnClickRate", [this] { OnClickRate(); });
  b.Add(c + "OnClickMoreApps", [this] { OnClickMoreApps(); });
  b.Add(c + "OnClikcStore", [this] { OnClikcStore(); });
  b.Add(c + "OnClickCloseStore", [this] { OnClickCloseStore(); });
  b.Add(c + "Policy", [this] { Policy(); });
  b.Field(c + "soundOn", [this] { return soundOn; });
  b.Field(c + "soundOff", [this] { return soundOff; });
  b.Field(c + "soundImage", [this] { return platform::NameOf(soundImage); });
  b.Field(c + "settingsPanel", [this] { return platform::NameOf(settingsPanel_); });
  b.Field(c + "pictureSet", [this] { return pictureSet_; });
}

}  // namespace shell
