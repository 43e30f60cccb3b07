/*
 * Parses JSON content once, at construction, and hands out checked values from it. The typed
 * accessors share one lookup, then test the value's type and report a mismatch through one failure
 * function that throws ContentError. Callers pass the path of the enclosing object, which serves
 * only to word the errors.
 */
#include "core/content.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace core {

ContentFile::ContentFile(const std::string& dir, const std::string& name) : name_(dir + "/" + name) {
  std::ifstream in(name_);
  if (!in) throw ContentError("content file " + name_ + " is missing or cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    json_ = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large for any type
    throw ContentError("content file " + name_ + " is not valid JSON: " + e.what());
  }
}

ContentFile ContentFile::FromText(const std::string& name, const std::string& text) {
  try {
    return ContentFile(nlohmann::json::parse(text), name);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError("content file " + name + " is not valid JSON: " + e.what());
  }
}

void ContentFile::Fail(const std::string& entry, const std::string& what) const {
  throw ContentError("content file " + name_ + ", entry " + entry + ": " + what);
}

// The result refers into the given object and lasts no longer than it does. With path "jobs" and
// key "pay" an error names "jobs.pay"; an empty path means the top level. A key holding null
// counts as present here, and the typed accessors refuse it.
const nlohmann::json& ContentFile::At(const nlohmann::json& object, const std::string& key,
                                      const std::string& path) const {
  const std::string entry = path.empty() ? key : path + "." + key;
  // Tested before the lookup: find on a list or a number just gives end(), which would be reported
  // as a missing entry.
  if (!object.is_object()) Fail(path.empty() ? "(top)" : path, "must be an object");
  auto it = object.find(key);
  if (it == object.end()) Fail(entry, "is missing");
  return *it;
}

int ContentFile::Int(const nlohmann::json& object, const std::string& key, const std::string& path) const {
  const auto& v = At(object, key, path);
  const std::string entry = path.empty() ? key : path + "." + key;
  // 3.0 is parsed as floating point, so it is refused although its value is whole.
  if (!v.is_number_integer()) Fail(entry, "must be a whole number");
  // A number past the range of long long arrives unsigned and must not wrap to a small one.
  const bool huge = v.is_number_unsigned() && v.get<unsigned long long>() > std::numeric_limits<int>::max();
  // 18446744073709551615 becomes -1 here, which the range test alone would accept; huge, taken
  // from the unsigned value, still refuses it.
  auto n = v.get<long long>();
  if (huge || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
    Fail(entry, "does not fit a 32-bit int");
  }
  return static_cast<int>(n);
}

std::string ContentFile::String(const nlohmann::json& object, const std::string& key, const std::string& path) const {
  const auto& v = At(object, key, path);
  if (!v.is_string()) Fail(path.empty() ? key : path + "." + key, "must be a text");
  return v.get<std::string>();
}

const nlohmann::json& ContentFile::Array(const nlohmann::json& object, const std::string& key,
                                         const std::string& path, std::size_t minLength) const {
  const auto& v = At(object, key, path);
  const std::string entry = path.empty() ? key : path + "." + key;
  if (!v.is_array()) Fail(entry, "must be a list");
  // Exactly minLength entries pass, and the default of 0 accepts an empty list.
  if (v.size() < minLength) {
    Fail(entry, "has " + std::to_string(v.size()) + " entries, at least " + std::to_string(minLength) + " are needed");
  }
  return v;
}

}  // namespace core
