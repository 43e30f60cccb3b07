#pragma once
// The headless driver in a child process, talked to through two pipes, one
// command line in and one answer line out. The reliability tests kill it,
// measure it and read what it had already answered.
#include <sys/types.h>

#include <string>
#include <vector>

namespace reliability {

class ChildDriver {
 public:
  // Starts `binary --drive --store store --content content`; its diagnostics go nowhere.
  ChildDriver(const std::string& binary, const std::string& store, const std::string& content);
  // Kills the child if it still runs.
  ~ChildDriver();
  ChildDriver(const ChildDriver&) = delete;
  ChildDriver& operator=(const ChildDriver&) = delete;

  // Writes one command line without waiting for its answer.
  void Send(const std::string& line);
  // Waits for the next answer line. Throws when the child has ended instead.
  std::string ReadAnswer();
  // Sends every line and reads one answer per line, writing and reading at
  // once so that neither pipe can fill up and stall both sides.
  std::vector<std::string> Converse(const std::vector<std::string>& lines);

  // SIGKILL, then waits for the child to be gone.
  void Kill();
  // After Kill: the whole answer lines the child had written that were not read yet.
  std::vector<std::string> UnreadAnswers();
  // Ends the input, reads what is left and returns the exit status (128 + signal when killed).
  int Finish();

  // The child's resident memory in kB, from /proc; -1 when it cannot be read.
  long ResidentKb() const;
  pid_t pid() const { return pid_; }

 private:
  bool TakeLine(std::string& line);
  // Reads what the pipe holds now (blocking when `wait`); false at the end of the output.
  bool Fill(bool wait);

  pid_t pid_ = -1;
  int in_ = -1;   // the child's standard input
  int out_ = -1;  // the child's standard output
  std::string buffer_;
  bool ended_ = false;
};

}  // namespace reliability
