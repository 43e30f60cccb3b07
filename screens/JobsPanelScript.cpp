#include "screens/JobsPanelScript.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SafeInt.h"
#include "game/Feedback.h"
#include "game/GameManager.h"
#include "platform/words.h"
#include "game/SoundManager.h"
#include "screens/JobLocks.h"
#include "screens/JobTable.h"

namespace screens {

namespace {

// Health or hunger at or below this after a job earns a warning.
constexpr int kLowNeed = 20;
constexpr int kHeartAttack = 0;
constexpr int kStarvation = 1;
// Shown when the amount field holds anything but a plain number that fits.
constexpr const char* kBadAmountMessage = N_("Enter a whole amount in digits only (0 to 2147483647)");

// The typed amount: the empty text is 0, otherwise digits 0-9 only, and the
// value must fit an int. Anything else (a sign, a blank, a letter, a number
// too long) is no amount at all, so money can never move the wrong way.
std::optional<int> ParseAmount(const std::string& text) {
  int amount = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    if (amount > (std::numeric_limits<int>::max() - digit) / 10) return std::nullopt;
    amount = amount * 10 + digit;
  }
  return amount;
}

}  // namespace

JobsPanelScript::JobsPanelScript(game::Platform& platform, game::GameManager& controller)
    : platform_(platform), gm_(controller) {
  auto& ui = platform.ui;
  officeJobsPanel = &ui.Get("officeJobsPanel");
  criminalJobsPanel = &ui.Get("criminalJobsPanel");
  bankPanel = &ui.Get("bankPanel");
  officeJobsPanelInfo = game::FindPanelInfo(ui, "officeJobsPanelInfo");
  criminalJobsPanelInfo = game::FindPanelInfo(ui, "criminalJobsPanelInfo");
  bankPanelInfo = game::FindPanelInfo(ui, "bankPanelInfo");
  inputFieldText = &ui.Get("inputFieldText");
  jobsPanel_ = &ui.Get("jobsPanel");
  for (std::size_t n = 1; n <= OfficeJobs().size(); ++n) {
    officeRows_.push_back(
        {&ui.Get("officeJob" + std::to_string(n)), &ui.Get("officeJob" + std::to_string(n) + "Lock"), {}, 0});
  }
  for (std::size_t n = 1; n <= CriminalJobs().size(); ++n) {
    criminalRows_.push_back(
        {&ui.Get("criminalJob" + std::to_string(n)), &ui.Get("criminalJob" + std::to_string(n) + "Lock"), {}, 0});
  }
  // A list shown again after a shop opened over it shows what was bought.
  officeJobsPanel->OnShown([this] {
    if (!gm_.dataNew) return;
    game::FullRefresh(officeJobsPanelInfo, *gm_.dataNew, *gm_.data, gm_.slashString);
    MarkJobRows(OfficeJobs(), officeRows_, platform_.content.officeJobTitles);
  });
  criminalJobsPanel->OnShown([this] {
    if (!gm_.dataNew) return;
    game::FullRefresh(criminalJobsPanelInfo, *gm_.dataNew, *gm_.data, gm_.slashString);
    MarkJobRows(CriminalJobs(), criminalRows_, platform_.content.criminalJobTitles);
  });
}

void JobsPanelScript::Bind(platform::Bindings& b) {
  const std::string c = "JobsPanelScript.";
  b.Add(c + "OnClickJobs", [this] { OnClickJobs(); });
  b.Add(c + "OnClickCriminalJobs", [this] { OnClickCriminalJobs(); });
  b.Add(c + "OnClickBank", [this] { OnClickBank(); });
  b.AddElement(c + "OnClickBack", [this](Element& obj) { OnClickBack(obj); });
  for (int n = 1; n <= static_cast<int>(OfficeJobs().size()); ++n) {
    b.Add(c + "OnClickJob" + std::to_string(n), [this, n] { OnClickJob(n); });
  }
  for (int n = 1; n <= static_cast<int>(CriminalJobs().size()); ++n) {
    b.Add(c + "OnClickCriminalJob" + std::to_string(n), [this, n] { OnClickCriminalJob(n); });
  }
  b.Add(c + "OnClickDeposit", [this] { OnClickDeposit(); });
  b.Add(c + "OnClickWithdraw", [this] { OnClickWithdraw(); });

  b.Field(c + "officeJobsPanel", [this] { return platform::NameOf(officeJobsPanel); });
  b.Field(c + "criminalJobsPanel", [this] { return platform::NameOf(criminalJobsPanel); });
  b.Field(c + "bankPanel", [this] { return platform::NameOf(bankPanel); });
  b.Field(c + "officeJobsPanelInfo", [this] { return game::Names(officeJobsPanelInfo); });
  b.Field(c + "criminalJobsPanelInfo", [this] { return game::Names(criminalJobsPanelInfo); });
  b.Field(c + "bankPanelInfo", [this] { return game::Names(bankPanelInfo); });
  b.Field(c + "inputFieldText", [this] { return platform::NameOf(inputFieldText); });
  b.Field(c + "jobsPanel", [this] { return platform::NameOf(jobsPanel_); });
}

// Each row shows at a glance whether its job can be worked now, and when
// it cannot, a lock and the items still missing, read from the same table
// the jobs test.
template <std::size_t N>
void JobsPanelScript::MarkJobRows(const std::array<JobRow, N>& jobs, std::vector<JobButton>& rows,
                                  const std::vector<std::string>& titles) {
  const core::Data& d = *gm_.dataNew;
  for (std::size_t i = 0; i < N && i < rows.size(); ++i) {
    JobButton& row = rows[i];
    const bool same = row.writtenFor && row.writtenAt == row.button->textReplacements() &&
                      MissingNeedsAre(d, jobs[i], *row.writtenFor);
    if (!same) {
      auto missing = MissingNeeds(d, jobs[i]);
      const std::string title = i < titles.size() ? titles[i]
                                                  : platform::words::Format(platform::words::Tr("Job %1$s"),
                                                                            {std::to_string(i + 1)});
      row.button->SetText(RowText(platform_.content, title, jobs[i], missing));
      row.writtenFor = std::move(missing);
      row.writtenAt = row.button->textReplacements();
    }
    const bool locked = !row.writtenFor->empty();
    row.button->SetStyle(locked ? "row.job:locked" : "row.job");
    row.lock->SetActive(locked);
  }
}

void JobsPanelScript::OnClickJobs() {
  game::FullRefresh(officeJobsPanelInfo, *gm_.dataNew, *gm_.data, gm_.slashString);
  MarkJobRows(OfficeJobs(), officeRows_, platform_.content.officeJobTitles);
  gm_.OpenSubPanel(*jobsPanel_, *officeJobsPanel);
  game::Click();
}

void JobsPanelScript::OnClickCriminalJobs() {
  game::FullRefresh(criminalJobsPanelInfo, *gm_.dataNew, *gm_.data, gm_.slashString);
  MarkJobRows(CriminalJobs(), criminalRows_, platform_.content.criminalJobTitles);
  gm_.OpenSubPanel(*jobsPanel_, *criminalJobsPanel);
  game::Click();
}

void JobsPanelScript::OnClickBank() {
  // The bank shows money only; its hunger and health readouts stay as laid out.
  game::MoneyRefresh(bankPanelInfo, *gm_.dataNew);
  gm_.OpenSubPanel(*jobsPanel_, *bankPanel);
  // The top bar is hidden here, but it shows the right money once the player goes back.
  game::MoneyRefresh(gm_.topPanelInfo, *gm_.dataNew);
  game::Click();
}

void JobsPanelScript::OnClickBack(Element& obj) {
  gm_.BackFromSubPanel(obj, *jobsPanel_);
  game::Click();
}

void JobsPanelScript::OnClickJob(int job) {
  const auto& jobs = OfficeJobs();
  if (job < 1 || job > static_cast<int>(jobs.size())) return;
  Work(jobs[static_cast<std::size_t>(job - 1)], JobKind::Office, job);
}

void JobsPanelScript::OnClickCriminalJob(int job) {
  const auto& jobs = CriminalJobs();
  if (job < 1 || job > static_cast<int>(jobs.size())) return;
  Work(jobs[static_cast<std::size_t>(job - 1)], JobKind::Criminal, job);
}

void JobsPanelScript::Work(const JobRow& row, JobKind kind, int job) {
  const auto index = static_cast<std::size_t>(job - 1);
  const Element& button = *(kind == JobKind::Office ? officeRows_ : criminalRows_)[index].button;
  auto& gm = gm_;
  core::Data& d = *gm.dataNew;
  const game::Snapshot before = game::Snapshot::Of(d);
  for (const Requirement& r : row.needs) {
    if (Owns(d, r)) continue;
    if (kind == JobKind::Office) {
      gm.NotEligibleForJob(row.refusal);
    } else {
      gm.NotEligibleForCriminalJob(row.refusal);
    }
    if (row.extraClick) game::Click();
    return;
  }

  d.health = core::SatSub(d.health, row.cost);
  d.hunger = core::SatSub(d.hunger, row.cost);
  d.cash = core::SatAdd(d.cash, row.pay);
  // A job that ends the life asks for no interstitial on its way (a
  // birthday's): nothing may cover the death panel it leads to.
  gm.HoldInterstitials(d.health <= 0 || d.hunger <= 0);
  const auto& titles = kind == JobKind::Office ? platform_.content.officeJobTitles : platform_.content.criminalJobTitles;
  gm.story->JobWorked(kind == JobKind::Office ? game::LifeStory::JobKind::Office : game::LifeStory::JobKind::Criminal,
                      job, index < titles.size() ? titles[index] : "job " + std::to_string(job), row.pay);

  auto& store = platform_.store;
  bool lifeEnded = false;
  for (JobStep step : row.steps) {
    switch (step) {
      case JobStep::Save:
        store.SetInt("Health", d.health);
        store.SetInt("Hunger", d.hunger);
        store.SetInt("Cash", d.cash);
        break;
      case JobStep::Age:
        // A job whose check has just ended the life does not age the new
        // one: a new life starts on its first day.
        if (!lifeEnded) gm.Age();
        break;
      case JobStep::Refresh:
        if (kind == JobKind::Office) {
          OnClickJobs();
        } else {
          OnClickCriminalJobs();
        }
        break;
      case JobStep::Check:
        lifeEnded = CheckHealthAndHunger();
        break;
    }
  }
  gm.HoldInterstitials(false);
  if (row.extraClick) game::Click();
  // A job that ended the life says so on the death panel instead.
  if (!lifeEnded) gm.feedback->Show(game::DescribeChange(before, game::Snapshot::Of(d)), &button);
}

bool JobsPanelScript::CheckHealthAndHunger() {
  auto& gm = gm_;
  const core::Data& d = *gm.dataNew;
  // A need used up ends the life at this job, whatever the other need is:
  // health first, so a job that empties both is a heart attack.
  if (d.health <= 0) {
    JobDeath(kHeartAttack);
    return true;
  }
  if (d.hunger <= 0) {
    JobDeath(kStarvation);
    return true;
  }
  // Of two low needs the warning names health, the one that is checked first.
  if (d.health <= kLowNeed) {
    platform_.log.Write("health low");
    gm.HealthLow();
    return false;
  }
  if (d.hunger > kLowNeed) return false;
  platform_.log.Write("hunger low");
  gm.HungerLow();
  return false;
}

void JobsPanelScript::JobDeath(int reason) {
  platform_.log.Write("you die");
  officeJobsPanel->Hide();
  criminalJobsPanel->Hide();
  gm_.Die(reason);
}

void JobsPanelScript::OnClickDeposit() { Transfer(Direction::Deposit); }
void JobsPanelScript::OnClickWithdraw() { Transfer(Direction::Withdraw); }

// Our amount field always holds a text (possibly empty), so there is no
// "no text at all" case to end on.
void JobsPanelScript::Transfer(Direction direction) {
  auto& gm = gm_;
  core::Data& d = *gm.dataNew;
  const game::Snapshot before = game::Snapshot::Of(d);
  const std::optional<int> amount = ParseAmount(inputFieldText->text());
  if (!amount) {
    platform_.log.Write("invalid amount");
    gm.ShowMessage(platform::words::TrText(kBadAmountMessage));
  } else {
    int& from = direction == Direction::Deposit ? d.cash : d.bankCash;
    int& to = direction == Direction::Deposit ? d.bankCash : d.cash;
    if (from < *amount) {
      platform_.log.Write("not enough cash");
      // The message names the side that is short: the cash, or the bank.
      if (direction == Direction::Deposit) {
        gm.NotEnoughCash();
      } else {
        gm.NotEnoughInBank();
      }
    } else {
      // The receiving side stops at the int limit; only what fits leaves the
      // giving side, so no money is lost at the limit.
      const int received = core::SatAdd(to, *amount);
      const int moved = static_cast<int>(static_cast<std::int64_t>(received) - to);
      to = received;
      from -= moved;
      platform_.store.SetInt("Cash", d.cash);
      platform_.store.SetInt("BankCash", d.bankCash);
    }
  }
  inputFieldText->SetText("");
  OnClickBank();
  game::Click();
  const Element* button = platform_.ui.Find(direction == Direction::Deposit ? "depositButton" : "withdrawButton");
  gm.feedback->Show(game::DescribeChange(before, game::Snapshot::Of(d)), button);
}

}  // namespace screens
