/*
 * Shows the stored history entries one page at a time and lets the player step between pages. The
 * click handlers only move skip_, the number of newer entries passed over, and then call ShowPage,
 * which reads that slice from the store and rebuilds the rows, the page line and both paging
 * buttons. Nothing read from the store is kept between calls, so each page shows the history as it
 * stands at that press.
 */
#include "screens/LifePanelScript.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Name.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "platform/words.h"

namespace screens {

namespace {

// Row i starts at kTop + i * kRowHeight: row 2 is at 84 + 2 * 46 = 176. Its card is 6 shorter than
// the step, which leaves the gap between rows.
constexpr float kTop = 84;
constexpr float kRowHeight = 46;
constexpr float kMargin = 16;

std::string When(const platform::HistoryEntry& e) {
  // \xC2\xB7 is the middle dot in UTF-8. The space after it ends the hex escape; a letter a to f
  // there would be read as part of it.
  return platform::words::Format(platform::words::Tr("Life %1$s \xC2\xB7 age %2$s, day %3$s"),
                                 {platform::words::Number(e.life), platform::words::Number(e.years),
                                  platform::words::Number(e.days)});
}

}  // namespace

LifePanelScript::LifePanelScript(game::Platform& platform, game::GameManager& controller)
    : platform_(platform), gm_(controller) {
  auto& ui = platform.ui;
  lifePanel = &ui.Get("lifePanel");
  lifeContent = &ui.Get("lifeContent");
  mainPanel_ = &ui.Get("mainPanel");
  pageText_ = &ui.Get("lifePanel.page");
  olderButton_ = &ui.Get("lifePanel.older");
  newerButton_ = &ui.Get("lifePanel.newer");
}

void LifePanelScript::Bind(platform::Bindings& b) {
  const std::string c = "LifePanelScript.";
  b.Add(c + "OnClickLife", [this] { OnClickLife(); });
  b.Add(c + "OnClickOlder", [this] { OnClickOlder(); });
  b.Add(c + "OnClickNewer", [this] { OnClickNewer(); });
  b.AddElement(c + "OnClickBack", [this](Element& obj) { OnClickBack(obj); });
  b.Field(c + "lifePanel", [this] { return platform::NameOf(lifePanel); });
  b.Field(c + "lifeContent", [this] { return platform::NameOf(lifeContent); });
  b.Field(c + "skip", [this] { return skip_; });
}

void LifePanelScript::OnClickLife() {
  skip_ = 0;
  // The page is filled before the panel opens, so the rows of an earlier visit don't show.
  ShowPage();
  gm_.OpenSubPanel(*mainPanel_, *lifePanel);
  game::Click();
}

void LifePanelScript::OnClickOlder() {
  // Stops at the entry count: from 20 of 25 entries a step gives 25, not 30.
  skip_ = std::min<std::int64_t>(skip_ + static_cast<std::int64_t>(kPageSize), platform_.store.HistoryCount());
  ShowPage();
  game::Click();
}

void LifePanelScript::OnClickNewer() {
  // The cast keeps the subtraction signed, so a step from 5 gives -5, which is then raised to 0.
  skip_ = std::max<std::int64_t>(0, skip_ - static_cast<std::int64_t>(kPageSize));
  ShowPage();
  game::Click();
}

void LifePanelScript::OnClickBack(Element& obj) {
  gm_.BackFromSubPanel(obj, *mainPanel_);
  game::Click();
}

// The rows are made anew for each page: one row per entry, its first label
// the event and its second when it happened.
void LifePanelScript::ShowPage() {
  auto& ui = platform_.ui;
  const std::int64_t total = platform_.store.HistoryCount();
  const auto page = platform_.store.HistoryPage(skip_, kPageSize);
  // The old rows must go first, because every page uses the same names again from lifeRow0.
  ui.RemoveChildren(*lifeContent);
  for (std::size_t i = 0; i < page.size(); ++i) {
    const std::string name = "lifeRow" + std::to_string(i);
    const float y = kTop + kRowHeight * static_cast<float>(i);
    Element& row = ui.Add(*lifeContent, name, platform::ui::Kind::Panel, {kMargin, y, 360 - 2 * kMargin, kRowHeight - 6});
    row.SetStyle("card");
    Element& what = ui.Add(row, name + ".name", platform::ui::Kind::Label, {kMargin + 12, y + 3, 300, 22});
    what.SetText(core::CutToCharacters(page[i].text, kRowCharacters));
    what.SetStyle("row.name");
    Element& when = ui.Add(row, name + ".when", platform::ui::Kind::Label, {kMargin + 12, y + 22, 300, 16});
    when.SetText(When(page[i]));
    when.SetStyle("caption");
  }
  if (page.empty()) {
    pageText_->SetText(platform::words::Tr("Nothing has happened yet: work, buy and learn, and your life's story is written here."));
  } else {
    // Positions count from 1: with skip_ at 20 and 5 entries on the page, the line reads 21 to 25.
    pageText_->SetText(platform::words::Format(platform::words::Tr("Newest first: %1$s to %2$s of %3$s"),
                                               {platform::words::Number(skip_ + 1),
                                                platform::words::Number(skip_ + static_cast<std::int64_t>(page.size())),
                                                platform::words::Number(total)}));
  }
  newerButton_->SetActive(skip_ > 0);
  // Off once the page reaches the last entry: 20 + 5 is not below 25.
  olderButton_->SetActive(skip_ + static_cast<std::int64_t>(page.size()) < total);
}

}  // namespace screens
