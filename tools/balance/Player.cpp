#include "tools/balance/Player.h"

#include <stdexcept>

#include <nlohmann/json.hpp>


namespace balance {

using screens::Owned;

namespace {

// A person presses about twice a second; the game's timed steps (the info
// message's two seconds) run as they would.
constexpr double kSecondsPerPress = 0.5;
// The moment a player takes on the creation screen after a restart.
constexpr double kRestartWait = 3.5;

struct ScreenInfo {
  Place place;
  const char* panel;
  const char* barHandler;  // the bottom bar's button that shows it
};

const ScreenInfo kScreens[] = {
    {Place::Main, "mainPanel", "GameManager.OnClickMain"},
    {Place::Jobs, "jobsPanel", "GameManager.OnClickJobs"},
    {Place::Items, "itemsPanel", "GameManager.OnClickItems"},
    {Place::Skills, "skillsPanel", "GameManager.OnClickEducation"},
};

struct SubPanelInfo {
  Place place;
  const char* panel;
  Place parent;
  const char* open;
  const char* back;  // takes the panel's name
};

const SubPanelInfo kSubPanels[] = {
    {Place::Food, "hungerPanel", Place::Main, "MainPanelScript.OnClickHunger", "MainPanelScript.OnClickBack"},
    {Place::Medicine, "healthPanel", Place::Main, "MainPanelScript.OnClickHealth", "MainPanelScript.OnClickBack"},
    {Place::OfficeJobs, "officeJobsPanel", Place::Jobs, "JobsPanelScript.OnClickJobs", "JobsPanelScript.OnClickBack"},
    {Place::CriminalJobs, "criminalJobsPanel", Place::Jobs, "JobsPanelScript.OnClickCriminalJobs",
     "JobsPanelScript.OnClickBack"},
    {Place::Lodging, "lodgingPanel", Place::Items, "ItemsPanelScript.OnClickLodging", "ItemsPanelScript.OnClickBack"},
    {Place::Transport, "transportPanel", Place::Items, "ItemsPanelScript.OnClickTransport",
     "ItemsPanelScript.OnClickBack"},
    {Place::Weapons, "weaponsPanel", Place::Items, "ItemsPanelScript.OnClickWeapons", "ItemsPanelScript.OnClickBack"},
    {Place::Education, "educationPanel", Place::Skills, "SkillsPanelScript.OnClickEducation",
     "SkillsPanelScript.OnClickBack"},
    {Place::CriminalSkills, "criminalSkillsPanel", Place::Skills, "SkillsPanelScript.OnClickCriminalSkills",
     "SkillsPanelScript.OnClickBack"},
    {Place::SpecialSkills, "specialSkillsPanel", Place::Skills, "SkillsPanelScript.OnClickSpecialSkills",
     "SkillsPanelScript.OnClickBack"},
};

const ScreenInfo* Screen(Place p) {
  for (const auto& s : kScreens) {
    if (s.place == p) return &s;
  }
  return nullptr;
}

const SubPanelInfo* SubPanel(Place p) {
  for (const auto& s : kSubPanels) {
    if (s.place == p) return &s;
  }
  return nullptr;
}

struct BuyInfo {
  Place shop;
  const char* handler;
};

BuyInfo Shop(Owned kind) {
  switch (kind) {
    case Owned::Transport: return {Place::Transport, "ItemsPanelScript.OnClickBuyTransport"};
    case Owned::Lodging: return {Place::Lodging, "ItemsPanelScript.OnClickBuyLodging"};
    case Owned::Weapon: return {Place::Weapons, "ItemsPanelScript.OnClickBuyWeapon"};
    case Owned::Education: return {Place::Education, "SkillsPanelScript.OnClickUnlockEducationSkills"};
    case Owned::CriminalSkill: return {Place::CriminalSkills, "SkillsPanelScript.OnClickUnlockCriminalSkills"};
    case Owned::SpecialSkill: return {Place::SpecialSkills, "SkillsPanelScript.OnClickUnlockSpecialSkills"};
  }
  return {Place::Transport, ""};
}

int Int(const nlohmann::json& j) { return j.is_number_integer() ? j.get<int>() : 0; }

std::vector<int> Ints(const nlohmann::json& j) {
  std::vector<int> out;
  if (j.is_array()) {
    for (const auto& v : j) out.push_back(Int(v));
  }
  return out;
}

}  // namespace

Player::Player(const core::Content& content) : content_(content) {
  world_.log.SetEchoToStderr(false);
  backends_ = std::make_unique<app::Backends>(
      world_.BackendsFor(store_, content_, {content.settings.packageId, content.settings.productName}, false));
  game_ = std::make_unique<app::Game>(*backends_);
  state_ = Read();
}

Player::~Player() {
  game_.reset();
  backends_.reset();
}

LifeState Player::Read() const {
  const auto& b = game_->bindings();
  auto get = [&b](const std::string& field) -> nlohmann::json {
    const auto* f = b.FindField("GameManager.dataNew." + field);
    if (!f) throw std::runtime_error("the game has no field GameManager.dataNew." + field);
    return (*f)();
  };
  LifeState s;
  s.cash = Int(get("cash"));
  s.bankCash = Int(get("bankCash"));
  s.health = Int(get("health"));
  s.hunger = Int(get("hunger"));
  s.years = Int(get("player.years"));
  s.days = Int(get("player.days"));
  s.currentLodging = Int(get("currentLodging"));
  s.daysInRent = Int(get("daysInRent"));
  s.owned[static_cast<std::size_t>(Owned::Transport)] = Ints(get("transport"));
  s.owned[static_cast<std::size_t>(Owned::Lodging)] = Ints(get("lodging"));
  s.owned[static_cast<std::size_t>(Owned::Weapon)] = Ints(get("weapon"));
  s.owned[static_cast<std::size_t>(Owned::Education)] = Ints(get("educationSkills"));
  s.owned[static_cast<std::size_t>(Owned::CriminalSkill)] = Ints(get("criminalSkills"));
  s.owned[static_cast<std::size_t>(Owned::SpecialSkill)] = Ints(get("specialSkills"));
  return s;
}

Place Player::Where() const {
  auto& ui = game_->ui();
  auto visible = [&ui](const char* name) {
    const auto* e = ui.Find(name);
    return e && e->visible();
  };
  if (visible("diePanel")) return Place::Dead;
  if (visible("tutorialPanel")) return Place::Tutorial;
  if (visible("playerInfoPanel")) return Place::Creation;
  for (const auto& s : kSubPanels) {
    if (visible(s.panel)) return s.place;
  }
  for (const auto& s : kScreens) {
    if (visible(s.panel)) return s.place;
  }
  return Place::Unknown;
}

void Player::Press(const std::string& handler, const std::string& arg) {
  PressEvent event;
  event.before = state_;
  const bool wasDead = dead();
  std::string error = game_->Press(handler, arg);
  // A message lying over the button is tapped away first, as a player does.
  for (int tap = 0; tap < 3 && error.find("covered by infoPanel") != std::string::npos; ++tap) {
    Press("GameManager.OnClickInfo");
    event.before = state_;
    error = game_->Press(handler, arg);
  }
  if (!error.empty()) {
    throw std::runtime_error("cannot press " + handler + (arg.empty() ? "" : " " + arg) + ": " + error);
  }
  ++presses_;
  game_->loop().Advance(world_.clock, kSecondsPerPress);
  world_.Forget();  // nobody reads what was recorded; it would only pile up
  state_ = Read();
  event.index = presses_;
  event.handler = handler;
  event.arg = arg;
  event.after = state_;
  event.died = !wasDead && dead();
  if (event.died) {
    if (const auto* reason = game_->ui().Find("dieReasonText")) event.deathReason = reason->text();
  }
  if (listener_) listener_(event);
}

void Player::GoTo(Place target) {
  for (int step = 0; step < 8; ++step) {
    const Place here = Where();
    if (here == target) return;
    const bool shop = target == Place::Food || target == Place::Medicine;
    if (shopsFromWork_ && shop && (here == Place::OfficeJobs || here == Place::CriminalJobs)) {
      Press(target == Place::Food ? "MainPanelScript.OnClickEatFrom" : "MainPanelScript.OnClickHealFrom",
            SubPanel(here)->panel);
      continue;
    }
    if (const auto* sub = SubPanel(here)) {
      Press(sub->back, sub->panel);
      continue;
    }
    if (Screen(here)) {
      if (const auto* wanted = SubPanel(target)) {
        if (wanted->parent == here) {
          Press(wanted->open);
        } else {
          Press(Screen(wanted->parent)->barHandler);
        }
      } else if (const auto* screen = Screen(target)) {
        Press(screen->barHandler);
      } else {
        break;
      }
      continue;
    }
    break;
  }
  throw std::runtime_error("cannot walk to the wanted screen from where the game is");
}

screens::NextGoal Player::ReadGoal() {
  GoTo(Place::Main);
  // The record as the store holds it, which is what the line was made from.
  const core::Data record(store_, content_.lengths);
  screens::NextGoal goal = screens::FindNextGoal(content_, record);
  const std::string shown = game_->ui().Get("nextGoalText").text();
  if (shown != screens::GoalText(content_, goal)) {
    throw std::runtime_error("the main screen's next-goal line says \"" + shown + "\", not what the record gives");
  }
  return goal;
}

void Player::CreateCharacter() {
  if (Where() != Place::Creation) throw std::runtime_error("character creation is not showing");
  Press("GameManager.OnClickChooseAvatar", "1");
  game_->ui().Get("nameText").SetText("Sim");  // typing is not a press
  Press("GameManager.OnClickProceed");
  for (int page = 0; page < 100 && Where() == Place::Tutorial; ++page) Press("Tutorial.OnClick");
  if (Where() != Place::Main) throw std::runtime_error("the new life did not start on the main screen");
}

void Player::RestartAfterDeath() {
  Press("GameManager.RestartLife");
  game_->loop().Advance(world_.clock, kRestartWait);
  CreateCharacter();
}

void Player::Work(const JobRef& job) {
  GoTo(job.criminal ? Place::CriminalJobs : Place::OfficeJobs);
  Press(std::string("JobsPanelScript.OnClick") + (job.criminal ? "CriminalJob" : "Job") + std::to_string(job.number));
}

void Player::Buy(const ItemRef& item) {
  const BuyInfo shop = Shop(item.kind);
  GoTo(shop.shop);
  Press(shop.handler, std::to_string(item.index));
}

void Player::BuyFood(int number) {
  GoTo(Place::Food);
  Press("MainPanelScript.OnClickBuyFood", std::to_string(number));
}

void Player::BuyMedicine(int number) {
  GoTo(Place::Medicine);
  Press("MainPanelScript.OnClickBuyMedicine", std::to_string(number));
}

}  // namespace balance
