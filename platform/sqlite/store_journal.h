#pragma once
// Reading a store's write-ahead journal (the "-wal" file beside it) without
// SQLite, so that it can be checked before SQLite may play it back into the
// store: a journal from another store, or one that cannot be read, must be
// refused with both files left as they are.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct JournalContent {
  enum class State {
    Absent,      // no journal beside the store
    Empty,       // nothing in it that SQLite would play back
    Committed,   // it holds committed events that SQLite would play back
    Unreadable,  // it is not a journal SQLite can read (see `why`)
  };
  State state = State::Absent;
  std::string why;
  // The first 100 bytes (the header of the store file) of every copy of the
  // store's first page among the committed frames, oldest first, and whether
  // one of them belongs to the first committed event.
  std::vector<std::string> headerPages;
  bool firstEventHasHeaderPage = false;
};

// Reads the journal at `path` and finds which of its frames SQLite would play back.
JournalContent ReadJournal(const std::string& path);

// The 32-bit big-endian number at `offset` of a store file's header.
std::uint32_t HeaderNumber(const std::string& header, std::size_t offset);

}  // namespace platform
