// What the run log counts decides whether a target holds, so its
// bookkeeping is checked on presses made up for the purpose.
#include <gtest/gtest.h>

#include <memory>

#include "core/Content.h"
#include "tools/balance/RunLog.h"
#include "tools/balance/Targets.h"
#include "tools/source_tree.h"

namespace {

using balance::LifeState;
using balance::PressEvent;
using screens::Owned;

const core::Content& Shipped() {
  static const core::Content content = core::Content::Load(source_tree::ContentDir());
  return content;
}

class RunLogTest : public ::testing::Test {
 protected:
  RunLogTest() {
    run.strategy = "careful";
    run.economy = std::make_unique<balance::Economy>(Shipped());
    run.log = std::make_unique<balance::RunLog>(*run.economy);
    life = NewLife();
  }

  static LifeState NewLife() {
    LifeState s;
    s.cash = 5;
    s.health = s.hunger = 150;
    const std::size_t lengths[] = {7, 6, 6, 5, 6, 6};  // transport, lodging, weapon, degrees, criminal, special
    for (std::size_t k = 0; k < 6; ++k) s.owned[k].assign(lengths[k], 0);
    s.owned[static_cast<std::size_t>(Owned::Transport)][0] = 1;
    s.owned[static_cast<std::size_t>(Owned::Lodging)][0] = 1;
    return s;
  }

  // One press that turns the life into `after`.
  void Press(const std::string& handler, const LifeState& after, bool died = false, const std::string& arg = "") {
    PressEvent e;
    e.index = ++presses;
    e.handler = handler;
    e.arg = arg;
    e.before = life;
    e.after = after;
    e.died = died;
    if (died) e.deathReason = "You Died Because of a Heart Attack";
    run.log->Record(e);
    life = after;
  }
  void Work(int days = 1) {
    for (int i = 0; i < days; ++i) {
      LifeState next = life;
      ++next.days;
      Press("JobsPanelScript.OnClickJob1", next);
    }
  }
  void Own(Owned kind, int index, int flag, const std::string& handler = "ItemsPanelScript.OnClickBuyLodging") {
    LifeState next = life;
    next.owned[static_cast<std::size_t>(kind)][static_cast<std::size_t>(index)] = flag;
    Press(handler, next);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : run.log->milestones()) out.push_back(std::to_string(m.press) + " " + m.text);
    return out;
  }

  balance::RunResult run;
  LifeState life;
  long presses = 0;
};

TEST_F(RunLogTest, FirstPurchasesAndNewJobsCountButRentingAgainDoesNot) {
  Work();                                                            // press 1: job 1 is there from the start
  Own(Owned::Transport, 1, 1, "ItemsPanelScript.OnClickBuyTransport");  // press 2: shoes, and job 2 with them
  Own(Owned::Lodging, 1, 1);                                         // press 3
  Own(Owned::Lodging, 1, 0, "JobsPanelScript.OnClickJob2");          // press 4: the rent ran out
  Own(Owned::Lodging, 1, 1);                                         // press 5: rented again
  const std::vector<std::string> expected{
      "1 job O1 Flyer Delivery workable (pays 1, costs 5)",
      "2 bought Shoes ($" + std::to_string(Shipped().catalogue.transportPrices[1]) + ")",
      "2 job O2 Shoe Shiner workable (pays 5, costs 6)",
      "3 rented Rent Basement ($" + std::to_string(Shipped().catalogue.lodgingPrices[1]) + ")",
  };
  EXPECT_EQ(Texts(), expected);
}

TEST_F(RunLogTest, ADeathStartsTheNextLifeAndTheDaysGoOnCounting) {
  Work(25);
  Own(Owned::Transport, 1, 1, "ItemsPanelScript.OnClickBuyTransport");
  Press("JobsPanelScript.OnClickJob2", NewLife(), true);  // the fatal job is day 26 of the first life
  Work(3);
  Own(Owned::Transport, 1, 1, "ItemsPanelScript.OnClickBuyTransport");

  const auto& log = *run.log;
  ASSERT_EQ(log.deaths().size(), 1u);
  EXPECT_EQ(log.deaths()[0].lifeDay, 26);
  EXPECT_EQ(log.deaths()[0].day, 26);
  EXPECT_EQ(log.deaths()[0].press, 27);
  EXPECT_EQ(log.lives(), 2);
  EXPECT_EQ(log.day(), 29);
  // The second life reaches and buys everything anew, each with its own day of life.
  const auto& last = log.milestones().back();
  EXPECT_EQ(last.life, 2);
  EXPECT_EQ(last.lifeDay, 3);
  EXPECT_EQ(last.day, 29);
  EXPECT_EQ(last.text, "job O2 Shoe Shiner workable (pays 5, costs 6)");
}

TEST_F(RunLogTest, WarningsCountJobsAndMealsThatLeaveANeedAtTwentyOrLess) {
  LifeState low = life;
  low.health = 21;
  Press("JobsPanelScript.OnClickJob1", low);   // 21: no warning
  low.hunger = 20;
  Press("JobsPanelScript.OnClickJob1", low);   // 20: a warning
  Press("MainPanelScript.OnClickHunger", low);  // opening a shop is no meal
  low.cash -= 2;
  Press("MainPanelScript.OnClickBuyFood", low, false, "0");  // a meal that leaves hunger low
  EXPECT_EQ(run.log->warnings(), 2);
  EXPECT_EQ(run.log->foodBought(), 1);
  EXPECT_EQ(run.log->foodCounts(), std::vector<int>{1});
}

TEST_F(RunLogTest, TheLongestStretchRunsBetweenNewThingsOrToTheEndWhenNotDone) {
  Work();                                                             // press 1: job 1
  Work(8);                                                            // presses 2..9
  Own(Owned::Transport, 1, 1, "ItemsPanelScript.OnClickBuyTransport");   // press 10
  Work(239);                                                          // presses 11..249
  Own(Owned::Weapon, 0, 1, "ItemsPanelScript.OnClickBuyWeapon");         // press 250
  Work(50);                                                           // presses 251..300

  run.finished = true;
  auto stretch = balance::LongestStretch(run);
  EXPECT_EQ(stretch.presses, 240);
  EXPECT_EQ(stretch.to, "bought Knife ($" + std::to_string(Shipped().catalogue.weaponPrices[0]) + ")");

  Work(300);  // presses 301..600 bring nothing new, and the run stops short of the top
  run.finished = false;
  stretch = balance::LongestStretch(run);
  EXPECT_EQ(stretch.presses, 350);
  EXPECT_EQ(stretch.to, "the end of the run");
}

// The opening's stretch looks only at its window: a new thing past the
// window's end closes the stretch at that end, not at the thing.
TEST_F(RunLogTest, TheOpeningsStretchEndsAtItsWindow) {
  Work(30);                                                           // presses 1..30
  Own(Owned::Transport, 1, 1, "ItemsPanelScript.OnClickBuyTransport");   // press 31
  Work(20);                                                           // presses 32..51
  Own(Owned::Weapon, 0, 1, "ItemsPanelScript.OnClickBuyWeapon");         // press 52
  Work(100);                                                          // presses 53..152
  Own(Owned::Weapon, 1, 1, "ItemsPanelScript.OnClickBuyWeapon");         // press 153
  run.finished = true;
  EXPECT_EQ(balance::LongestStretch(run).presses, 101);
  const auto early = balance::LongestStretch(run, 80);
  EXPECT_EQ(early.presses, 31);  // from the start to the shoes; 28 presses from the knife to the window's end
  const auto wider = balance::LongestStretch(run, 100);
  EXPECT_EQ(wider.presses, 48);
  EXPECT_EQ(wider.to, "press 100");
}

TEST_F(RunLogTest, ANewLifeHavingJobOneAgainIsNothingNew) {
  Work(150);
  Press("JobsPanelScript.OnClickJob1", NewLife(), true);  // press 151
  Work(150);                                               // job 1 is "reached" again at press 152
  const auto stretch = balance::LongestStretch(run);
  EXPECT_EQ(stretch.presses, 301);
  EXPECT_EQ(stretch.from, "the start");
}

}  // namespace
