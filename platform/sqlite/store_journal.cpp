#include "platform/sqlite/store_journal.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

// The journal's layout, as SQLite documents it: a 32-byte header, then frames
// of a 24-byte header and one page each. Every frame carries the header's two
// salts and a running checksum over all frames before it; SQLite plays back
// the frames up to the last one that ends an event (a commit), and stops at
// the first frame whose salts or checksum do not match.
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagicLittleEndian = 0x377f0682;
constexpr std::uint32_t kMagicBigEndian = 0x377f0683;
constexpr std::uint32_t kVersion = 3007000;

std::uint32_t BigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

struct Checksum {
  std::uint32_t s0 = 0, s1 = 0;
  bool bigEndian = true;
  // `bytes` is a multiple of 8 long, as every part SQLite sums is.
  void Add(const unsigned char* data, std::size_t bytes) {
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
      const std::uint32_t a = bigEndian ? BigEndian(data + i) : Little(data + i);
      const std::uint32_t b = bigEndian ? BigEndian(data + i + 4) : Little(data + i + 4);
      s0 += a + s1;
      s1 += b + s0;
    }
  }
  static std::uint32_t Little(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
  }
  bool Matches(const unsigned char* stored) const { return BigEndian(stored) == s0 && BigEndian(stored + 4) == s1; }
};

JournalContent Unreadable(std::string why) {
  JournalContent content;
  content.state = JournalContent::State::Unreadable;
  content.why = std::move(why);
  return content;
}

}  // namespace

std::uint32_t HeaderNumber(const std::string& header, std::size_t offset) {
  if (header.size() < offset + 4) return 0;
  return BigEndian(reinterpret_cast<const unsigned char*>(header.data()) + offset);
}

JournalContent ReadJournal(const std::string& path) {
  JournalContent content;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (!std::filesystem::exists(status)) return content;
  if (!std::filesystem::is_regular_file(status)) return Unreadable("it is not a regular file");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return Unreadable("it cannot be read: " + ec.message());
  content.state = JournalContent::State::Empty;
  if (size == 0) return content;

  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, kHeaderBytes> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  if (!in) return Unreadable(size < kHeaderBytes ? "it is cut short" : "it cannot be read");
  const std::uint32_t magic = BigEndian(header.data());
  if (magic != kMagicLittleEndian && magic != kMagicBigEndian) return Unreadable("it is not a journal");
  if (BigEndian(header.data() + 4) != kVersion) return Unreadable("it is a journal of an unknown version");
  const std::uint32_t pageSize = BigEndian(header.data() + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
    return Unreadable("its header is damaged (page size " + std::to_string(pageSize) + ")");
  }
  Checksum sum;
  sum.bigEndian = magic == kMagicBigEndian;
  sum.Add(header.data(), 24);
  if (!sum.Matches(header.data() + 24)) return Unreadable("its header is damaged");

  // Frames after the last commit are an event that never finished, and SQLite ignores them.
  std::vector<std::string> headers;  // the page-1 frames read so far, committed or not
  std::size_t committedHeaders = 0;
  bool seenCommit = false, headerPageBeforeFirstCommit = false;
  std::string frame(kFrameHeaderBytes + pageSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(frame.data());
  while (in.read(frame.data(), static_cast<std::streamsize>(frame.size()))) {
    if (BigEndian(bytes + 8) != BigEndian(header.data() + 16) || BigEndian(bytes + 12) != BigEndian(header.data() + 20)) {
      break;
    }
    const std::uint32_t page = BigEndian(bytes);
    if (page == 0) break;
    sum.Add(bytes, 8);
    sum.Add(bytes + kFrameHeaderBytes, pageSize);
    if (!sum.Matches(bytes + 16)) break;
    if (page == 1) {
      headers.push_back(frame.substr(kFrameHeaderBytes, 100));
      if (!seenCommit) headerPageBeforeFirstCommit = true;
    }
    if (BigEndian(bytes + 4) != 0) {  // the database's size after a commit: this frame ends an event
      seenCommit = true;
      committedHeaders = headers.size();
    }
  }
  if (in.bad()) return Unreadable("it cannot be read");
  if (!seenCommit) return content;
  content.state = JournalContent::State::Committed;
  headers.resize(committedHeaders);
  content.headerPages = std::move(headers);
  content.firstEventHasHeaderPage = headerPageBeforeFirstCommit;
  return content;
}

}  // namespace platform
