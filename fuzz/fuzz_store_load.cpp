// The store's load: any bytes as the store file, and when byte 0 says so a
// write-ahead journal beside it. Opening either works or throws a StoreError
// that names the file, and then leaves the files exactly as they were; a
// store that opened takes a write and opens again holding it.
//
// Input: byte 0 bit 0 set: bytes 1-2 (little-endian) give the length of the
// store file, the rest after it is the journal; otherwise everything after
// byte 0 is the store file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "fuzz/ScratchDir.h"
#include "platform/sqlite/sqlite_store.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fault(const std::string& what) {
  // To standard output: the runs close standard error, where the game writes its diagnostics.
  std::printf("store fault: %s\n", what.c_str());
  std::fflush(stdout);
  std::abort();
}

std::optional<std::string> Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

fs::path Dir() {
  static const fuzz::ScratchDir dir("fuzz-store");
  return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fs::path path = Dir() / "store.db";
  const std::string wal = path.string() + "-wal";
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path.string() + suffix);
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string file = rest;
  std::optional<std::string> journal;
  if ((data[0] & 1) && rest.size() >= 2) {
    const std::size_t length = static_cast<std::uint8_t>(rest[0]) | (static_cast<std::size_t>(static_cast<std::uint8_t>(rest[1])) << 8);
    file = rest.substr(2, length);
    journal = rest.size() > 2 + length ? rest.substr(2 + length) : std::string();
  }
  Write(path, file);
  if (journal) Write(wal, *journal);

  bool wrote = false;
  try {
    platform::SqlitePrefStore store(path.string());
    for (const auto& [key, value] : store.Values()) (void)key, (void)value;
    store.SetInt("FuzzMark", 7);
    wrote = store.Commit().ok;
  } catch (const platform::StoreError& e) {
    if (std::string(e.what()).find(path.string()) == std::string::npos) {
      Fault(std::string("the error does not name the file: ") + e.what());
    }
    if (Read(path) != file) Fault(std::string("a refused store file was changed: ") + e.what());
    if (Read(wal) != journal) Fault(std::string("the journal of a refused store was changed: ") + e.what());
    for (const char* suffix : {"-shm", "-journal"}) {
      if (fs::exists(path.string() + suffix)) Fault(std::string("a refused store left a file ") + suffix);
    }
    return 0;
  } catch (const std::exception& e) {
    Fault(std::string("opening failed with an error that is not a store error: ") + e.what());
  }
  // What was saved must open again and hold the write.
  try {
    platform::SqlitePrefStore again(path.string());
    if (wrote && again.GetInt("FuzzMark", 0) != 7) Fault("a committed write was not there on reopening");
  } catch (const platform::StoreError& e) {
    if (wrote) Fault(std::string("a store that took a write cannot be opened again: ") + e.what());
  }
  return 0;
}
