#pragma once
// The main screen: the summary of the character, and the food and medicine shops.
#include <optional>
#include <string>
#include <vector>

#include "game/Platform.h"
#include "platform/bindings.h"
#include "game/PanelInfo.h"

namespace game {
class GameManager;
}

namespace screens {

using platform::ui::Element;

class MainPanelScript {
 public:
  // The screen works for `controller`, which outlives it.
  MainPanelScript(game::Platform& platform, game::GameManager& controller);
  void Start();
  void Bind(platform::Bindings& bindings);

  void OnClickHunger();
  void OnClickHealth();
  void OnClickBuyFood(int num);
  void OnClickBuyMedicine(int num);
  // Eat and Heal on a job list: open the food or the medicine shop over
  // `obj`, the list, whose back button then returns to it.
  void OnClickEatFrom(Element& obj);
  void OnClickHealFrom(Element& obj);
  void OnClickBack(Element& obj);
  // Shows the revived life in the food or medicine shop, when one is open.
  void RefreshOpenShop();

  Element* hungerPanel = nullptr;
  Element* healthPanel = nullptr;
  Element* ageText = nullptr;
  Element* educationText = nullptr;
  Element* transportText = nullptr;
  Element* lodgingText = nullptr;
  Element* avatarImage = nullptr;
  Element* nextGoalText = nullptr;
  game::PanelInfo mainPanelInfo;
  game::PanelInfo hungerPanelInfo;
  game::PanelInfo healthPanelInfo;
  std::vector<int> healthGain;  // by medicine number
  std::vector<int> healthLost;  // by food number
  std::vector<int> hungerGain;  // by food number
  std::vector<int> hungerLost;  // by medicine number

 private:
  // Runs each time the main panel is shown.
  void SummaryRefresh();
  void AvatarLoad();
  // The next step toward a better job, as the life stands now.
  void GoalRefresh();
  void OpenShopOver(Element& list, Element& shop, game::PanelInfo& info);
  // What tells the food shop from the medicine shop; one buying routine serves both.
  struct Shop;
  void Buy(const Shop& shop, int num);
  void Log(const std::string& line);
  game::Platform& platform_;
  game::GameManager& gm_;
  Element* mainPanel_ = nullptr;
  // The character's name, and the days left on a rent with their caption.
  Element* playerNameText_ = nullptr;
  Element* rentText_ = nullptr;
  Element* rentCaption_ = nullptr;
  // The portrait number the picture was last loaded for.
  std::optional<int> avatarShown_;
  // The job list a shop was opened over, to go back to; none when it was opened from this screen.
  Element* shopOpenedOver_ = nullptr;
};

}  // namespace screens
