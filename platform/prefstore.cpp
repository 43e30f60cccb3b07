/*
 * Keeps values in memory and sends changes to a backend in batches. A write reaches values_ at
 * once and marks its key in dirty_, while new history entries wait in pendingHistory_. Commit
 * passes the dirty values to WriteBatch and empties both only when it succeeds. History pages join
 * pending entries to stored ones.
 */
#include "platform/prefstore.h"

#include <algorithm>
#include <iterator>

namespace platform {

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // A value of the other type counts as absent, so the caller gets the default.
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

void PrefStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PrefStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void PrefStore::Set(const std::string& key, PrefValue value) {
  // The journal must copy the value before the next line moves it away.
  journal_.emplace_back(key, value);
  values_[key] = std::move(value);
  dirty_.insert(key);
}

std::optional<PrefValue> PrefStore::Peek(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

CommitResult PrefStore::Commit() {
  if (!HasPendingWrites()) return {};
  std::vector<std::pair<std::string, PrefValue>> batch;
  batch.reserve(dirty_.size());
  // Set puts every dirty key in values_ and nothing erases one, so at() finds it. A key written
  // twice gives one pair, with its latest value.
  for (const auto& key : dirty_) batch.emplace_back(key, values_.at(key));
  journal_.clear();
  std::string error = WriteBatch(batch);
  if (!error.empty()) return {false, error};
  dirty_.clear();
  if (!pendingHistory_.empty()) {
    // Must come before the clear, as the entries are passed by reference.
    HistoryCommitted(pendingHistory_);
    pendingHistory_.clear();
  }
  if (onCommitted_) onCommitted_();
  return {};
}

void PrefStore::OnTrouble(TroubleHandler handler) {
  onTrouble_ = std::move(handler);
  if (!onTrouble_) return;
  for (const auto& [what, tell] : earlyTrouble_) onTrouble_(what, tell);
  earlyTrouble_.clear();
}

void PrefStore::Trouble(const std::string& what, bool tell) {
  // Until a handler is set, the first eight reports are kept and later ones dropped.
  if (onTrouble_) {
    onTrouble_(what, tell);
  } else if (earlyTrouble_.size() < 8) {
    earlyTrouble_.emplace_back(what, tell);
  }
}

std::vector<HistoryEntry> PrefStore::HistoryPage(std::int64_t skip, std::size_t count) const {
  std::vector<HistoryEntry> page;
  if (skip < 0) skip = 0;
  // The entries not yet committed are the newest.
  const auto pending = static_cast<std::int64_t>(pendingHistory_.size());
  for (std::int64_t i = pending - 1 - skip; i >= 0 && page.size() < count; --i) {
    page.push_back(pendingHistory_[static_cast<std::size_t>(i)]);
  }
  if (page.size() < count) {
    // With 3 pending, skip 1 and count 4, the loop gives 2 entries and this asks for 2 more from
    // stored skip 0; with skip 5 it gives none and this skips 2.
    auto older = StoredHistoryPage(std::max<std::int64_t>(0, skip - pending), count - page.size());
    page.insert(page.end(), std::make_move_iterator(older.begin()), std::make_move_iterator(older.end()));
  }
  return page;
}

std::vector<HistoryEntry> PrefStore::StoredHistoryPage(std::int64_t skip, std::size_t count) const {
  std::vector<HistoryEntry> page;
  for (std::int64_t i = static_cast<std::int64_t>(storedHistory_.size()) - 1 - skip; i >= 0 && page.size() < count;
       --i) {
    page.push_back(storedHistory_[static_cast<std::size_t>(i)]);
  }
  return page;
}

}  // namespace platform
