#pragma once
// Whether a job can be worked now, and what it still needs: the same
// requirement rows the jobs test, read against the life record, with each
// missing item named as its row in the shops names it.
#include <string>
#include <vector>

#include "core/Content.h"
#include "core/Data.h"
#include "screens/JobTable.h"

namespace screens {

// Only a flag of exactly 1 counts as owned; an index past the array's end
// (a record configured too short) counts as not owned.
bool Owns(const core::Data& d, const Requirement& r);

// The requirements of a job that the record does not meet, in the order the job tests them.
std::vector<Requirement> MissingNeeds(const core::Data& d, const JobRow& row);
// Whether those are exactly `missing`, found without building the list.
bool MissingNeedsAre(const core::Data& d, const JobRow& row, const std::vector<Requirement>& missing);

// The names of one kind of item, as the shops list them.
const std::vector<std::string>& ItemNames(const core::Content& content, Owned kind);

// The prices of one kind of item, as the catalogue lists them.
const std::vector<int>& ItemPrices(const core::DataManager& catalogue, Owned kind);

// The shown name of the item a requirement reads ("Bicycle", "Basic Mathematics").
std::string ItemName(const core::Content& content, const Requirement& r);

// "Needs: Bicycle, Basic Mathematics"; empty when nothing is missing.
std::string NeedsText(const core::Content& content, const std::vector<Requirement>& missing);

// The detail line of an open job's row: what it pays and costs.
std::string PaysText(const JobRow& row);

// A job row's two lines: "Title" over what it pays and costs when nothing
// is missing, else "Title · pays $N" over what it still needs.
std::string RowText(const core::Content& content, const std::string& title, const JobRow& row,
                    const std::vector<Requirement>& missing);

}  // namespace screens
