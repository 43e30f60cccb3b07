#include "game/LifeStory.h"

#include <algorithm>
#include <climits>

#include "core/SafeInt.h"
#include "platform/words.h"

namespace game {

using platform::words::Format;
using platform::words::Money;
using platform::words::Number;
using platform::words::Tr;
using platform::words::TrN;
using platform::words::TrText;

namespace {

// The story's own values in the store, beside the record's keys and written
// in the same transactions: the life's number, what its jobs have paid, and
// which of the twenty jobs it has worked (office jobs in bits 0 to 11,
// criminal jobs in bits 12 to 19).
constexpr const char* kLifeKey = "StoryLife";
constexpr const char* kEarnedKey = "StoryEarned";
constexpr const char* kJobsKey = "StoryJobs";
// The days of work of the life, each job one day, the day it ended on included.
constexpr const char* kWorkedKey = "StoryWorked";
// The year so far: days worked, their pay, things bought or learned.
constexpr const char* kYearDaysKey = "StoryYearDays";
constexpr const char* kYearEarnedKey = "StoryYearEarned";
constexpr const char* kYearGottenKey = "StoryYearGotten";
constexpr int kCriminalBit = 12;
constexpr int kFirstYear = 18;
constexpr int kDaysPerYear = 365;

// The names of the owned items of one kind, past the one every life starts with.
void AddOwned(std::string& list, const std::vector<int>& flags, const std::vector<std::string>& names, std::size_t from) {
  for (std::size_t i = from; i < flags.size() && i < names.size(); ++i) {
    if (flags[i] == 1) list += (list.empty() ? "" : ", ") + TrText(names[i]);
  }
}


int CountOwned(const std::vector<int>& flags) {
  int n = 0;
  for (int f : flags) n += f == 1 ? 1 : 0;
  return n;
}

}  // namespace

LifeStory::LifeStory(Platform& platform, const core::Data& record) : platform_(platform), record_(record) {}

int LifeStory::life() const { return std::max(1, platform_.store.GetInt(kLifeKey, 1)); }

void LifeStory::Set(const char* key, int value) { platform_.store.SetInt(key, value); }

int LifeStory::DaysWorked() const {
  // Each job is one day of work, also the one that ended the life before its
  // day had passed. A life saved before the count was kept counts its age.
  if (const int counted = platform_.store.GetInt(kWorkedKey, -1); counted >= 0) return counted;
  const long long aged = (static_cast<long long>(record_.player.years) - kFirstYear) * kDaysPerYear +
                         static_cast<long long>(record_.player.days);
  return static_cast<int>(std::clamp<long long>(aged, 0, INT_MAX));
}

void LifeStory::Record(const std::string& kind, const std::string& text) {
  platform_.store.AppendHistory({life(), record_.player.years, record_.player.days, kind, text});
  if (kind == "purchase" || kind == "unlock") Set(kYearGottenKey, core::SatAdd(platform_.store.GetInt(kYearGottenKey, 0), 1));
}

LifeStory::Year LifeStory::EndYear() {
  auto& store = platform_.store;
  const Year year{store.GetInt(kYearDaysKey, 0), store.GetInt(kYearEarnedKey, 0), store.GetInt(kYearGottenKey, 0)};
  for (const char* key : {kYearDaysKey, kYearEarnedKey, kYearGottenKey}) Set(key, 0);
  return year;
}

void LifeStory::JobWorked(JobKind kind, int job, const std::string& title, int pay) {
  Set(kEarnedKey, core::SatAdd(platform_.store.GetInt(kEarnedKey, 0), pay));
  Set(kWorkedKey, core::SatAdd(DaysWorked(), 1));
  Set(kYearEarnedKey, core::SatAdd(platform_.store.GetInt(kYearEarnedKey, 0), pay));
  Set(kYearDaysKey, core::SatAdd(platform_.store.GetInt(kYearDaysKey, 0), 1));
  const int bit = (kind == JobKind::Office ? 0 : kCriminalBit) + job - 1;
  if (bit < 0 || bit >= 31) return;
  const int worked = platform_.store.GetInt(kJobsKey, 0);
  if (worked & (1 << bit)) return;
  Set(kJobsKey, worked | (1 << bit));
  Record("job", Format(Tr("First day as %1$s"), {TrText(title)}));
}

std::string LifeStory::Summary() const {
  const auto& d = record_;
  const auto& c = platform_.content;
  const int worked = DaysWorked();
  std::string owned;
  // A lodging is named as it is owned ("Basement (rented)"), not as the shop offers it.
  AddOwned(owned, d.lodging, c.lodgingOwnedNames, 1);
  AddOwned(owned, d.transport, c.transportNames, 1);
  AddOwned(owned, d.weapon, c.weaponNames, 0);
  const int learned = CountOwned(d.educationSkills) + CountOwned(d.criminalSkills) + CountOwned(d.specialSkills);
  std::string text =
      Format(Tr("Reached %1$s %2$s, worked %3$s"),
             {Format(TrN("%1$s year", "%1$s years", d.player.years), {Number(d.player.years)}),
              Format(TrN("%1$s day", "%1$s days", d.player.days), {Number(d.player.days)}),
              Format(TrN("%1$s day", "%1$s days", worked), {Number(worked)})}) +
      "\n";
  text += Format(Tr("Earned %1$s; held %2$s cash, %3$s in the bank"),
                 {Money(platform_.store.GetInt(kEarnedKey, 0)), Money(d.cash), Money(d.bankCash)}) +
          "\n";
  const std::string things = owned.empty() ? Tr("nothing of note") : owned;
  text += learned > 0 ? Format(Tr("Owned %1$s; learned %2$s"),
                               {things, Format(TrN("%1$s skill", "%1$s skills", learned), {Number(learned)})})
                      : Format(Tr("Owned %1$s"), {things});
  return text;
}

void LifeStory::Died(const std::string& reason) {
  Record("death", reason);
  Set(kLifeKey, core::SatAdd(life(), 1));
  Set(kEarnedKey, 0);
  Set(kJobsKey, 0);
  Set(kWorkedKey, 0);
  EndYear();
}

}  // namespace game
