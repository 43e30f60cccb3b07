#pragma once
// Readout groups: plain references to the labels and bars that show money,
// hunger and health, overwritten by the refresh rules at fixed moments.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/Data.h"
#include "core/DataManager.h"
#include "platform/ui.h"

namespace game {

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

// A group as a field's value: the names of its labels by field.
nlohmann::json Names(const PanelInfo& info);
nlohmann::json Names(const PanelInfoSmall& info);

// The three refresh rules. They read the life record and the catalogue they
// are given at the moment they run; `slash` stands between a need and its total.
void MoneyRefresh(const PanelInfo& info, const core::Data& record);
void MoneyRefresh(const PanelInfoSmall& info, const core::Data& record);
void CashRefresh(const PanelInfo& info, const core::Data& record);
void CashRefresh(const PanelInfoSmall& info, const core::Data& record);
void FullRefresh(const PanelInfo& info, const core::Data& record, const core::DataManager& catalogue,
                 const std::string& slash);

}  // namespace game
