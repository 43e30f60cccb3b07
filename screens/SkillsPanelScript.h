#pragma once
// The skills screen: education degrees (strictly in order), criminal skills
// and special skills.
#include <string>

#include "game/Platform.h"
#include "platform/bindings.h"
#include "game/PanelInfo.h"

namespace game {
class GameManager;
}

namespace screens {

using platform::ui::Element;

class SkillsPanelScript {
 public:
  // The screen works for `controller`, which outlives it.
  SkillsPanelScript(game::Platform& platform, game::GameManager& controller);
  void Start() {}
  void Bind(platform::Bindings& bindings);

  void OnClickEducation();
  void OnClickCriminalSkills();
  void OnClickSpecialSkills();
  void OnClickBack(Element& obj);
  void OnClickUnlockEducationSkills(int num);
  void OnClickUnlockCriminalSkills(int num);
  void OnClickUnlockSpecialSkills(int num);

  Element* educationPanel = nullptr;
  Element* criminalSkillsPanel = nullptr;
  Element* specialSkillsPanel = nullptr;
  game::PanelInfoSmall educationPanelInfo;
  game::PanelInfoSmall criminalSkillsPanelInfo;
  game::PanelInfoSmall specialSkillsPanelInfo;

 private:
  // What tells the three kinds apart; one unlocking routine serves them all.
  struct SkillKind;
  void Unlock(const SkillKind& kind, int num);
  void Open(const game::PanelInfoSmall& info, Element* panel);
  void Log(const std::string& line);

  game::Platform& platform_;
  game::GameManager& gm_;
  Element* skillsPanel_ = nullptr;
};

}  // namespace screens
