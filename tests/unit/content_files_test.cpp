// Content files that never end or are no files at all: a pipe, a link to
// /dev/zero, a folder, a file past the size limit. Each is refused at once
// with a message naming the file and why. The load runs in a child process
// with little memory and an alarm, so that a loader that reads for ever
// fails the test instead of hanging it or filling the machine's memory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/Content.h"
#include "core/ContentFile.h"
#include "tools/source_tree.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's shadow memory leaves no room for a limit on address space
#else
constexpr bool kSanitized = false;
#endif

struct Outcome {
  int status = -1;  // the child's exit status, or minus the signal that ended it
  std::string said;
};

// Loads the content of `dir` in a child with 1 GiB of address space and ten seconds.
Outcome LoadInChild(const fs::path& dir) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    if (!kSanitized) {
      const rlimit limit{1ul << 30, 1ul << 30};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::alarm(10);
    std::string said = "loaded";
    int status = 0;
    try {
      core::Content::Load(dir.string());
    } catch (const core::ContentError& e) {
      said = e.what();
      status = 1;
    } catch (...) {
      said = "an error that is not a content error";
      status = 2;
    }
    if (::write(pipeFds[1], said.data(), said.size()) < 0) status = 3;
    ::_exit(status);
  }
  ::close(pipeFds[1]);
  Outcome outcome;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) outcome.said.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return outcome;
}

class UnendingContent : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lifesim-content-files-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& entry : fs::directory_iterator(source_tree::ContentDir())) {
      fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(UnendingContent, AnythingButARegularFileOfBoundedSizeIsRefusedAtOnce) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a regular file"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a file"},
      {"a file past the limit",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         out << "{\"pages\": [\"" << std::string(core::kMaxContentBytes, 'a') << "\"]}";
       },
       "is larger than 16 MB"},
      // A regular file whose size says nothing: the limit holds as it is read.
      {"a file that gives no size and goes on for ever",
       [](const fs::path& p) { fs::create_symlink("/proc/self/pagemap", p); }, "is larger than 16 MB"},
      {"a missing file", [](const fs::path&) {}, "is missing"},
  };
  for (const char* file : {"catalogue.json", "tutorial.json"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " as " + file);
      const fs::path path = dir_ / file;
      const fs::path kept = dir_ / "kept";
      fs::rename(path, kept);
      c.make(path);
      const Outcome outcome = LoadInChild(dir_);
      EXPECT_EQ(outcome.status, 1) << outcome.said;
      EXPECT_NE(outcome.said.find("content file " + path.string() + " " + c.says), std::string::npos)
          << outcome.said;
      fs::remove_all(path);
      fs::rename(kept, path);
    }
  }
  EXPECT_EQ(LoadInChild(dir_).said, "loaded") << "the shipped content, put back, loads";
}

TEST_F(UnendingContent, AFileJustUnderTheLimitIsRead) {
  const fs::path path = dir_ / "big.json";
  const std::string text = "\"" + std::string(core::kMaxContentBytes - 2, 'a') + "\"";
  std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(core::ReadContentText(path.string()), text);
}

}  // namespace
