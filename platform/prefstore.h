#pragma once
// The persistent key-value preference store of ints and strings.
// Writes are visible to the next read at once; the writes made while one
// event runs are committed together when the event returns.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using PrefValue = std::variant<int, std::string>;

// One entry of a life's history: what happened, in which life, at what age.
// The store keeps entries in the order they were added and never changes one.
struct HistoryEntry {
  int life = 1;
  int years = 0;
  int days = 0;
  std::string kind;  // what sort of event ("birthday", "job", "purchase", ...)
  std::string text;  // what the player reads ("Turned 19")
  bool operator==(const HistoryEntry&) const = default;
};

struct CommitResult {
  bool ok = true;
  std::string error;  // what went wrong, in plain words, when !ok
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  int GetInt(const std::string& key, int defaultValue) const;
  std::string GetString(const std::string& key, const std::string& defaultValue) const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  // The value held under a key, or nothing when the key is absent.
  std::optional<PrefValue> Peek(const std::string& key) const;
  // Every key and value, for tools and tests.
  const std::map<std::string, PrefValue>& Values() const { return values_; }
  // The writes since the last commit, successful or not (or ClearJournal), oldest first,
  // for tests that check the order of writes (a key written twice appears twice).
  // It is cleared on every commit so that it cannot grow while saving keeps failing.
  const std::vector<std::pair<std::string, PrefValue>>& Journal() const { return journal_; }
  void ClearJournal() { journal_.clear(); }

  // Writes every value changed since the last successful commit as one
  // transaction. On failure the changes stay pending and the next commit
  // writes them again, so nothing is lost once the disk recovers. A store
  // with nothing pending does not touch its backend.
  CommitResult Commit();
  bool HasPendingWrites() const { return !dirty_.empty() || !pendingHistory_.empty(); }
  // Called after each commit that wrote something, once it has succeeded:
  // where the store's files are copied elsewhere to last (a browser's
  // storage), the copy starts here.
  void OnCommitted(std::function<void()> hook) { onCommitted_ = std::move(hook); }

  // The history: entries are added while an event runs and committed with
  // that event's values, in the same transaction.
  void AppendHistory(HistoryEntry entry) { pendingHistory_.push_back(std::move(entry)); }
  // How many entries there are, committed or not.
  std::int64_t HistoryCount() const { return StoredHistoryCount() + static_cast<std::int64_t>(pendingHistory_.size()); }
  // Up to `count` entries, newest first, skipping the `skip` newest: a page
  // is read in time proportional to its length, however long the history.
  std::vector<HistoryEntry> HistoryPage(std::int64_t skip, std::size_t count) const;
  // The newest entry, committed or not, without reading the backend: safe
  // to ask at any moment, even in the middle of a commit.
  std::optional<HistoryEntry> NewestHistory() const {
    return pendingHistory_.empty() ? StoredNewestHistory() : pendingHistory_.back();
  }

  // Trouble a backend meets outside a commit, with every commit still kept
  // (its journal cannot be folded into its file): `tell` is false for a line
  // in the log, true when it keeps happening and the player is to be told.
  // Trouble met before a handler is set is handed to it when it is set.
  using TroubleHandler = std::function<void(const std::string& what, bool tell)>;
  void OnTrouble(TroubleHandler handler);

 protected:
  // Backends persist one batch atomically; an empty result means success.
  virtual std::string WriteBatch(const std::vector<std::pair<std::string, PrefValue>>& batch) = 0;
  void LoadValue(const std::string& key, PrefValue value) { values_[key] = std::move(value); }
  void Trouble(const std::string& what, bool tell);
  // The entries the next batch must write along with its values, oldest first.
  const std::vector<HistoryEntry>& PendingHistory() const { return pendingHistory_; }
  // The committed history. These keep it in memory; a backend that keeps it
  // on disk answers from there.
  virtual std::int64_t StoredHistoryCount() const { return static_cast<std::int64_t>(storedHistory_.size()); }
  // Committed entries, newest first, skipping the `skip` newest.
  virtual std::vector<HistoryEntry> StoredHistoryPage(std::int64_t skip, std::size_t count) const;
  virtual std::optional<HistoryEntry> StoredNewestHistory() const {
    return storedHistory_.empty() ? std::nullopt : std::optional<HistoryEntry>(storedHistory_.back());
  }
  // Called once a batch that held the pending entries has been written.
  virtual void HistoryCommitted(const std::vector<HistoryEntry>& entries) {
    storedHistory_.insert(storedHistory_.end(), entries.begin(), entries.end());
  }

 private:
  void Set(const std::string& key, PrefValue value);
  std::map<std::string, PrefValue> values_;
  std::set<std::string> dirty_;
  std::vector<std::pair<std::string, PrefValue>> journal_;
  std::vector<HistoryEntry> pendingHistory_;
  std::vector<HistoryEntry> storedHistory_;
  std::function<void()> onCommitted_;
  TroubleHandler onTrouble_;
  std::vector<std::pair<std::string, bool>> earlyTrouble_;
};

// Keeps everything in memory: unit tests and the balance simulator.
class MemoryPrefStore : public PrefStore {
 public:
  // Makes the next commits fail with this message (empty: succeed again).
  void FailCommitsWith(std::string error) { failWith_ = std::move(error); }
  // Trouble as a backend meets it between events.
  void MeetTrouble(const std::string& what, bool tell) { Trouble(what, tell); }
  int commits() const { return commits_; }

 protected:
  std::string WriteBatch(const std::vector<std::pair<std::string, PrefValue>>&) override {
    if (failWith_.empty()) ++commits_;
    return failWith_;
  }

 private:
  std::string failWith_;
  int commits_ = 0;
};

}  // namespace platform
