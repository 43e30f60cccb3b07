/*
 * Writes the current money, hunger and health into groups of labels and bars. The finders collect
 * a group's elements by name once, and the refresh functions then read the life record afresh
 * through GameManager::instance, which must be set along with its data. Nothing here watches for
 * changes, so a caller refreshes after changing a value.
 */
#include "screens/PanelInfo.h"

#include "game/GameManager.h"

namespace screens {

PanelInfo FindPanelInfo(const platform::ui::Tree& ui, const std::string& group) {
  // Filled by position in the order the struct declares its fields. They share one type, so a
  // swapped pair would compile and show values in the wrong place.
  return {&ui.Get(group + ".cashText"),       &ui.Get(group + ".bankCashText"), &ui.Get(group + ".hungerProgress"),
          &ui.Get(group + ".hungerText"),     &ui.Get(group + ".healthProgress"), &ui.Get(group + ".healthText")};
}

PanelInfoSmall FindPanelInfoSmall(const platform::ui::Tree& ui, const std::string& group) {
  return {&ui.Get(group + ".cashText"), &ui.Get(group + ".bankCashText")};
}

namespace {

void Money(Element* cash, Element* bank) {
  const auto& d = *game::GameManager::instance->dataNew;
  cash->SetText(std::to_string(d.cash));
  bank->SetText(std::to_string(d.bankCash));
}

void Need(Element* bar, Element* text, int value, int total) {
  auto* gm = game::GameManager::instance;
  // Converted before dividing, since whole numbers would give 0 for a partly filled need: 30 of
  // 120 fills 0.25. The total is the divisor and must not be zero.
  bar->SetFill(static_cast<float>(value) / static_cast<float>(total));
  text->SetText(std::to_string(value) + gm->slashString + std::to_string(total));
}

}  // namespace

void MoneyRefresh(const PanelInfo& info) { Money(info.cashText, info.bankCashText); }
void MoneyRefresh(const PanelInfoSmall& info) { Money(info.cashText, info.bankCashText); }
void CashRefresh(const PanelInfo& info) {
  info.cashText->SetText(std::to_string(game::GameManager::instance->dataNew->cash));
}
void CashRefresh(const PanelInfoSmall& info) {
  info.cashText->SetText(std::to_string(game::GameManager::instance->dataNew->cash));
}

void FullRefresh(const PanelInfo& info) {
  MoneyRefresh(info);
  const auto* gm = game::GameManager::instance;
  Need(info.hungerProgress, info.hungerText, gm->dataNew->hunger, gm->data->totalHunger);
  Need(info.healthProgress, info.healthText, gm->dataNew->health, gm->data->totalHealth);
}

}  // namespace screens
