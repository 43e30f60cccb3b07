/*
 * Opens the three shop panels and carries out their purchases. Each buy handler describes its shop
 * in a constant Shop and hands it with the item number to Buy, which refuses or completes the
 * purchase. Buy changes the controller's life record and writes the same values to the store under
 * matching keys, then updates the screen, the history and the feedback. Bind exposes the handlers
 * and the panel fields by name, so a number reaching Buy may be out of range and is checked there
 * first.
 */
#include "screens/ItemsPanelScript.h"

#include <nlohmann/json.hpp>

#include "core/SafeInt.h"
#include "game/GameManager.h"
#include "platform/words.h"
#include "screens/ItemNumber.h"
#include "game/SoundManager.h"

namespace screens {

namespace {

// Days a rented lodging lasts, counted from its purchase.
constexpr int kRentTerm = 30;

}  // namespace

// One shop as data. The members are pointers to members, so a Shop holds no object and one static
// instance serves every screen. Buy applies owned and current to the life record, prices to the
// controller's data, content to the controller, stories and itemNames to the platform's content,
// and names and info to this screen.
struct ItemsPanelScript::Shop {
  const char* kind;  // for the log
  std::vector<int> core::Data::*owned;
  const std::vector<int> core::DataManager::*prices;
  const char* ownedKey;                       // "Lodging" + number
  Element* game::GameManager::*content;       // the controller's list whose row gets the tick
  const std::vector<std::string> core::Content::*stories;  // the history's line of each purchase
  const std::vector<std::string> core::Content::*itemNames;
  // Whole purchase sentences by item number; where one is empty, the name from itemNames goes into
  // a general sentence.
  const std::vector<std::string> ItemsPanelScript::*names;
  // Null for a shop without such an item; currentKey is then never read.
  int core::Data::*current;                   // the item the character now uses, or none
  const char* currentKey;
  game::PanelInfoSmall ItemsPanelScript::*info;
  bool rents;                                 // lodgings 1 and 2 are rented for a term
};

ItemsPanelScript::ItemsPanelScript(game::Platform& platform, game::GameManager& controller)
    : platform_(platform), gm_(controller) {
  auto& ui = platform.ui;
  // These elements belong to the UI; the screen keeps plain pointers and does not free them.
  lodgingPanel = &ui.Get("lodgingPanel");
  transportPanel = &ui.Get("transportPanel");
  weaponsPanel = &ui.Get("weaponsPanel");
  lodgingContent = &ui.Get("lodgingContent");
  lodgingPanelInfo = game::FindPanelInfoSmall(ui, "lodgingPanelInfo");
  transportPanelInfo = game::FindPanelInfoSmall(ui, "transportPanelInfo");
  weaponPanelInfo = game::FindPanelInfoSmall(ui, "weaponPanelInfo");
  itemsPanel_ = &ui.Get("itemsPanel");
  // The purchase messages, whole sentences in English ("You rented a Basement for 30 days").
  lodgingNames = platform.content.lodgingPurchaseNames;
  // The sentences are copied, so a later change to platform.content does not reach them.
  transportNames = platform.content.transportPurchaseNames;
  weaponNames = platform.content.weaponPurchaseNames;
}

void ItemsPanelScript::Log(const std::string& line) { platform_.log.Write(line); }

// Runs MoneyRefresh with the present life record at each opening, before the panel is shown,
// because cash may have changed since the last visit.
void ItemsPanelScript::Open(const game::PanelInfoSmall& info, Element* panel) {
  game::MoneyRefresh(info, *gm_.dataNew);
  gm_.OpenSubPanel(*itemsPanel_, *panel);
  game::Click();
}

void ItemsPanelScript::OnClickLodging() { Open(lodgingPanelInfo, lodgingPanel); }
void ItemsPanelScript::OnClickTransport() { Open(transportPanelInfo, transportPanel); }
void ItemsPanelScript::OnClickWeapons() { Open(weaponPanelInfo, weaponsPanel); }

void ItemsPanelScript::OnClickBack(Element& obj) {
  gm_.BackFromSubPanel(obj, *itemsPanel_);
  game::Click();
}

namespace {

// The message and the history's line of a purchase, in the player's
// language: the item's own sentences, or ones made with its name.
std::string Message(const std::string& own, const char* general, const std::string& name) {
  // The item's own sentence is used whole. Otherwise the pattern and the name are translated
  // separately and then joined: in English, "You bought %1$s" with "Bicycle" gives "You bought
  // Bicycle".
  if (!own.empty()) return platform::words::TrText(own);
  return platform::words::Format(platform::words::Tr(general), {platform::words::TrText(name)});
}

}  // namespace

void ItemsPanelScript::OnClickBuyLodging(int num) {
  static const Shop lodging{"lodging",
                            &core::Data::lodging,
                            &core::DataManager::lodgingPrices,
                            "Lodging",
                            &game::GameManager::lodgingContent,
                            &core::Content::lodgingPurchaseStories,
                            &core::Content::lodgingNames,
                            &ItemsPanelScript::lodgingNames,
                            &core::Data::currentLodging,
                            "CurrentLodging",
                            &ItemsPanelScript::lodgingPanelInfo,
                            true};
  Buy(lodging, num);
}

void ItemsPanelScript::OnClickBuyTransport(int num) {
  static const Shop transport{"transport",
                              &core::Data::transport,
                              &core::DataManager::transportPrices,
                              "Transport",
                              &game::GameManager::transportContent,
                              &core::Content::transportPurchaseStories,
                              &core::Content::transportNames,
                              &ItemsPanelScript::transportNames,
                              &core::Data::currentTransport,
                              "CurrentTransport",
                              &ItemsPanelScript::transportPanelInfo,
                              false};
  Buy(transport, num);
}

void ItemsPanelScript::OnClickBuyWeapon(int num) {
  // Weapons have no item in use, so both current and currentKey are null and Buy skips that step.
  static const Shop weapon{"weapon",
                           &core::Data::weapon,
                           &core::DataManager::weaponPrices,
                           "Weapon",
                           &game::GameManager::weaponContent,
                           &core::Content::weaponPurchaseStories,
                           &core::Content::weaponNames,
                           &ItemsPanelScript::weaponNames,
                           nullptr,
                           nullptr,
                           &ItemsPanelScript::weaponPanelInfo,
                           false};
  Buy(weapon, num);
}

// The one buying routine. All refusals come before the first change, so a refused purchase leaves
// the record and the store as they were.
void ItemsPanelScript::Buy(const Shop& shop, int num) {
  auto& gm = gm_;
  auto& d = *gm.dataNew;
  auto& store = platform_.store;
  auto& owned = d.*shop.owned;
  const auto& prices = gm.data->*shop.prices;
  const auto& names = this->*shop.names;
  // The number must fit all three lists, as their lengths may differ: with 6 flags, 5 prices and 6
  // sentences, number 5 is refused, and so is -1.
  if (!IndexesAll(num, owned, prices, names)) {
    Log("there is no " + std::string(shop.kind) + " number " + std::to_string(num));
    return;
  }
  const std::size_t i = At(num);

  // Tested before the price, so an owned item is reported as owned even when the player could not
  // afford it again.
  if (owned[i] == 1) {
    Log("already purchased");
    gm.AlreadyPurchased();
    game::Click();
    return;
  }
  const int price = prices[i];
  // Cash equal to the price is enough: 100 buys an item at 100 and leaves 0.
  if (price > d.cash) {
    Log("not enough cash");
    gm.NotEnoughCash();
    game::Click();
    return;
  }
  // Must be taken before the cash changes, since the feedback at the end compares it with the
  // record after the purchase.
  const game::Snapshot before = game::Snapshot::Of(d);
  d.cash = core::SatSub(d.cash, price);
  store.SetInt("Cash", d.cash);
  owned[i] = 1;
  store.SetInt(core::Data::Key(shop.ownedKey, num), 1);
  Element* row = (gm.*shop.content)->child(i);
  gm.MarkRow(gm.*shop.content, i, true);
  const std::string& name = (platform_.content.*shop.itemNames)[i];
  gm.UnlockedSuccessfully(Message(names[i], "You bought %1$s", name));
  const auto& stories = platform_.content.*shop.stories;
  // Stories were not part of the index check: a list too short for this item yields an empty
  // string, which makes Message fall back to the general line.
  gm.story->Record("purchase", Message(i < stories.size() ? stories[i] : std::string(), "Bought %1$s", name));
  if (shop.rents) gm.MoveOut(num);
  if (shop.current) {
    // The new item replaces the one in use at once: buying lodging 3 sets the current lodging to 3
    // in both record and store.
    d.*shop.current = num;
    store.SetInt(shop.currentKey, num);
  }
  // Comes after the payment so that the panel is refreshed from the reduced cash.
  game::CashRefresh(this->*shop.info, *gm_.dataNew);
  // Renting lodging 1 or 2 starts its term afresh, even during another term.
  if (shop.rents && game::GameManager::IsRented(num)) {
    // The term is set, not added to: with 12 in daysInRent, renting again gives 30, not 42.
    d.daysInRent = kRentTerm;
    store.SetInt("DaysInRent", kRentTerm);
  }
  gm.MarkCurrent();
  gm.ShowAd();
  game::Click();
  // The second snapshot is taken only now, so the comparison spans the payment, the move and the
  // rent term.
  gm.feedback->Show(game::WithName(game::DescribeChange(before, game::Snapshot::Of(d)), row), row);
}

// The callbacks capture this, so the screen must live as long as they can be called. Fields are
// read at each call and so report present values, not those at binding.
void ItemsPanelScript::Bind(platform::Bindings& b) {
  const std::string c = "ItemsPanelScript.";
  b.Add(c + "OnClickLodging", [this] { OnClickLodging(); });
  b.Add(c + "OnClickTransport", [this] { OnClickTransport(); });
  b.Add(c + "OnClickWeapons", [this] { OnClickWeapons(); });
  b.AddElement(c + "OnClickBack", [this](Element& obj) { OnClickBack(obj); });
  b.AddInt(c + "OnClickBuyLodging", [this](int num) { OnClickBuyLodging(num); });
  b.AddInt(c + "OnClickBuyTransport", [this](int num) { OnClickBuyTransport(num); });
  b.AddInt(c + "OnClickBuyWeapon", [this](int num) { OnClickBuyWeapon(num); });

  b.Field(c + "lodgingPanel", [this] { return platform::NameOf(lodgingPanel); });
  b.Field(c + "transportPanel", [this] { return platform::NameOf(transportPanel); });
  b.Field(c + "weaponsPanel", [this] { return platform::NameOf(weaponsPanel); });
  b.Field(c + "lodgingContent", [this] { return platform::NameOf(lodgingContent); });
  b.Field(c + "lodgingPanelInfo", [this] { return game::Names(lodgingPanelInfo); });
  b.Field(c + "transportPanelInfo", [this] { return game::Names(transportPanelInfo); });
  b.Field(c + "weaponPanelInfo", [this] { return game::Names(weaponPanelInfo); });
  b.Field(c + "lodgingNames", [this] { return lodgingNames; });
  b.Field(c + "transportNames", [this] { return transportNames; });
  b.Field(c + "weaponNames", [this] { return weaponNames; });
  b.Field(c + "itemsPanel", [this] { return platform::NameOf(itemsPanel_); });
}

}  // namespace screens
