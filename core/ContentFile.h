#pragma once
// Reading the game's content files from content/. Every problem is a
// ContentError whose message names the file and the entry.
#include <stdexcept>
#include <string>
#include <vector>

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace core {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest content file the game reads: far above any real content, and
// small enough that a file that never ends is refused long before memory runs out.
constexpr std::size_t kMaxContentBytes = 16u << 20;

// The text of a content file; throws ContentError, naming the file and why,
// unless it is a regular file of at most kMaxContentBytes.
std::string ReadContentText(const std::string& path);

// One content file, parsed, with checked accessors that name the file and
// the entry in their errors.
class ContentFile {
 public:
  // Reads dir/name; throws ContentError when it cannot be read (see
  // ReadContentText) or is not valid JSON.
  ContentFile(const std::string& dir, const std::string& name);
  // For tests: a file made from text.
  static ContentFile FromText(const std::string& name, const std::string& text);

  const std::string& name() const { return name_; }
  const nlohmann::json& json() const { return *json_; }
  [[noreturn]] void Fail(const std::string& entry, const std::string& what) const;

  const nlohmann::json& At(const nlohmann::json& object, const std::string& key, const std::string& path) const;
  int Int(const nlohmann::json& object, const std::string& key, const std::string& path) const;
  std::string String(const nlohmann::json& object, const std::string& key, const std::string& path) const;
  const nlohmann::json& Array(const nlohmann::json& object, const std::string& key, const std::string& path,
                              std::size_t minLength = 0) const;

 private:
  ContentFile(nlohmann::json json, std::string name);
  std::string name_;
  // Held by pointer so that readers of this header need only JSON's forward declarations.
  std::shared_ptr<const nlohmann::json> json_;
};

}  // namespace core
