/*
 * Keeps the screens as a table of handler presses and finds the busiest by replaying each entry in
 * a new game and counting visible elements. The answer points into that table, so both are
 * function statics, built on first use and kept until the program ends.
 */
#include "tools/bench_harness/Screens.h"

#include "platform/prefstore.h"
#include "tools/bench_harness/GameRig.h"

namespace benchharness {

// Presses run in order, so the one opening a panel precedes those made on it: "bank" presses
// OnClickJobs, then OnClickBank.
const std::vector<Screen>& PlayerScreens() {
  static const std::vector<Screen> screens = {
      {"character creation", true, {}},
      {"main", false, {}},
      {"food shop", false, {"MainPanelScript.OnClickHunger"}},
      {"medicine shop", false, {"MainPanelScript.OnClickHealth"}},
      {"jobs", false, {"GameManager.OnClickJobs"}},
      {"office jobs", false, {"GameManager.OnClickJobs", "JobsPanelScript.OnClickJobs"}},
      {"criminal jobs", false, {"GameManager.OnClickJobs", "JobsPanelScript.OnClickCriminalJobs"}},
      {"bank", false, {"GameManager.OnClickJobs", "JobsPanelScript.OnClickBank"}},
      {"items", false, {"GameManager.OnClickItems"}},
      {"lodging", false, {"GameManager.OnClickItems", "ItemsPanelScript.OnClickLodging"}},
      {"transport", false, {"GameManager.OnClickItems", "ItemsPanelScript.OnClickTransport"}},
      {"weapons", false, {"GameManager.OnClickItems", "ItemsPanelScript.OnClickWeapons"}},
      {"skills", false, {"GameManager.OnClickEducation"}},
      {"education", false, {"GameManager.OnClickEducation", "SkillsPanelScript.OnClickEducation"}},
      {"criminal skills", false, {"GameManager.OnClickEducation", "SkillsPanelScript.OnClickCriminalSkills"}},
      {"special skills", false, {"GameManager.OnClickEducation", "SkillsPanelScript.OnClickSpecialSkills"}},
      {"settings", false, {"GameManager.OnClickSettings"}},
      {"coin store", false, {"GameManager.OnClickSettings", "SettingsPanelScript.OnClikcStore"}},
  };
  return screens;
}

int DrawnElements(const platform::ui::Tree& ui) {
  int n = 0;
  for (const auto* e : ui.All()) n += e->visible() ? 1 : 0;
  return n;
}

const Screen& BusiestScreen() {
  static const Screen* busiest = [] {
    const Screen* best = nullptr;
    // Below any count, so the first screen is taken even if it draws nothing.
    int most = -1;
    for (const Screen& s : PlayerScreens()) {
      // A new store and game per screen keep one entry's presses from affecting the next count.
      platform::MemoryPrefStore store;
      GameRig rig(store, s.firstRun ? GameRig::Start::FirstRun : GameRig::Start::Named, false);
      rig.PressAll(s.presses);
      const int n = DrawnElements(rig.game().ui());
      // Strictly greater, so a tie keeps the earlier entry: of 40, 55, 55 the second wins.
      if (n > most) {
        most = n;
        best = &s;
      }
    }
    return best;
  }();
  return *busiest;
}

}  // namespace benchharness
