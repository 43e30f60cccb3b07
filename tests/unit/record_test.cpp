// The life record: loading from the store, the forced first lodging and
// transport, and the reset of a new life.
#include <gtest/gtest.h>

#include "core/Data.h"

namespace {

using platform::MemoryPrefStore;

// A store without keys gives the starting values of a life: 150 health and hunger, 5 cash, age 18.
// Education starts at -1 because 0 is already the first degree. Default RecordLengths set the
// array sizes checked here, such as 7 for transport.
TEST(Record, EmptyStoreLoadsABlankLifeWithSoundOff) {
  MemoryPrefStore store;
  core::Data d(store, core::RecordLengths{});
  EXPECT_EQ(d.sound, 0);
  EXPECT_EQ(d.currentLodging, 0);
  EXPECT_EQ(d.daysInRent, 0);
  EXPECT_EQ(d.currentTransport, 0);
  EXPECT_EQ(d.currentEducation, -1);
  EXPECT_EQ(d.health, 150);
  EXPECT_EQ(d.hunger, 150);
  EXPECT_EQ(d.cash, 5);
  EXPECT_EQ(d.bankCash, 0);
  EXPECT_EQ(d.player.name, "");
  EXPECT_EQ(d.player.years, 18);
  EXPECT_EQ(d.player.days, 0);
  EXPECT_EQ(d.lodging, (std::vector<int>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d.transport, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d.weapon, std::vector<int>(6, 0));
  EXPECT_EQ(d.officeJobs, std::vector<int>(12, 0));
  EXPECT_TRUE(store.Values().empty()) << "loading writes nothing";
}

TEST(Record, FirstLodgingAndTransportAreOwnedWhateverTheStoreHolds) {
  MemoryPrefStore store;
  store.SetInt("Lodging0", 0);
  store.SetInt("Transport0", 7);
  store.SetInt("Lodging3", 1);
  // Empties the journal of the test's own writes, so that whatever it holds at the end would have
  // come from loading.
  store.ClearJournal();
  core::Data d(store, core::RecordLengths{});
  // Stored values of 0 and 7 both load as 1 at index 0, while index 3 is taken from the store as
  // it stands.
  EXPECT_EQ(d.lodging[0], 1);
  EXPECT_EQ(d.transport[0], 1);
  EXPECT_EQ(d.lodging[3], 1);
  // The forcing happens in memory only.
  EXPECT_EQ(store.GetInt("Lodging0", -1), 0);
  EXPECT_EQ(store.GetInt("Transport0", -1), 7);
  EXPECT_TRUE(store.Journal().empty());
}

// Both spellings are stored with different values, so a lookup that padded or parsed the index
// loosely would give 5 instead of 1.
TEST(Record, KeysUseDecimalIndicesWithoutLeadingZeros) {
  MemoryPrefStore store;
  store.SetInt("Weapon10", 1);
  store.SetInt("Weapon010", 5);
  core::RecordLengths lengths;
  // Eleven entries make 10 the last valid index, the first round one with two digits.
  lengths.weapon = 11;
  core::Data d(store, lengths);
  EXPECT_EQ(d.weapon[10], 1);
  EXPECT_EQ(core::Data::Key("Lodging", 12), "Lodging12");
}

TEST(Record, ResetWritesANewLifeEverywhereAndSoundOnlyWhereItIsAbsent) {
  MemoryPrefStore store;
  store.SetInt("Cash", 999);
  store.SetString("Name", "Old");
  store.SetInt("OfficeJobs3", 1);
  store.SetInt("CriminalJobs7", 1);
  store.SetInt("SpecialSkills5", 1);
  core::Data d(store, core::RecordLengths{});
  // Cleared after loading and just before the reset, so that positions in the journal are
  // positions in the reset's own writes.
  store.ClearJournal();
  d.Reset();

  // The single values come first, in their order, then every index of every array.
  const std::vector<std::string> singles{"Sound", "CurrentLodging", "DaysInRent", "CurrentTransport",
                                         "CurrentEducation", "Health", "Hunger", "Cash", "BankCash",
                                         "Name", "Gender", "Years", "Days", "Avatar"};
  const auto& journal = store.Journal();
  // Checked first because the loop below indexes the journal directly.
  ASSERT_GE(journal.size(), singles.size());
  for (std::size_t i = 0; i < singles.size(); ++i) EXPECT_EQ(journal[i].first, singles[i]) << i;
  // These are the default lengths of the eight arrays, 56 in all. With the 14 single values and
  // the two repeated writes the journal must hold 72 entries; a new array or single value changes
  // this sum.
  const int arrayEntries = 6 + 7 + 6 + 5 + 6 + 6 + 12 + 8;
  EXPECT_EQ(journal.size(), singles.size() + arrayEntries + 2) << "index 0 of lodging and transport is written twice";

  // The store held no sound, so the reset writes 1, although loading the same store had given 0.
  EXPECT_EQ(store.GetInt("Sound", -1), 1);
  EXPECT_EQ(store.GetInt("Cash", -1), 5);
  EXPECT_EQ(store.GetString("Name", "x"), "");
  EXPECT_EQ(store.GetInt("CurrentEducation", 0), -1);
  EXPECT_EQ(store.GetInt("OfficeJobs3", -1), 0);
  EXPECT_EQ(store.GetInt("CriminalJobs7", -1), 0);
  EXPECT_EQ(store.GetInt("SpecialSkills5", -1), 0);
  EXPECT_EQ(store.GetInt("Lodging0", -1), 1);
  EXPECT_EQ(store.GetInt("Transport0", -1), 1);
  // The record in memory has to match what was just written, since the running game goes on with
  // it without loading again.
  EXPECT_EQ(d.sound, 1);
  EXPECT_EQ(d.cash, 5);
  EXPECT_EQ(d.player.name, "");
  EXPECT_EQ(d.specialSkills[5], 0);
  EXPECT_EQ(d.lodging[0], 1);

  // Once the player has a sound switch, a new life keeps it.
  for (const int sound : {0, 1, 7}) {
    // The new value goes to the store alone, so the record can only get it from there during the
    // reset. Even 7 is kept as it is and not turned into 0 or 1.
    store.SetInt("Sound", sound);
    d.Reset();
    EXPECT_EQ(store.GetInt("Sound", -1), sound);
    EXPECT_EQ(d.sound, sound);
  }
}

TEST(Record, ArraysOfLengthZeroAreFine) {
  MemoryPrefStore store;
  core::RecordLengths lengths;
  lengths.officeJobs = 0;
  lengths.criminalJobs = 0;
  core::Data d(store, lengths);
  d.Reset();
  EXPECT_TRUE(d.officeJobs.empty());
  // Peek tells an absent key from a stored one, which GetInt with a default cannot: an empty array
  // must not write even its index 0.
  EXPECT_FALSE(store.Peek("OfficeJobs0").has_value());
}

}  // namespace
