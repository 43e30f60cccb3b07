#include "app/core/Game.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "app/core/Scene.h"
#include "core/Data.h"
#include "game/GameManager.h"
#include "game/Platform.h"
#include "game/SoundManager.h"
#include "game/StringData.h"
#include "screens/ItemsPanelScript.h"
#include "screens/JobsPanelScript.h"
#include "screens/LifePanelScript.h"
#include "screens/MainPanelScript.h"
#include "screens/SkillsPanelScript.h"
#include "services/AdMob.h"
#include "services/Ads.h"
#include "services/ShareAndRate.h"
#include "shell/Log.h"
#include "shell/SettingsPanelScript.h"
#include "shell/Keyboard.h"
#include "shell/Tutorial.h"

namespace app {

using platform::ui::Element;

// Everything one game is made of, in the order it comes into being.
struct Game::Objects {
  explicit Objects(Backends& b)
      : backends(b),
        scheduler(b.clock),
        loop(b.store, scheduler, b.log),
        platform{b.store, scheduler, loop, b.log, b.audio, b.pictures, b.opener, b.shareSheet, b.ads, b.identity,
                 b.content, ui} {}

  Backends& backends;
  platform::ui::Tree ui;
  platform::Scheduler scheduler;
  platform::EventLoop loop;
  platform::Bindings bindings;
  game::Platform platform;

  // The objects of the game. The log overlay comes first so that it hears
  // every line written while the others come into being.
  std::unique_ptr<shell::Log> log;
  std::unique_ptr<core::Data> record;
  std::unique_ptr<game::StringData> stringData;
  std::unique_ptr<game::SoundManager> sound;
  std::unique_ptr<services::AdMob> adMob;
  std::unique_ptr<services::Ads> ads;
  std::unique_ptr<services::testing> testing;
  std::unique_ptr<services::ShareAndRate> shareAndRate;
  // The controller, before the screens that work for it and outlive nothing of it.
  std::unique_ptr<game::GameManager> gameManager;
  std::unique_ptr<shell::SettingsPanelScript> settings;
  std::unique_ptr<shell::Tutorial> tutorial;
  std::unique_ptr<shell::Keyboard> keyboard;
  std::unique_ptr<screens::MainPanelScript> mainPanel;
  std::unique_ptr<screens::ItemsPanelScript> itemsPanel;
  std::unique_ptr<screens::SkillsPanelScript> skillsPanel;
  std::unique_ptr<screens::JobsPanelScript> jobsPanel;
  std::unique_ptr<screens::LifePanelScript> lifePanel;
  std::unique_ptr<Keys> keys;
};

namespace {

// Every button must be bound to a handler that exists, with an argument of the right kind.
void CheckBindings(const platform::ui::Tree& ui, const platform::Bindings& bindings) {
  for (Element* e : ui.All()) {
    if (!e->binding()) continue;
    const auto& binding = *e->binding();
    const platform::Handler* h = bindings.Find(binding.handler);
    if (!h) throw std::runtime_error("button " + e->name() + " is bound to " + binding.handler + ", which does not exist");
    const bool wantsArg = h->kind != platform::ArgKind::None;
    if (wantsArg != binding.arg.has_value()) {
      throw std::runtime_error("button " + e->name() + " passes the wrong argument to " + binding.handler);
    }
    if (h->kind == platform::ArgKind::Element && !ui.Find(*binding.arg)) {
      throw std::runtime_error("button " + e->name() + " passes " + *binding.arg + ", which is no element");
    }
  }
}

}  // namespace

Game::Game(Backends& b) : objects_(std::make_unique<Objects>(b)) {
  Objects& o = *objects_;
  BuildScene(o.ui, b.content, b.logOverlay, b.controls);

  // The objects come into being: the log overlay registers, the life record loads itself.
  if (b.logOverlay) o.log = std::make_unique<shell::Log>(o.platform);
  o.record = std::make_unique<core::Data>(b.store, b.content.lengths);
  o.stringData = std::make_unique<game::StringData>();
  o.sound = std::make_unique<game::SoundManager>(b.audio, *o.record);
  o.adMob = std::make_unique<services::AdMob>(o.platform);
  o.ads = std::make_unique<services::Ads>(o.platform);
  o.testing = std::make_unique<services::testing>();
  o.shareAndRate = std::make_unique<services::ShareAndRate>(o.platform);
  o.gameManager =
      std::make_unique<game::GameManager>(o.platform, *o.record, b.content.catalogue, *o.stringData, *o.adMob);
  game::GameManager& controller = *o.gameManager;
  o.settings = std::make_unique<shell::SettingsPanelScript>(o.platform, controller);
  o.tutorial = std::make_unique<shell::Tutorial>(o.platform);
  o.keyboard = std::make_unique<shell::Keyboard>(o.platform);
  o.mainPanel = std::make_unique<screens::MainPanelScript>(o.platform, controller);
  o.itemsPanel = std::make_unique<screens::ItemsPanelScript>(o.platform, controller);
  o.skillsPanel = std::make_unique<screens::SkillsPanelScript>(o.platform, controller);
  o.jobsPanel = std::make_unique<screens::JobsPanelScript>(o.platform, controller);
  o.lifePanel = std::make_unique<screens::LifePanelScript>(o.platform, controller);
  // A rewarded video watched to the end rewards this game's controller.
  o.adMob->OnReward([&controller] { controller.RewardUser(); });
  o.adMob->OnClosedEarly([&controller] { controller.VideoClosedEarly(); });

  if (o.log) o.log->Bind(o.bindings);
  o.stringData->Bind(o.bindings);
  o.sound->Bind(o.bindings);
  o.adMob->Bind(o.bindings);
  o.ads->Bind(o.bindings);
  o.testing->Bind(o.bindings);
  o.shareAndRate->Bind(o.bindings);
  o.settings->Bind(o.bindings);
  o.tutorial->Bind(o.bindings);
  o.keyboard->Bind(o.bindings);
  o.mainPanel->Bind(o.bindings);
  o.itemsPanel->Bind(o.bindings);
  o.skillsPanel->Bind(o.bindings);
  o.jobsPanel->Bind(o.bindings);
  o.lifePanel->Bind(o.bindings);
  o.gameManager->Bind(o.bindings);
  CheckBindings(o.ui, o.bindings);
  Keys::Rules keyRules = GameKeyRules(o.ui);
  keyRules.keyboard = [&o](Element& input) { o.loop.Run([&o, &input] { o.keyboard->Open(input); }); };
  o.keys = std::make_unique<Keys>(o.ui, std::move(keyRules),
                                  [this](const platform::ui::Binding& b) { Press(b.handler, b.arg.value_or("")); });
  if (o.log) o.loop.OnFrame([&o] { o.log->Draw(); });
  // A revival after a death in the food or medicine shop leaves that shop open.
  o.gameManager->OnRevived([&o] { o.mainPanel->RefreshOpenShop(); });
  // The player is told, in plain words, that progress is not being saved
  // and why, and the notice waits until it has been read; play goes on in
  // memory until saving works again, and a later failure is told again.
  o.loop.OnSaveFailure([&o](const std::string& why) {
    if (!o.gameManager) return;
    std::string text = why;
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    o.gameManager->ShowNotice(text);
  });

  // The start-up steps, as one event: the controller's comes last, once
  // every other object has claimed what it needs.
  o.loop.Run([&o] {
    o.sound->Start();
    o.adMob->Start();
    o.stringData->Start();
    o.shareAndRate->Start();
    o.settings->Start();
    o.tutorial->Start();
    o.mainPanel->Start();
    o.itemsPanel->Start();
    o.skillsPanel->Start();
    o.jobsPanel->Start();
    o.lifePanel->Start();
    o.ads->Start();
    o.testing->Start();
    o.gameManager->Start();
  });
  // Trouble the store meets between events goes to the log, and to the player
  // as a notice once it keeps happening.
  b.store.OnTrouble([&o](const std::string& what, bool tell) {
    o.backends.log.Write(what, tell ? platform::LogType::Error : platform::LogType::Warning);
    if (!tell) return;
    o.loop.Post([&o, what] {
      std::string text = what;
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      o.gameManager->ShowNotice(text);
    });
  });
}

Game::~Game() { objects_->backends.store.OnTrouble(nullptr); }

platform::ui::Tree& Game::ui() { return objects_->ui; }
platform::Bindings& Game::bindings() { return objects_->bindings; }
platform::EventLoop& Game::loop() { return objects_->loop; }
platform::Scheduler& Game::scheduler() { return objects_->scheduler; }
Keys& Game::keys() { return *objects_->keys; }
const core::Content& Game::content() const { return objects_->backends.content; }
Game::Objects& Game::objects() { return *objects_; }

std::string Game::CurrentPanel() const {
  const Element* panel = objects_->gameManager->currentPanel;
  return panel ? panel->name() : std::string();
}

Element* Game::FindButton(const std::string& handler, const std::string& argText) const {
  Element* first = nullptr;
  for (Element* e : objects_->ui.All()) {
    if (e->kind() != platform::ui::Kind::Button || !e->binding()) continue;
    const auto& b = *e->binding();
    if (b.handler != handler || b.arg.value_or("") != argText) continue;
    // Several buttons may share a binding (the tutorial's pages): prefer one that can be clicked.
    if (objects_->ui.WhyNotClickable(*e).empty()) return e;
    if (!first) first = e;
  }
  return first;
}

namespace {

std::string ParseArg(const platform::ui::Tree& ui, const platform::Handler& h, const std::string& name,
                     const std::string& argText, platform::HandlerArg& out) {
  switch (h.kind) {
    case platform::ArgKind::None:
      if (!argText.empty()) return name + " takes no argument";
      out = std::monostate{};
      return {};
    case platform::ArgKind::Int: {
      int value = 0;
      auto [ptr, ec] = std::from_chars(argText.data(), argText.data() + argText.size(), value);
      if (argText.empty() || ec != std::errc() || ptr != argText.data() + argText.size()) {
        return name + " takes a whole number that fits 32 bits, not \"" + argText + "\"";
      }
      out = value;
      return {};
    }
    case platform::ArgKind::Element: {
      Element* e = ui.Find(argText);
      if (!e) return name + " takes an element, and there is no element named \"" + argText + "\"";
      out = e;
      return {};
    }
  }
  return "unknown argument kind";
}

}  // namespace

std::string Game::Call(const std::string& handler, const std::string& argText) {
  const platform::Handler* h = objects_->bindings.Find(handler);
  if (!h) return "no handler named " + handler;
  platform::HandlerArg arg;
  if (std::string error = ParseArg(objects_->ui, *h, handler, argText, arg); !error.empty()) return error;
  objects_->loop.Run([h, &arg] { h->run(arg); });
  return {};
}

std::string Game::Press(const std::string& handler, const std::string& argText) {
  if (!objects_->bindings.Find(handler)) return "no handler named " + handler;
  Element* button = FindButton(handler, argText);
  if (!button) {
    return "no button is bound to " + (argText.empty() ? handler : handler + " " + argText);
  }
  if (std::string why = objects_->ui.WhyNotClickable(*button); !why.empty()) return why;
  // A clicked button has the focus, as it would under a pointer.
  objects_->keys->Clicked(*button);
  return Call(handler, argText);
}

void Game::ClickAt(float x, float y) {
  Element* hit = objects_->ui.HitTest(x, y);
  if (!hit || hit->kind() != platform::ui::Kind::Button || !hit->binding()) return;
  objects_->keys->Clicked(*hit);
  const auto& b = *hit->binding();
  Call(b.handler, b.arg.value_or(""));
}

void Game::EndFrame() { objects_->loop.EndFrame(); }

}  // namespace app
