#pragma once
// Readout groups: plain references to the labels and bars that show money,
// hunger and health, overwritten by the refresh rules at fixed moments.
#include <string>

#include "platform/ui.h"

namespace screens {

using platform::ui::Element;

struct PanelInfo {
  Element* cashText = nullptr;
  Element* bankCashText = nullptr;
  Element* hungerProgress = nullptr;
  Element* hungerText = nullptr;
  Element* healthProgress = nullptr;
  Element* healthText = nullptr;
};

struct PanelInfoSmall {
  Element* cashText = nullptr;
  Element* bankCashText = nullptr;
};

// Finds a group's labels by their names "<group>.<field>".
PanelInfo FindPanelInfo(const platform::ui::Tree& ui, const std::string& group);
PanelInfoSmall FindPanelInfoSmall(const platform::ui::Tree& ui, const std::string& group);

// The three refresh rules. They read the life record and the catalogue of
// GameManager.instance at the moment they run.
void MoneyRefresh(const PanelInfo& info);
void MoneyRefresh(const PanelInfoSmall& info);
void CashRefresh(const PanelInfo& info);
void CashRefresh(const PanelInfoSmall& info);
void FullRefresh(const PanelInfo& info);

}  // namespace screens
