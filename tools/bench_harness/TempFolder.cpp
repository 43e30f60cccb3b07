/*
 * Ties a uniquely named folder on disk to an object's lifetime.
 */
#include "tools/bench_harness/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace benchharness {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lifesim-bench-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp overwrites the Xs in place, so it needs a writable, terminated copy.
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) throw std::runtime_error("cannot make a folder for the benchmark in " + pattern);
  path_ = buffer.data();
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // With an error_code, a failed removal is ignored instead of throwing from the destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace benchharness
