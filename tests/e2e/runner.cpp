// Runs one end-to-end scenario: a driver script with the answers it must
// give, against the real binary on a fresh store. See README.md here.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// One running driver and the two pipe ends that talk to it. Spawn fills it and Finish closes both
// streams and reaps the process, so each Child goes through Finish once before main replaces it.
struct Child {
  pid_t pid = -1;
  FILE* in = nullptr;   // the driver's standard input
  FILE* out = nullptr;  // the driver's standard output
};

// The child's ends of the two pipes become its descriptors 0 and 1 before exec, while its standard
// error stays the runner's own. An empty language leaves the --language option out altogether.
Child Spawn(const std::string& binary, const std::string& store, const std::string& content,
            const std::string& language) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
    std::perror("pipe");
    std::exit(2);
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    // If the child kept this write end, its standard input would never reach end of file when
    // Finish closes the parent's side.
    close(toChild[1]);
    close(fromChild[0]);
    if (language.empty()) {
      execl(binary.c_str(), binary.c_str(), "--drive", "--store", store.c_str(), "--content", content.c_str(),
            static_cast<char*>(nullptr));
    } else {
      execl(binary.c_str(), binary.c_str(), "--drive", "--store", store.c_str(), "--content", content.c_str(),
            "--language", language.c_str(), static_cast<char*>(nullptr));
    }
    std::perror("exec");
    // _exit skips the exit handlers and stdio buffers copied from the parent by fork.
    _exit(127);
  }
  close(toChild[0]);
  // The parent must drop its copy of the write end, or reading the output would never end once the
  // driver is gone.
  close(fromChild[1]);
  return {pid, fdopen(toChild[1], "w"), fdopen(fromChild[0], "r")};
}

// Closing the input is what tells the driver to stop. A normal end gives its exit status, a signal
// gives 128 plus its number, so SIGKILL (9) gives 137.
int Finish(Child& c) {
  std::fclose(c.in);
  char buffer[4096];
  // Drained before waitpid, since a driver blocked on a full pipe could not exit.
  while (std::fgets(buffer, sizeof buffer, c.out)) {
  }
  std::fclose(c.out);
  int status = 0;
  waitpid(c.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// An empty line counts as an answer; false means the output ended with nothing read. A last line
// without its newline is still returned.
bool ReadLine(FILE* f, std::string& line) {
  line.clear();
  int ch;
  while ((ch = std::fgetc(f)) != EOF) {
    if (ch == '\n') return true;
    line += static_cast<char>(ch);
  }
  return !line.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: e2e_runner LIFESIM SCRIPT CONTENT_DIR [LANGUAGE]\n");
    return 2;
  }
  const std::string binary = argv[1], scriptPath = argv[2], content = argv[3];
  char tmpl[] = "/tmp/lifesim-e2e-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("mkdtemp");
    return 2;
  }
  const std::string dir = tmpl;
  const std::string store = dir + "/store.db";

  std::ifstream script(scriptPath);
  std::vector<std::string> lines;
  for (std::string l; std::getline(script, l);) lines.push_back(l);

  // A scenario plays in one language from the start when it is given one.
  std::string language = argc == 5 ? argv[4] : "";
  Child child = Spawn(binary, store, content, language);
  int failures = 0;
  std::string lastCommand, lastAnswer;
  bool haveAnswer = false;
  // Expectations test the latest answer, so several may follow one command. Lines of no known form
  // are skipped.
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& l = lines[n];
    const std::string where = scriptPath + ":" + std::to_string(n + 1);
    if (l.rfind("> ", 0) == 0) {
      lastCommand = l.substr(2);
      std::fprintf(child.in, "%s\n", lastCommand.c_str());
      // A stream on a pipe is fully buffered, so without the flush both sides would wait for each
      // other.
      std::fflush(child.in);
      haveAnswer = ReadLine(child.out, lastAnswer);
      if (!haveAnswer) {
        std::fprintf(stderr, "%s: no answer to: %s\n", where.c_str(), lastCommand.c_str());
        return 1;
      }
    } else if (l.rfind("= ", 0) == 0 || l.rfind("~ ", 0) == 0 || l == "!") {
      // "= 5" wants exactly "5"; a bare "= " wants an empty answer.
      const std::string want = l.size() > 2 ? l.substr(2) : "";
      bool good = false;
      if (l[0] == '=') good = lastAnswer == want;
      if (l[0] == '~') good = lastAnswer.find(want) != std::string::npos;
      if (l[0] == '!') good = lastAnswer.rfind("{\"error\":", 0) == 0;
      if (!good) {
        ++failures;
        std::fprintf(stderr, "%s: %s\n  answer:   %s\n  expected: %s\n", where.c_str(), lastCommand.c_str(),
                     lastAnswer.c_str(), l.c_str());
      }
    } else if (l == "@reopen" || l.rfind("@language ", 0) == 0) {
      // The player closes the game and starts it again: a new process on the
      // same store, in the language named (--language), or as before.
      if (l != "@reopen") language = l.substr(10);
      // Finish waits for the old process to exit, so two drivers never hold the store at once.
      int status = Finish(child);
      if (status != 0) {
        std::fprintf(stderr, "%s: the driver exited with %d\n", where.c_str(), status);
        ++failures;
      }
      child = Spawn(binary, store, content, language);
    }
  }
  int status = Finish(child);
  if (status != 0) {
    std::fprintf(stderr, "%s: the driver exited with %d\n", scriptPath.c_str(), status);
    ++failures;
  }
  std::filesystem::remove_all(dir);
  if (failures) std::fprintf(stderr, "%d failed expectation(s)\n", failures);
  return failures ? 1 : 0;
}
