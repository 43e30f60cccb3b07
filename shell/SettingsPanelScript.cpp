#include "shell/SettingsPanelScript.h"

#include <nlohmann/json.hpp>

#include "game/GameManager.h"
#include "platform/address.h"
#include "platform/words.h"
#include "game/SoundManager.h"

namespace shell {

namespace {

// The preference of the language, which is no part of a life.
constexpr const char* kLanguageKey = "Language";

}  // namespace

SettingsPanelScript::SettingsPanelScript(game::Platform& platform, game::GameManager& controller)
    : platform_(platform), gm_(controller) {
  soundImage = &platform.ui.Get("soundImage");
  settingsPanel_ = &platform.ui.Get("settingsPanel");
  languageButton_ = platform.ui.Find("languageButton");
}

void SettingsPanelScript::Start() {
  ShowLanguage();
  if (settingsPanel_->visible()) ShowSoundPicture();
  // The picture follows the stored switch at every showing.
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
  // Exactly 1 is sound on, here as for the click: a damaged store's other
  // values show the picture of the silence they play.
  soundImage->SetPicture(Sound() == 1 ? soundOn : soundOff);
  pictureSet_ = true;
}

void SettingsPanelScript::OnClickSound() {
  auto& record = *gm_.dataNew;
  // Sound is on at exactly 1; the switch turns any other value, a damaged
  // store's included, on.
  record.sound = record.sound == 1 ? 0 : 1;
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

void SettingsPanelScript::ShowLanguage() {
  namespace words = platform::words;
  if (!languageButton_) return;
  const std::string code = platform_.store.GetString(kLanguageKey, "");
  std::string name = words::Tr("System");
  for (const auto& l : words::Shipped()) {
    if (l.code == code) name = l.name;
  }
  languageButton_->SetText(words::Format(words::Tr("Language: %1$s"), {name}));
}

void SettingsPanelScript::OnClickLanguage() {
  const auto& shipped = platform::words::Shipped();
  const std::string code = platform_.store.GetString(kLanguageKey, "");
  // System, then each shipped language in turn, then System again.
  std::string next = shipped.front().code;
  for (std::size_t i = 0; i < shipped.size(); ++i) {
    if (shipped[i].code == code) next = i + 1 < shipped.size() ? shipped[i + 1].code : "";
  }
  platform_.store.SetString(kLanguageKey, next);
  ShowLanguage();
  platform::words::Choose(next);
  game::Click();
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
  b.Add(c + "OnClickLanguage", [this] { OnClickLanguage(); });
  b.Field(c + "soundOn", [this] { return soundOn; });
  b.Field(c + "soundOff", [this] { return soundOff; });
  b.Field(c + "soundImage", [this] { return platform::NameOf(soundImage); });
  b.Field(c + "settingsPanel", [this] { return platform::NameOf(settingsPanel_); });
  b.Field(c + "pictureSet", [this] { return pictureSet_; });
}

}  // namespace shell
