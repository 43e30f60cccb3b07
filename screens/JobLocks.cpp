/*
 * Tests a job's requirements against the life record and writes the text of its row. MissingNeeds
 * collects the unmet requirements; RowText takes that list and picks the open or the locked form,
 * with ItemName supplying each name. MissingNeedsAre lets a caller find out whether a list it kept
 * still holds.
 */
#include "screens/JobLocks.h"

#include "platform/words.h"

namespace screens {

namespace {

const std::vector<int>& Flags(const core::Data& d, Owned kind) {
  switch (kind) {
    case Owned::Transport: return d.transport;
    case Owned::Lodging: return d.lodging;
    case Owned::Weapon: return d.weapon;
    case Owned::Education: return d.educationSkills;
    case Owned::CriminalSkill: return d.criminalSkills;
    case Owned::SpecialSkill: return d.specialSkills;
  }
  // The switch names every kind, so only a value outside the enumeration gets here.
  return d.transport;
}

}  // namespace

const std::vector<std::string>& ItemNames(const core::Content& c, Owned kind) {
  switch (kind) {
    case Owned::Transport: return c.transportNames;
    case Owned::Lodging: return c.lodgingNames;
    case Owned::Weapon: return c.weaponNames;
    case Owned::Education: return c.educationNames;
    case Owned::CriminalSkill: return c.criminalSkillNames;
    case Owned::SpecialSkill: return c.specialSkillNames;
  }
  return c.transportNames;
}

bool Owns(const core::Data& d, const Requirement& r) {
  const auto& flags = Flags(d, r.kind);
  // The bounds come first because && stops at the first false, so flags is not read out of range.
  // A negative index counts as not owned.
  return r.index >= 0 && static_cast<std::size_t>(r.index) < flags.size() &&
         flags[static_cast<std::size_t>(r.index)] == 1;
}

std::vector<Requirement> MissingNeeds(const core::Data& d, const JobRow& row) {
  std::vector<Requirement> missing;
  for (const Requirement& r : row.needs) {
    if (!Owns(d, r)) missing.push_back(r);
  }
  return missing;
}

// Walks the needs with n marking the next expected entry, so order matters. With needs A, B, C and
// only B owned, {A, C} matches, {C, A} fails at A, and {A} fails at C because the list has run
// out.
bool MissingNeedsAre(const core::Data& d, const JobRow& row, const std::vector<Requirement>& missing) {
  std::size_t n = 0;
  for (const Requirement& r : row.needs) {
    if (Owns(d, r)) continue;
    if (n == missing.size() || !(missing[n] == r)) return false;
    ++n;
  }
  // Entries left over mean that something listed is no longer missing.
  return n == missing.size();
}

const std::vector<int>& ItemPrices(const core::DataManager& c, Owned kind) {
  switch (kind) {
    case Owned::Transport: return c.transportPrices;
    case Owned::Lodging: return c.lodgingPrices;
    case Owned::Weapon: return c.weaponPrices;
    case Owned::Education: return c.educationSkillsPrice;
    case Owned::CriminalSkill: return c.criminalSkillsPrice;
    case Owned::SpecialSkill: return c.specialSkillsPrice;
  }
  return c.transportPrices;
}

std::string ItemName(const core::Content& content, const Requirement& r) {
  const auto& names = ItemNames(content, r.kind);
  // An index without a name still gives readable text: index 7 among 5 names becomes "item 7" in
  // English.
  if (r.index < 0 || static_cast<std::size_t>(r.index) >= names.size()) {
    return platform::words::Format(platform::words::Tr("item %1$s"), {std::to_string(r.index)});
  }
  return platform::words::TrText(names[static_cast<std::size_t>(r.index)]);
}

std::string NeedsText(const core::Content& content, const std::vector<Requirement>& missing) {
  if (missing.empty()) return {};
  std::string list;
  for (std::size_t i = 0; i < missing.size(); ++i) list += (i ? ", " : "") + ItemName(content, missing[i]);
  return platform::words::Format(platform::words::Tr("Needs: %1$s"), {list});
}

std::string PaysText(const JobRow& row) {
  const std::string cost = platform::words::Number(row.cost);
  // One cost fills both places: pay 1200 and cost 5 read "Pays $1200, costs 5 health and 5 hunger"
  // in English.
  return platform::words::Format(platform::words::Tr("Pays %1$s, costs %2$s health and %3$s hunger"),
                                 {platform::words::Money(row.pay), cost, cost});
}

std::string RowText(const core::Content& content, const std::string& title, const JobRow& row,
                    const std::vector<Requirement>& missing) {
  const std::string name = platform::words::TrText(title);
  // The caller's list alone decides the form; the life record is not read here.
  if (missing.empty()) return name + "\n" + PaysText(row);
  return platform::words::Format(platform::words::Tr("%1$s \xC2\xB7 pays %2$s"), {name, platform::words::Money(row.pay)}) +
         "\n" + NeedsText(content, missing);
}

}  // namespace screens
