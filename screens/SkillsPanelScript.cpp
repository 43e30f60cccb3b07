/*
 * Opens the three skill lists and sells their entries for cash. Each unlock handler hands a fixed
 * descriptor of member pointers to one shared routine, Unlock, which checks the number, ownership,
 * study order and cash in that sequence before it changes anything. A purchase then updates the
 * life record, writes the same values to the store, and only afterwards refreshes the readout,
 * calls for an ad and shows the feedback. The life record is reached through the controller on
 * each call and not kept here.
 */
#include "screens/SkillsPanelScript.h"

#include <nlohmann/json.hpp>

#include "core/SafeInt.h"
#include "game/GameManager.h"
#include "platform/words.h"
#include "screens/ItemNumber.h"
#include "game/SoundManager.h"

namespace screens {

namespace {

}  // namespace

// Holds pointers to members, not to objects: Unlock joins them to the current life record,
// catalogue, controller and screen when it runs. A descriptor therefore stays valid when the life
// record is replaced.
struct SkillsPanelScript::SkillKind {
  const char* kind;  // for the log
  std::vector<int> core::Data::*unlocked;
  const std::vector<int> core::DataManager::*prices;
  // Also picks the story wording, "Completed" or "Learned".
  bool inOrder;                          // degrees are studied one after another
  Element* game::GameManager::*content;  // the controller's list whose row gets the tick
  bool becomesCurrent;                   // the last degree is the character's education
  const char* unlockedKey;               // "EducationSkills" + number
  game::PanelInfoSmall SkillsPanelScript::*info;
};

// Looks up the panels and readouts once and keeps bare addresses, so the elements must live as
// long as the screen does.
SkillsPanelScript::SkillsPanelScript(game::Platform& platform, game::GameManager& controller)
    : platform_(platform), gm_(controller) {
  auto& ui = platform.ui;
  educationPanel = &ui.Get("educationPanel");
  criminalSkillsPanel = &ui.Get("criminalSkillsPanel");
  specialSkillsPanel = &ui.Get("specialSkillsPanel");
  educationPanelInfo = game::FindPanelInfoSmall(ui, "educationPanelInfo");
  criminalSkillsPanelInfo = game::FindPanelInfoSmall(ui, "criminalSkillsPanelInfo");
  specialSkillsPanelInfo = game::FindPanelInfoSmall(ui, "specialSkillsPanelInfo");
  skillsPanel_ = &ui.Get("skillsPanel");
}

void SkillsPanelScript::Log(const std::string& line) { platform_.log.Write(line); }

// Fills the readout before the panel opens, so it comes up with the present amounts.
void SkillsPanelScript::Open(const game::PanelInfoSmall& info, Element* panel) {
  game::MoneyRefresh(info, *gm_.dataNew);
  gm_.OpenSubPanel(*skillsPanel_, *panel);
  game::Click();
}

void SkillsPanelScript::OnClickEducation() { Open(educationPanelInfo, educationPanel); }
void SkillsPanelScript::OnClickCriminalSkills() { Open(criminalSkillsPanelInfo, criminalSkillsPanel); }
void SkillsPanelScript::OnClickSpecialSkills() { Open(specialSkillsPanelInfo, specialSkillsPanel); }

void SkillsPanelScript::OnClickBack(Element& obj) {
  gm_.BackFromSubPanel(obj, *skillsPanel_);
  game::Click();
}

void SkillsPanelScript::OnClickUnlockEducationSkills(int num) {
  // Built on the first click and shared by all instances, which works because it holds nothing but
  // literals and member pointers.
  static const SkillKind education{"degree",
                              &core::Data::educationSkills,
                              &core::DataManager::educationSkillsPrice,
                              true,
                              &game::GameManager::educationContent,
                              true,
                              "EducationSkills",
                              &SkillsPanelScript::educationPanelInfo};
  Unlock(education, num);
}

void SkillsPanelScript::OnClickUnlockCriminalSkills(int num) {
  static const SkillKind criminal{"criminal skill",
                             &core::Data::criminalSkills,
                             &core::DataManager::criminalSkillsPrice,
                             false,
                             &game::GameManager::crimminalSkillsContent,
                             false,
                             "CriminalSkills",
                             &SkillsPanelScript::criminalSkillsPanelInfo};
  Unlock(criminal, num);
}

void SkillsPanelScript::OnClickUnlockSpecialSkills(int num) {
  static const SkillKind special{"special skill",
                            &core::Data::specialSkills,
                            &core::DataManager::specialSkillsPrice,
                            false,
                            &game::GameManager::specialSkillsContent,
                            false,
                            "SpecialSkills",
                            &SkillsPanelScript::specialSkillsPanelInfo};
  Unlock(special, num);
}

// Takes the item number the binding passes. Every refusal returns before the first change, so a
// refused click leaves both record and store as they were.
void SkillsPanelScript::Unlock(const SkillKind& kind, int num) {
  auto& gm = gm_;
  auto& d = *gm.dataNew;
  auto& store = platform_.store;
  auto& unlocked = d.*kind.unlocked;
  const auto& prices = gm.data->*kind.prices;
  // Flags and prices are separate vectors, so the number must fit both before either is indexed
  // below.
  if (!IndexesAll(num, unlocked, prices)) {
    Log("there is no " + std::string(kind.kind) + " number " + std::to_string(num));
    return;
  }
  const std::size_t i = At(num);

  // Unlike a shop refusal, these two make no click.
  if (unlocked[i] == 1) {
    Log("already unlocked");
    gm.AlreadyUnlocked();
    return;
  }
  if (kind.inOrder) {
    // Walks back from the degree just before this one: for i = 3 it tests 2, 1 and 0. For i = 0
    // the condition fails at once, so the first degree needs nothing, and the unsigned counter is
    // never used after wrapping.
    for (std::size_t earlier = i; earlier-- > 0;) {
      if (unlocked[earlier] == 0) {
        Log("complete earlier degrees first");
        gm.CompleteEducation();
        return;
      }
    }
  }
  const int price = prices[i];
  // Cash equal to the price is enough: 500 against a price of 500 goes through and leaves 0.
  if (d.cash < price) {
    Log("not enough cash");
    gm.NotEnoughCash();
    game::Click();
    return;
  }
  // Must be taken before cash and flags change, since the feedback at the end is the difference
  // between this and a second snapshot.
  const game::Snapshot before = game::Snapshot::Of(d);
  d.cash = core::SatSub(d.cash, price);
  unlocked[i] = 1;
  // The row is found by the same index as the flag, so the list's children must stay in item
  // order.
  Element* row = (gm.*kind.content)->child(i);
  gm.MarkRow(gm.*kind.content, i, true);
  // Keeps the item number, not the vector index i.
  if (kind.becomesCurrent) d.currentEducation = num;
  store.SetInt("Cash", d.cash);
  if (kind.becomesCurrent) store.SetInt("CurrentEducation", num);
  // The key is built from the item number too, so whatever loads the flag must build it the same
  // way.
  store.SetInt(core::Data::Key(kind.unlockedKey, num), 1);
  // The skill's name is read from the row's first child. Without that label the story entry is
  // skipped, but the purchase stands.
  if (row && row->child(0)) gm.story->Record("unlock", platform::words::Format(kind.inOrder ? platform::words::Tr("Completed %1$s")
                                                                                   : platform::words::Tr("Learned %1$s"),
                                                                      {row->child(0)->text()}));
  game::CashRefresh(this->*kind.info, *gm_.dataNew);
  gm.ShowAd();
  game::Click();
  gm.feedback->Show(game::WithName(game::DescribeChange(before, game::Snapshot::Of(d)), row), row);
}

// The names are plain strings, so renaming a method does not change them and whatever looks them
// up depends on this spelling. The callbacks capture this screen, which must outlive their use.
void SkillsPanelScript::Bind(platform::Bindings& b) {
  const std::string c = "SkillsPanelScript.";
  b.Add(c + "OnClickEducation", [this] { OnClickEducation(); });
  b.Add(c + "OnClickCriminalSkills", [this] { OnClickCriminalSkills(); });
  b.Add(c + "OnClickSpecialSkills", [this] { OnClickSpecialSkills(); });
  b.AddElement(c + "OnClickBack", [this](Element& obj) { OnClickBack(obj); });
  b.AddInt(c + "OnClickUnlockEducationSkills", [this](int num) { OnClickUnlockEducationSkills(num); });
  b.AddInt(c + "OnClickUnlockCriminalSkills", [this](int num) { OnClickUnlockCriminalSkills(num); });
  b.AddInt(c + "OnClickUnlockSpecialSkills", [this](int num) { OnClickUnlockSpecialSkills(num); });

  b.Field(c + "educationPanel", [this] { return platform::NameOf(educationPanel); });
  b.Field(c + "criminalSkillsPanel", [this] { return platform::NameOf(criminalSkillsPanel); });
  b.Field(c + "specialSkillsPanel", [this] { return platform::NameOf(specialSkillsPanel); });
  b.Field(c + "educationPanelInfo", [this] { return game::Names(educationPanelInfo); });
  b.Field(c + "criminalSkillsPanelInfo", [this] { return game::Names(criminalSkillsPanelInfo); });
  b.Field(c + "specialSkillsPanelInfo", [this] { return game::Names(specialSkillsPanelInfo); });
  b.Field(c + "skillsPanel", [this] { return platform::NameOf(skillsPanel_); });
}

}  // namespace screens
