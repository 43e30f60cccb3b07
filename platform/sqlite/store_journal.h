#pragma once
// Reading a store's write-ahead journal (the "-wal" file beside it) without
// SQLite, so that it can be checked before SQLite may play it back into the
// store: a journal from another store, one that cannot be read, or one whose
// damage would silently lose events saved after it, must be refused with
// both files left as they are.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct JournalContent {
  enum class State {
    Absent,      // no journal beside the store
    Empty,       // nothing in it that SQLite would play back
    Committed,   // it holds committed events that SQLite would play back
    Unreadable,  // it is not a journal SQLite can read (see `why`)
    Damaged,     // SQLite would play back only part of it, or what it cannot hold (see `why`)
  };
  State state = State::Absent;
  std::string why;
  // Whether a copy of the store's first page belongs to the first committed
  // event, and whether every such copy among the committed frames passed the
  // reader's check of its header.
  bool firstEventHasHeaderPage = false;
  bool headerPagesPass = true;
};

// The check of a copy of the store's first page: its first 100 bytes (the
// header of the store file).
using HeaderCheck = std::function<bool(const std::string& header)>;

// Reads the journal at `path` and finds which of its frames SQLite would play
// back. `storeBytes` is the size of the store file beside it: no event can
// make the store larger than its pages and the journal's frames together.
// A torn last event (the game stopped while writing it) is dropped, as
// SQLite drops it; damage followed by events that are whole is Damaged.
JournalContent ReadJournal(const std::string& path, std::uint64_t storeBytes, const HeaderCheck& headerCheck);

// The 32-bit big-endian number at `offset` of a store file's header.
std::uint32_t HeaderNumber(const std::string& header, std::size_t offset);

}  // namespace platform
