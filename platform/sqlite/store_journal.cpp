#include "platform/sqlite/store_journal.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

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

JournalContent Failed(JournalContent::State state, std::string why) {
  JournalContent content;
  content.state = state;
  content.why = std::move(why);
  return content;
}
JournalContent Unreadable(std::string why) { return Failed(JournalContent::State::Unreadable, std::move(why)); }
JournalContent Damaged(std::string why) { return Failed(JournalContent::State::Damaged, std::move(why)); }

// One frame as read: its header and its page.
struct Frame {
  std::string bytes;
  explicit Frame(std::uint32_t pageSize) : bytes(kFrameHeaderBytes + pageSize, '\0') {}
  const unsigned char* at(std::size_t offset) const { return reinterpret_cast<const unsigned char*>(bytes.data()) + offset; }
  std::uint32_t page() const { return BigEndian(at(0)); }
  std::uint32_t storePagesAfter() const { return BigEndian(at(4)); }  // nonzero: the frame ends an event
  bool Salted(std::uint32_t salt0, std::uint32_t salt1) const {
    return BigEndian(at(8)) == salt0 && BigEndian(at(12)) == salt1;
  }
  // Adds the frame to the running checksum; whether its stored checksum matches.
  bool Verify(Checksum& sum) const {
    sum.Add(at(0), 8);
    sum.Add(at(kFrameHeaderBytes), bytes.size() - kFrameHeaderBytes);
    return sum.Matches(at(16));
  }
  bool Read(std::istream& in) { return static_cast<bool>(in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))); }
};

// Where SQLite stops playing back at `stop`, a whole frame, what follows
// it tells a torn last event from damage. After a crash, only the event
// being written can be torn: no whole event follows its frames. Frames of
// the journal's previous round (which began again from its start once all
// of it was in the store) carry the first salt one lower and are left over
// by design. Anything else that verifies is saved progress that SQLite
// would lose: chained from the stopping frame's stored checksum (its page
// was damaged), or from the checksum it should have stored (its stored
// checksum was), when the salts let SQLite compute one (`computed`).
std::string DamageAt(const Frame& stop, std::istream& in, std::uint32_t salt0, bool bigEndian,
                     const std::optional<Checksum>& computed) {
  const std::uint32_t stopSalt0 = BigEndian(stop.at(8)), stopSalt1 = BigEndian(stop.at(12));
  if (stopSalt0 + 1 == salt0) return {};
  Checksum stored;
  stored.bigEndian = bigEndian;
  stored.s0 = BigEndian(stop.at(16));
  stored.s1 = BigEndian(stop.at(20));
  const std::streampos after = in.tellg();
  int whole = 0;
  for (const std::optional<Checksum>& from : {std::optional<Checksum>(stored), computed}) {
    if (!from) continue;
    Checksum chain = *from;
    in.clear();
    in.seekg(after);
    int commits = 0;
    Frame frame(static_cast<std::uint32_t>(stop.bytes.size() - kFrameHeaderBytes));
    while (frame.Read(in) && frame.Salted(stopSalt0, stopSalt1) && frame.page() != 0 && frame.Verify(chain)) {
      if (frame.storePagesAfter() != 0) ++commits;
    }
    // The damaged frame's own event ends at the first commit, unless the damaged frame ended it.
    whole = std::max(whole, stop.storePagesAfter() != 0 ? commits : commits - 1);
  }
  if (whole <= 0) return {};
  return "it is damaged part of the way through, and " + std::to_string(whole) +
         (whole == 1 ? " event" : " events") + " saved after the damage would be lost";
}

// Whether the first frame, which does not verify at the header's page size,
// verifies at another, chained from the header as it would be with that page
// size: the header's page size is then damaged.
std::uint32_t FramesPageSize(std::istream& in, const std::array<unsigned char, kHeaderBytes>& header, bool bigEndian) {
  const std::uint32_t headerPageSize = BigEndian(header.data() + 8);
  for (std::uint32_t size = 512; size <= 65536; size *= 2) {
    if (size == headerPageSize) continue;
    std::array<unsigned char, kHeaderBytes> other = header;
    for (int i = 0; i < 4; ++i) other[8 + i] = static_cast<unsigned char>(size >> (24 - 8 * i));
    Checksum sum;
    sum.bigEndian = bigEndian;
    sum.Add(other.data(), 24);
    in.clear();
    in.seekg(static_cast<std::streamoff>(kHeaderBytes));
    Frame frame(size);
    if (frame.Read(in) && frame.Salted(BigEndian(header.data() + 16), BigEndian(header.data() + 20)) &&
        frame.page() != 0 && frame.Verify(sum)) {
      return size;
    }
  }
  return 0;
}

}  // namespace

std::uint32_t HeaderNumber(const std::string& header, std::size_t offset) {
  if (header.size() < offset + 4) return 0;
  return BigEndian(reinterpret_cast<const unsigned char*>(header.data()) + offset);
}

JournalContent ReadJournal(const std::string& path, std::uint64_t storeBytes, const HeaderCheck& headerCheck) {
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
  const std::uint32_t salt0 = BigEndian(header.data() + 16), salt1 = BigEndian(header.data() + 20);

  // An event makes the store at most one page larger per frame it writes.
  // Twice that, and some, is still far below what a store could not hold:
  // a frame past it was never written by SQLite, and its event could never
  // be folded into the store.
  const std::uint64_t storePages = (storeBytes + pageSize - 1) / pageSize;
  std::uint64_t frames = 0;
  auto fits = [&](std::uint64_t pages) { return pages <= 2 * (storePages + frames) + 64; };

  // Frames after the last commit are an event that never finished, and SQLite ignores them.
  bool seenCommit = false, eventHeadersPass = true;
  std::string eventFault;
  Frame frame(pageSize);
  bool stopped = false;  // at a whole frame that does not verify
  std::optional<Checksum> computed;  // what the stopping frame should have stored, where the salts let it be known
  while (frame.Read(in)) {
    if (!frame.Salted(salt0, salt1) || frame.page() == 0) {
      stopped = true;
      break;
    }
    if (!frame.Verify(sum)) {
      stopped = true;
      computed = sum;
      break;
    }
    ++frames;
    if (eventFault.empty() && (!fits(frame.page()) || !fits(frame.storePagesAfter()))) {
      eventFault = "an event in it gives the store a size it cannot have (page " + std::to_string(frame.page()) +
                   " of " + std::to_string(frame.storePagesAfter()) + ", beside a store of " +
                   std::to_string(storePages) + " pages)";
    }
    if (frame.page() == 1) {
      if (!headerCheck(frame.bytes.substr(kFrameHeaderBytes, 100))) eventHeadersPass = false;
      if (!seenCommit) content.firstEventHasHeaderPage = true;
    }
    if (frame.storePagesAfter() != 0) {  // the database's size after a commit: this frame ends an event
      if (!eventFault.empty()) return Damaged(eventFault);
      seenCommit = true;
      if (!eventHeadersPass) content.headerPagesPass = false;
    }
  }
  if (in.bad()) return Unreadable("it cannot be read");
  if (stopped) {
    if (std::string why = DamageAt(frame, in, salt0, sum.bigEndian, computed); !why.empty()) return Damaged(why);
    if (frames == 0 && frame.Salted(salt0, salt1)) {
      if (const std::uint32_t real = FramesPageSize(in, header, sum.bigEndian)) {
        return Damaged("its header gives pages of " + std::to_string(pageSize) + " bytes, but its frames hold pages of " +
                       std::to_string(real) + " bytes");
      }
    }
  }
  if (!seenCommit) {
    content.firstEventHasHeaderPage = false;
    return content;
  }
  content.state = JournalContent::State::Committed;
  return content;
}

}  // namespace platform
