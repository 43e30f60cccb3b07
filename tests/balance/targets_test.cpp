// The shipped content must play well: a content change that breaks
// progression fails here. The careful player is played on the real game.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Content.h"
#include "tools/balance/Simulation.h"
#include "tools/balance/Targets.h"
#include "tools/source_tree.h"

namespace {

// Loaded once, on first use, and shared by the tests as a constant; a test that changes content
// works on its own copy.
const core::Content& Shipped() {
  static const core::Content content = core::Content::Load(source_tree::ContentDir());
  return content;
}

// The reckless run gets one year, the span its target is about; other strategies get eight, 2920
// days, to reach the later goals.
balance::RunResult Play(const core::Content& content, const std::string& strategy) {
  balance::RunOptions options;
  options.strategy = strategy;
  options.days = strategy == "reckless" ? 365 : 8 * 365;
  return balance::Simulate(content, options);
}

// Matches by the start of the name, so a case needs only enough of it to be found. The pointer
// refers into `targets` and is valid only while that vector lives; null means nothing matched.
const balance::Target* Find(const std::vector<balance::Target>& targets, const std::string& start) {
  for (const auto& t : targets) {
    if (t.name.starts_with(start)) return &t;
  }
  return nullptr;
}

TEST(ShippedContent, TheCarefulPlayerMeetsEveryTarget) {
  const auto run = Play(Shipped(), "careful");
  EXPECT_TRUE(run.finished) << run.stopped;
  for (const auto& t : balance::CarefulTargets(run)) EXPECT_TRUE(t.met) << t.name << ": " << t.figure;
  // Playing carefully is possible: food and medicine keep both needs clear of the warning.
  EXPECT_EQ(run.log->warnings(), 0);
}

// Each change breaks one target; the check must notice it.
struct BrokenCase {
  const char* what;
  // Edits the copy of the content it is given, before the run starts.
  std::function<void(core::Content&)> change;
  const char* target;  // the start of the target's name
};

// A new player who does only what the next-goal line says gets on as fast,
// reaches every office job and never dies of it.
TEST(ShippedContent, TheNewPlayerFollowingTheLineMeetsEveryTarget) {
  const auto run = Play(Shipped(), "new");
  EXPECT_TRUE(run.finished) << run.stopped;
  const auto targets = balance::NewPlayerTargets(run);
  // The loop below would pass on an empty or shortened list, so the number of targets is pinned as
  // well.
  EXPECT_EQ(targets.size(), 5u);
  for (const auto& t : targets) EXPECT_TRUE(t.met) << t.name << ": " << t.figure;
}

TEST(BrokenContent, TheNewPlayersTargetsCatchWhatBreaksThem) {
  const BrokenCase cases[] = {
      {"shoes a new life cannot earn quickly", [](core::Content& c) { c.catalogue.transportPrices[1] = 30; },
       "first purchase by press 20"},
      {"a first degree a shoe shiner saves for over a hundred presses",
       [](core::Content& c) { c.catalogue.educationSkillsPrice[0] = 400; }, "office job 3 by press 120"},
      {"a college as dear as management, long after the house",
       [](core::Content& c) { c.catalogue.educationSkillsPrice[3] = 72000; }, "no stretch of more than 40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so one case's price never carries over into the next.
    core::Content content = Shipped();
    c.change(content);
    const auto run = Play(content, "new");
    const auto targets = balance::NewPlayerTargets(run);
    const balance::Target* target = Find(targets, c.target);
    // Stops the test before a null target is read, which would happen if a target were renamed and
    // its prefix here were not.
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->met) << target->figure;
  }
}

TEST(ShippedContent, TheRecklessPlayerDiesWithinItsFirstYear) {
  const auto run = Play(Shipped(), "reckless");
  const auto targets = balance::RecklessTargets(run);
  // Guards the `targets[0]` below against an empty list.
  ASSERT_FALSE(targets.empty());
  EXPECT_TRUE(targets[0].met) << targets[0].figure;
}


TEST(BrokenContent, EachTargetCatchesTheChangeThatBreaksIt) {
  const BrokenCase cases[] = {
      {"shoes a new life cannot earn quickly", [](core::Content& c) { c.catalogue.transportPrices[1] = 60; },
       "first purchase"},
      {"an airplane far beyond a lawyer's pay", [](core::Content& c) { c.catalogue.transportPrices[6] = 3000000; },
       "no stretch of more than 200"},
      {"a first degree a shoe shiner saves for over a hundred presses",
       [](core::Content& c) { c.catalogue.educationSkillsPrice[0] = 150; }, "no stretch of more than 60"},
      {"everything ten times cheaper",
       [](core::Content& c) {
         // The list holds pointers to the price vectors, so the division changes the content
         // itself and not copies.
         for (auto* prices : {&c.catalogue.lodgingPrices, &c.catalogue.transportPrices, &c.catalogue.weaponPrices,
                              &c.catalogue.educationSkillsPrice, &c.catalogue.criminalSkillsPrice,
                              &c.catalogue.specialSkillsPrice}) {
           // Whole-number division drops the remainder: 25 becomes 2, and a price below 10 becomes
           // 0.
           for (int& p : *prices) p /= 10;
         }
       },
       "office job 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core::Content content = Shipped();
    c.change(content);
    const auto run = Play(content, "careful");
    const auto targets = balance::CarefulTargets(run);
    const balance::Target* target = Find(targets, c.target);
    ASSERT_NE(target, nullptr);
    // Only the named target has to fail; the same change may break others too, and that is not
    // checked.
    EXPECT_FALSE(target->met) << target->figure;
  }
}

TEST(BrokenContent, AJobThatCannotBeReachedIsNamed) {
  core::Content content = Shipped();
  // No amount of work pays for explosives: criminal job 8 can never be worked.
  content.catalogue.weaponPrices[5] = 2000000000;
  balance::RunOptions options;
  // Only the length is set, four years or 1460 days, so the strategy is the one `RunOptions`
  // starts with.
  options.days = 4 * 365;
  const auto run = balance::Simulate(content, options);
  const auto targets = balance::CarefulTargets(run);
  const auto* target = Find(targets, "every office and criminal job");
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(target->met);
  // Failing is not enough: the figure must also contain "C8", so that whoever reads the failure
  // learns which job is out of reach.
  EXPECT_NE(target->figure.find("C8"), std::string::npos) << target->figure;
}

TEST(Simulation, AnUnknownStrategyIsRefused) {
  balance::RunOptions options;
  options.strategy = "lazy";
  // A misspelt strategy has to throw rather than quietly play some other one, whose results would
  // then be judged under the wrong name.
  EXPECT_THROW(balance::Simulate(Shipped(), options), std::invalid_argument);
}

}  // namespace
