/*
 * Looks up the panels, lists and labels by name once, then decides which screen shows and keeps
 * the list rows in step with the life record. The constructor only gathers elements; Start sets
 * dataNew and hands over to Initialize, which picks the first screen and marks the lists. The
 * navigation handlers then go through Navigate, which relies on currentPanel being set. So Start
 * has to run before a handler that reads dataNew or currentPanel.
 */
#include "game/GameManager.h"

#include "game/SoundManager.h"

namespace game {

namespace {
// HideAllScreens and AnyScreenVisible work from this list. The bars, the info box and the death
// panel are left out, so none of them counts as a screen on view.
constexpr const char* kScreens[] = {
    "playerInfoPanel", "mainPanel", "jobsPanel", "skillsPanel", "itemsPanel", "settingsPanel",
    "iapPanel", "hungerPanel", "healthPanel", "officeJobsPanel", "criminalJobsPanel", "bankPanel",
    "lodgingPanel", "transportPanel", "weaponsPanel", "educationPanel", "criminalSkillsPanel", "specialSkillsPanel",
    "lifePanel",
};
}  // namespace

GameManager* GameManager::instance = nullptr;

GameManager::GameManager(Platform& platform, core::Data& record, const core::DataManager& catalogue,
                         StringData& strings, Adverts& adverts)
    : data(&catalogue), stringData(&strings), platform_(platform), record_(record), adverts_(adverts) {
  auto& ui = platform.ui;
  playerInfoPanel = &ui.Get("playerInfoPanel");
  mainPanel = &ui.Get("mainPanel");
  jobsPanel = &ui.Get("jobsPanel");
  skillsPanel = &ui.Get("skillsPanel");
  itemsPanel = &ui.Get("itemsPanel");
  settingsPanel = &ui.Get("settingsPanel");
  infoPanel = &ui.Get("infoPanel");
  diePanel = &ui.Get("diePanel");
  bottomPanel = &ui.Get("bottomPanel");
  topPanel = &ui.Get("topPanel");
  tutorialPanel = &ui.Get("tutorialPanel");
  iapPanel = &ui.Get("iapPanel");
  maleProfiles = &ui.Get("maleProfiles");
  femaleProfiles = &ui.Get("femaleProfiles");
  lodgingContent = &ui.Get("lodgingContent");
  transportContent = &ui.Get("transportContent");
  educationContent = &ui.Get("educationContent");
  weaponContent = &ui.Get("weaponContent");
  crimminalSkillsContent = &ui.Get("crimminalSkillsContent");
  specialSkillsContent = &ui.Get("specialSkillsContent");
  avatarImageInfo = &ui.Get("avatarImageInfo");
  nameText = &ui.Get("nameText");
  genderText = &ui.Get("genderText");
  infoPanelText = &ui.Get("infoPanelText");
  topPanelInfo = FindPanelInfoSmall(ui, "topPanelInfo");
  // Whenever the bars come back (start-up, a new character, the end of a
  // coin pack, a revival), the top bar shows the money of the life on screen.
  topPanel->OnShown([this] {
    // dataNew stays null until Start, so a bar shown before then has no money to read.
    if (dataNew) MoneyRefresh(topPanelInfo, *dataNew);
  });
  feedback = std::make_unique<Feedback>(platform);
  for (const char* name : kScreens) screens_.push_back(&ui.Get(name));
  story = std::make_unique<LifeStory>(platform, record);
}

GameManager::~GameManager() {
  // A second controller that never claimed the pointer leaves the first one's claim alone when it
  // goes away.
  if (claimed_ && instance == this) instance = nullptr;
}

void GameManager::Start() {
  // A second controller leaves the first in place; its own object goes away
  // after this step (the game that built it is torn down by its owner).
  if (instance == nullptr) {
    instance = this;
    claimed_ = true;
  }
  // Must come before Initialize, which reads the player's name through this pointer at once.
  dataNew = &record_;
  Initialize();
}

void GameManager::Log(const std::string& line) { platform_.log.Write(line); }

void GameManager::ClickSound() {
  Click();
}

void GameManager::Initialize() {
  Element* chosen = nullptr;
  // An empty name means no life is under way: the record is reset and character creation opens
  // without the bars. The reset comes before the marking below, so the rows show the fresh record.
  if (dataNew->player.name.empty()) {
    Log("Start career");
    dataNew->Reset();
    chosen = playerInfoPanel;
  } else {
    bottomPanel->Show();
    topPanel->Show();
    chosen = mainPanel;
  }
  currentPanel = chosen;
  currentPanel->Show();
  MarkAllLists();
}

void GameManager::MarkAllLists() {
  SetLodging();
  SetTransport();
  SetWeapons();
  SetEducation();
  SetCriminalSkills();
  SetSpecialSkills();
  MarkCurrent();
}

void GameManager::MarkCurrent() {
  const auto mark = [this](Element* container, int current) {
    for (std::size_t i = 0; i < container->childCount(); ++i) {
      Element* row = container->child(i);
      // The tag is found by name: a row called "x" has its tag in "x.current". A row with no such
      // element is passed over.
      if (Element* tag = platform_.ui.Find(row->name() + ".current")) {
        // Every tag is set, not just the new one, so the old mark goes out: with current 2, rows 0
        // and 1 are switched off and row 2 on.
        tag->SetActive(static_cast<int>(i) == current);
      }
    }
  };
  mark(lodgingContent, dataNew->currentLodging);
  mark(transportContent, dataNew->currentTransport);
}

void GameManager::MarkRow(Element* list, std::size_t row, bool owned) {
  Element* r = list->child(row);
  // The icon is the row's third child; a null row or a missing icon is skipped.
  if (Element* icon = r ? r->child(2) : nullptr) icon->SetPicture(owned ? tickSprite : crossSprite);
}

// Only the value 1 counts as owned. Flags {1, 0} over three rows give a tick, a cross and a cross;
// the size test comes first so the third row never reads past the array.
void GameManager::MarkList(Element* container, const std::vector<int>& flags) {
  // A row beyond the array's end counts as not owned.
  for (std::size_t i = 0; i < container->childCount(); ++i) MarkRow(container, i, i < flags.size() && flags[i] == 1);
}

// currentPanel is left unchanged, so it still names the screen Navigate would hide.
void GameManager::OpenSubPanel(Element& screen, Element& subPanel) {
  subPanel.Show();
  screen.Hide();
  bottomPanel->Hide();
  topPanel->Hide();
}

void GameManager::BackFromSubPanel(Element& subPanel, Element& screen) {
  subPanel.Hide();
  screen.Show();
  bottomPanel->Show();
  topPanel->Show();
  MoneyRefresh(topPanelInfo, *dataNew);
}

void GameManager::SetLodging() { MarkList(lodgingContent, dataNew->lodging); }
void GameManager::SetTransport() { MarkList(transportContent, dataNew->transport); }
void GameManager::SetWeapons() { MarkList(weaponContent, dataNew->weapon); }
void GameManager::SetEducation() { MarkList(educationContent, dataNew->educationSkills); }
void GameManager::SetCriminalSkills() { MarkList(crimminalSkillsContent, dataNew->criminalSkills); }
void GameManager::SetSpecialSkills() { MarkList(specialSkillsContent, dataNew->specialSkills); }

void GameManager::HideAllScreens() {
  // currentPanel still points at a hidden panel afterwards; DisableDiePanel calls Initialize to
  // choose it anew.
  for (Element* e : screens_) e->Hide();
}

bool GameManager::AnyScreenVisible() const {
  for (const Element* e : screens_) {
    if (e->visible()) return true;
  }
  return false;
}

void GameManager::Navigate(Element* target) {
  // Hiding comes before showing so that pressing the button of the current screen leaves it
  // visible; the other way round would hide it.
  currentPanel->Hide();
  target->Show();
  currentPanel = target;
  ClickSound();
}

void GameManager::OnClickMain() { Navigate(mainPanel); }
void GameManager::OnClickJobs() { Navigate(jobsPanel); }
void GameManager::OnClickEducation() { Navigate(skillsPanel); }
void GameManager::OnClickItems() { Navigate(itemsPanel); }
void GameManager::OnClickSettings() { Navigate(settingsPanel); }

}  // namespace game
