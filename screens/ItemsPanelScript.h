#pragma once
// The items screen: the lodging, transport and weapons shops.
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

class ItemsPanelScript {
 public:
  // The screen works for `controller`, which outlives it.
  ItemsPanelScript(game::Platform& platform, game::GameManager& controller);
  void Start() {}
  void Bind(platform::Bindings& bindings);

  void OnClickLodging();
  void OnClickTransport();
  void OnClickWeapons();
  void OnClickBack(Element& obj);
  void OnClickBuyLodging(int num);
  void OnClickBuyTransport(int num);
  void OnClickBuyWeapon(int num);

  Element* lodgingPanel = nullptr;
  Element* transportPanel = nullptr;
  Element* weaponsPanel = nullptr;
  Element* lodgingContent = nullptr;
  game::PanelInfoSmall lodgingPanelInfo;
  game::PanelInfoSmall transportPanelInfo;
  game::PanelInfoSmall weaponPanelInfo;
  // Each names list runs parallel to the owned flags and prices of its shop: one item number
  // indexes all three, so their order must agree.
  std::vector<std::string> lodgingNames;
  std::vector<std::string> transportNames;
  std::vector<std::string> weaponNames;

 private:
  // What tells the three shops apart; one buying routine serves them all.
  struct Shop;
  // Expects an unchecked num and does the range check itself.
  void Buy(const Shop& shop, int num);
  void Open(const game::PanelInfoSmall& info, Element* panel);
  void Log(const std::string& line);

  game::Platform& platform_;
  game::GameManager& gm_;
  Element* itemsPanel_ = nullptr;
};

}  // namespace screens
