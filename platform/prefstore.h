#pragma once
// The persistent key-value preference store of ints and strings.
// Writes are visible to the next read at once; the writes made while one
// event runs are committed together when the event returns.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using PrefValue = std::variant<int, std::string>;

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
  bool HasPendingWrites() const { return !dirty_.empty(); }

 protected:
  // Backends persist one batch atomically; an empty result means success.
  virtual std::string WriteBatch(const std::vector<std::pair<std::string, PrefValue>>& batch) = 0;
  void LoadValue(const std::string& key, PrefValue value) { values_[key] = std::move(value); }

 private:
  void Set(const std::string& key, PrefValue value);
  std::map<std::string, PrefValue> values_;
  std::set<std::string> dirty_;
  std::vector<std::pair<std::string, PrefValue>> journal_;
};

// Keeps everything in memory: unit tests and the balance simulator.
class MemoryPrefStore : public PrefStore {
 public:
  // Makes the next commits fail with this message (empty: succeed again).
  void FailCommitsWith(std::string error) { failWith_ = std::move(error); }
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
