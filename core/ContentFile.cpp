/*
 * Reads content files under a size limit and gives checked access to their JSON. A ContentFile
 * gets its tree from a file or a text, and Int, String and Array go through At to find an entry
 * before checking its type. Problems are reported as ContentError, with the file and, for a wrong
 * value, the path of the entry. The references that At and Array return point into the JSON passed
 * to them, so they must not outlive it.
 */
#include "core/ContentFile.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

namespace core {

std::string ReadContentText(const std::string& path) {
  // Only a regular file is read: a pipe would never end, a device such as
  // /dev/zero would never stop giving bytes, and a folder is no text at all.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing file can also set ec; it is let through here so that the next check reports it as
  // missing.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    throw ContentError("content file " + path + " cannot be read: " + ec.message());
  }
  if (!std::filesystem::exists(status)) throw ContentError("content file " + path + " is missing");
  if (std::filesystem::is_directory(status)) throw ContentError("content file " + path + " is a folder, not a file");
  if (!std::filesystem::is_regular_file(status)) {
    throw ContentError("content file " + path + " is not a regular file (a pipe, a device or a socket)");
  }
  const auto tooLarge = [&path] {
    return ContentError("content file " + path + " is larger than " + std::to_string(kMaxContentBytes >> 20) +
                        " MB, far more than any content of the game");
  };
  const auto size = std::filesystem::file_size(path, ec);
  // Refuses an oversized file before reading any of it. When the size can't be had, this check and
  // the reserve below are skipped, and the loop alone keeps the limit.
  if (!ec && size > kMaxContentBytes) throw tooLarge();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError("content file " + path + " cannot be read");
  // Read no more than the limit allows, also when the file grows while it is read.
  std::string text;
  if (!ec) text.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  // The last read usually comes up short and fails, yet gcount still tells how many bytes arrived.
  // A file of 70,000 bytes comes as 65,536 and then 4,464, and without the second condition that
  // tail would be lost.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxContentBytes) throw tooLarge();
  }
  // The loop ends the same way at the end of the file and on a read error; bad() tells the error
  // apart, so a partial text is not returned.
  if (in.bad()) throw ContentError("content file " + path + " cannot be read");
  return text;
}

ContentFile::ContentFile(const std::string& dir, const std::string& name) : name_(dir + "/" + name) {
  const std::string text = ReadContentText(name_);
  try {
    // The tree is const and shared, so copies of a ContentFile point to the same one.
    json_ = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large for any type
    throw ContentError("content file " + name_ + " is not valid JSON: " + e.what());
  }
}

ContentFile::ContentFile(nlohmann::json json, std::string name)
    : name_(std::move(name)), json_(std::make_shared<const nlohmann::json>(std::move(json))) {}

ContentFile ContentFile::FromText(const std::string& name, const std::string& text) {
  try {
    return ContentFile(nlohmann::json::parse(text), name);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError("content file " + name + " is not valid JSON: " + e.what());
  }
}

// Always throws, and the checks rely on that: the code after a failed test takes the value to be
// good.
void ContentFile::Fail(const std::string& entry, const std::string& what) const {
  throw ContentError("content file " + name_ + ", entry " + entry + ": " + what);
}

// The path is where object itself lies, empty for the top. Path "foods[2]" and key "price" are
// reported as "foods[2].price". An entry holding null counts as present and is left to the
// caller's type check.
const nlohmann::json& ContentFile::At(const nlohmann::json& object, const std::string& key,
                                      const std::string& path) const {
  const std::string entry = path.empty() ? key : path + "." + key;
  if (!object.is_object()) Fail(path.empty() ? "(top)" : path, "must be an object");
  auto it = object.find(key);
  if (it == object.end()) Fail(entry, "is missing");
  return *it;
}

int ContentFile::Int(const nlohmann::json& object, const std::string& key, const std::string& path) const {
  const auto& v = At(object, key, path);
  const std::string entry = path.empty() ? key : path + "." + key;
  // A number written with a fraction or exponent, such as 5.0, is refused even when its value is
  // whole.
  if (!v.is_number_integer()) Fail(entry, "must be a whole number");
  // A number past the range of long long arrives unsigned and must not wrap to a small one.
  const bool huge = v.is_number_unsigned() && v.get<unsigned long long>() > std::numeric_limits<int>::max();
  // 18446744073709551615 becomes -1 here, which the range test alone would accept; huge, taken
  // before the conversion, still refuses it.
  auto n = v.get<long long>();
  if (huge || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
    Fail(entry, "does not fit a 32-bit int");
  }
  return static_cast<int>(n);
}

// An empty text is accepted.
std::string ContentFile::String(const nlohmann::json& object, const std::string& key, const std::string& path) const {
  const auto& v = At(object, key, path);
  if (!v.is_string()) Fail(path.empty() ? key : path + "." + key, "must be a text");
  return v.get<std::string>();
}

// Checks the list and its least length only; the type of each element is left to the caller.
// Longer lists pass, and a minLength of 0 would allow an empty one.
const nlohmann::json& ContentFile::Array(const nlohmann::json& object, const std::string& key,
                                         const std::string& path, std::size_t minLength) const {
  const auto& v = At(object, key, path);
  const std::string entry = path.empty() ? key : path + "." + key;
  if (!v.is_array()) Fail(entry, "must be a list");
  if (v.size() < minLength) {
    Fail(entry, "has " + std::to_string(v.size()) + " entries, at least " + std::to_string(minLength) + " are needed");
  }
  return v;
}

}  // namespace core
