/*
 * Keeps a key-value store in one text file by rewriting the whole file for each batch that is not
 * empty. The lines go to a neighbouring ".new" file, which is then renamed over the real path, so
 * a failed write leaves the previous file as it was. An empty result means success; otherwise it
 * names the step that failed.
 */
#include "bench/RewriteStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bench {

RewriteFileStore::RewriteFileStore(std::string path, Durability durability)
    : path_(std::move(path)), durability_(durability) {}

std::string RewriteFileStore::WriteBatch(const std::vector<std::pair<std::string, platform::PrefValue>>& batch) {
  if (batch.empty()) return {};
  // One line a key: "key=i:123" or "key=s:text", with line breaks in texts escaped.
  std::string text;
  // The batch is only tested for emptiness; the text comes from Values(), so the cost grows with
  // the whole store.
  for (const auto& [key, value] : Values()) {
    text += key;
    if (const int* i = std::get_if<int>(&value)) {
      text += "=i:";
      text += std::to_string(*i);
    } else {
      text += "=s:";
      for (char c : std::get<std::string>(value)) {
        if (c == '\n') {
          text += "\\n";
        } else if (c == '\\') {
          // Doubled so that a backslash followed by an n in a text stays distinct from an escaped
          // line break.
          text += "\\\\";
        } else {
          text += c;
        }
      }
    }
    text += '\n';
  }
  const std::string temp = path_ + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("cannot write ") + temp + ": " + std::strerror(errno);
  std::size_t done = 0;
  // One write may take only part of the text, so the next starts at done.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return std::string("cannot write ") + temp + ": " + std::strerror(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  const bool flushed = durability_ == Durability::Flushed;
  // Flushed before the rename, so the final name never points at data still unwritten after a
  // power cut.
  if (flushed && ::fsync(fd) != 0) {
    ::close(fd);
    return std::string("cannot flush ") + temp + ": " + std::strerror(errno);
  }
  if (::close(fd) != 0) return std::string("cannot write ") + temp + ": " + std::strerror(errno);
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    return std::string("cannot replace ") + path_ + ": " + std::strerror(errno);
  }
  // The rename itself lasts only once the folder is flushed too.
  if (flushed) {
    const std::string folder = path_.substr(0, path_.rfind('/') == std::string::npos ? 0 : path_.rfind('/'));
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
      if (dir >= 0) ::close(dir);
      return "cannot flush the folder of " + path_ + ": " + std::strerror(errno);
    }
    ::close(dir);
  }
  ++rewrites_;
  return {};
}

}  // namespace bench
