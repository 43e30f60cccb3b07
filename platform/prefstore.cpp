#include "platform/prefstore.h"

namespace platform {

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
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
  if (dirty_.empty()) return {};
  std::vector<std::pair<std::string, PrefValue>> batch;
  batch.reserve(dirty_.size());
  for (const auto& key : dirty_) batch.emplace_back(key, values_.at(key));
  journal_.clear();
  std::string error = WriteBatch(batch);
  if (!error.empty()) return {false, error};
  dirty_.clear();
  return {};
}

}  // namespace platform
