/*
 * Loads the life record from the preference store and writes a new life into it. The constructor
 * fixes the sizes of the flag arrays, and those sizes decide which numbered keys are read and
 * written afterwards. A reset writes to the store first and then loads from it, so both hold the
 * same life.
 */
#include "core/Data.h"

namespace core {

// The prefixes are part of the stored keys, as in "Weapon3", so changing one would cut existing
// saves off from their flags.
const Data::Family Data::kFamilies[8] = {
    {"Lodging", &Data::lodging},
    {"Transport", &Data::transport},
    {"Weapon", &Data::weapon},
    {"EducationSkills", &Data::educationSkills},
    {"CriminalSkills", &Data::criminalSkills},
    {"SpecialSkills", &Data::specialSkills},
    {"OfficeJobs", &Data::officeJobs},
    {"CriminalJobs", &Data::criminalJobs},
};

namespace {
// A negative length counts as zero; cast directly, it would ask resize for an enormous array.
std::size_t Length(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }
}  // namespace

// The arrays must have their sizes before Initialize, which reads one key per existing element.
Data::Data(platform::PrefStore& store, const RecordLengths& lengths) : store_(store) {
  lodging.resize(Length(lengths.lodging));
  transport.resize(Length(lengths.transport));
  weapon.resize(Length(lengths.weapon));
  educationSkills.resize(Length(lengths.educationSkills));
  criminalSkills.resize(Length(lengths.criminalSkills));
  specialSkills.resize(Length(lengths.specialSkills));
  officeJobs.resize(Length(lengths.officeJobs));
  criminalJobs.resize(Length(lengths.criminalJobs));
  Initialize();
}

// The fallbacks stand in for missing keys and match what Reset writes, except for sound: 0 here, 1
// there. Change a starting value in both places.
void Data::Initialize() {
  sound = store_.GetInt("Sound", 0);
  currentLodging = store_.GetInt("CurrentLodging", 0);
  daysInRent = store_.GetInt("DaysInRent", 0);
  currentTransport = store_.GetInt("CurrentTransport", 0);
  currentEducation = store_.GetInt("CurrentEducation", -1);
  health = store_.GetInt("Health", 150);
  hunger = store_.GetInt("Hunger", 150);
  cash = store_.GetInt("Cash", 5);
  bankCash = store_.GetInt("BankCash", 0);
  player.name = store_.GetString("Name", "");
  player.gender = store_.GetString("Gender", "");
  player.years = store_.GetInt("Years", 18);
  player.days = store_.GetInt("Days", 0);
  player.avatar = store_.GetInt("Avatar", 0);
  for (const auto& family : kFamilies) {
    auto& array = this->*family.array;
    for (std::size_t i = 0; i < array.size(); ++i) {
      array[i] = store_.GetInt(Key(family.prefix, static_cast<int>(i)), 0);
    }
    // Every life owns the first lodging and the first transport, whatever the store says.
    if ((family.array == &Data::lodging || family.array == &Data::transport) && !array.empty()) array[0] = 1;
  }
}

void Data::Reset() {
  // The sound switch is the player's, not the life's: a new life keeps it,
  // and only a store that has never held it gets sound on.
  if (!store_.Peek("Sound")) store_.SetInt("Sound", 1);
  store_.SetInt("CurrentLodging", 0);
  store_.SetInt("DaysInRent", 0);
  store_.SetInt("CurrentTransport", 0);
  store_.SetInt("CurrentEducation", -1);
  store_.SetInt("Health", 150);
  store_.SetInt("Hunger", 150);
  store_.SetInt("Cash", 5);
  store_.SetInt("BankCash", 0);
  store_.SetString("Name", "");
  store_.SetString("Gender", "");
  store_.SetInt("Years", 18);
  store_.SetInt("Days", 0);
  store_.SetInt("Avatar", 0);
  for (const auto& family : kFamilies) {
    const auto& array = this->*family.array;
    for (std::size_t i = 0; i < array.size(); ++i) store_.SetInt(Key(family.prefix, static_cast<int>(i)), 0);
    // This must follow the loop above, which has just written 0 to entry 0 as well.
    if ((family.array == &Data::lodging || family.array == &Data::transport) && !array.empty()) {
      store_.SetInt(Key(family.prefix, 0), 1);
    }
  }
  Initialize();
}

}  // namespace core
