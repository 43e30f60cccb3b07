/*
 * Ties a group of labels and bars to the numbers of the life record. The finders look the elements
 * up by name and keep plain pointers, which the refresh functions write through, so a group has to
 * come from a finder before it is refreshed. Nothing here watches the record: a label keeps its
 * old text until the next refresh. Names turns the same pointers back into element names as JSON.
 */
#include "game/PanelInfo.h"

#include <nlohmann/json.hpp>

#include "platform/bindings.h"

namespace game {

PanelInfo FindPanelInfo(const platform::ui::Tree& ui, const std::string& group) {
  // The values fill PanelInfo by position, so this order must match the order of its fields; all
  // six share one type, and the compiler would accept a swap.
  return {&ui.Get(group + ".cashText"),       &ui.Get(group + ".bankCashText"), &ui.Get(group + ".hungerProgress"),
          &ui.Get(group + ".hungerText"),     &ui.Get(group + ".healthProgress"), &ui.Get(group + ".healthText")};
}

PanelInfoSmall FindPanelInfoSmall(const platform::ui::Tree& ui, const std::string& group) {
  return {&ui.Get(group + ".cashText"), &ui.Get(group + ".bankCashText")};
}

nlohmann::json Names(const PanelInfo& info) {
  using platform::NameOf;
  return {{"cashText", NameOf(info.cashText)},       {"bankCashText", NameOf(info.bankCashText)},
          {"hungerProgress", NameOf(info.hungerProgress)}, {"hungerText", NameOf(info.hungerText)},
          {"healthProgress", NameOf(info.healthProgress)}, {"healthText", NameOf(info.healthText)}};
}

nlohmann::json Names(const PanelInfoSmall& info) {
  return {{"cashText", platform::NameOf(info.cashText)}, {"bankCashText", platform::NameOf(info.bankCashText)}};
}

namespace {

void Money(Element* cash, Element* bank, const core::Data& d) {
  cash->SetText(std::to_string(d.cash));
  bank->SetText(std::to_string(d.bankCash));
}

void Need(Element* bar, Element* text, int value, int total, const std::string& slash) {
  // Both numbers become float first, since 45 / 100 as integers would set the bar to 0 instead of
  // 0.45. The total must not be zero.
  bar->SetFill(static_cast<float>(value) / static_cast<float>(total));
  text->SetText(std::to_string(value) + slash + std::to_string(total));
}

}  // namespace

void MoneyRefresh(const PanelInfo& info, const core::Data& record) { Money(info.cashText, info.bankCashText, record); }
void MoneyRefresh(const PanelInfoSmall& info, const core::Data& record) {
  Money(info.cashText, info.bankCashText, record);
}
void CashRefresh(const PanelInfo& info, const core::Data& record) { info.cashText->SetText(std::to_string(record.cash)); }
void CashRefresh(const PanelInfoSmall& info, const core::Data& record) {
  info.cashText->SetText(std::to_string(record.cash));
}

void FullRefresh(const PanelInfo& info, const core::Data& record, const core::DataManager& catalogue,
                 const std::string& slash) {
  MoneyRefresh(info, record);
  Need(info.hungerProgress, info.hungerText, record.hunger, catalogue.totalHunger, slash);
  Need(info.healthProgress, info.healthText, record.health, catalogue.totalHealth, slash);
}

}  // namespace game
