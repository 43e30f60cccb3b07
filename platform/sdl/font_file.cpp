#include "platform/sdl/font_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace platform::sdl {

namespace {

// FreeType takes each glyph's outline from one table and more of it from
// others, far apart in the file: with one block of 4 KiB kept, nearly every
// glyph read its block again (some 950 reads to open the two faces and draw
// the main screen's texts). Eight blocks of 512 bytes, the ones used last,
// hold in the same 4 KiB a face much of what it comes back to (some 270
// reads; sixteen of 1 KiB took some 60, but held 24 KiB more at the peak).
constexpr Sint64 kBlock = 512;
constexpr std::size_t kBlocks = 8;

struct Block {
  Sint64 start = 0;
  Sint64 length = 0;       // 0: nothing read into it
  std::uint64_t used = 0;  // when it was last read from
  unsigned char bytes[kBlock];
};

struct BlockFile {
  int fd = -1;
  Sint64 size = 0;
  Sint64 pos = 0;
  std::uint64_t reads = 0;
  Block blocks[kBlocks];

  // The block that holds the byte at `at`, or null.
  Block* Holding(Sint64 at) {
    for (Block& b : blocks) {
      if (b.length > 0 && at >= b.start && at < b.start + b.length) return &b;
    }
    return nullptr;
  }
  // The block to read into: an empty one, else the one unused longest.
  Block& Oldest() {
    return *std::min_element(std::begin(blocks), std::end(blocks), [](const Block& a, const Block& b) {
      return (a.length > 0 ? a.used + 1 : 0) < (b.length > 0 ? b.used + 1 : 0);
    });
  }
};

BlockFile& Of(SDL_RWops* rw) { return *static_cast<BlockFile*>(rw->hidden.unknown.data1); }

// Reads up to `n` bytes at `offset`, as many as there are: short only at
// the end of the file; -1 on an error.
Sint64 ReadAt(int fd, unsigned char* to, Sint64 n, Sint64 offset) {
  Sint64 done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd, to + done, static_cast<std::size_t>(n - done), static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

Sint64 SDLCALL Size(SDL_RWops* rw) { return Of(rw).size; }

Sint64 SDLCALL Seek(SDL_RWops* rw, Sint64 offset, int whence) {
  BlockFile& f = Of(rw);
  Sint64 base = 0;
  switch (whence) {
    case RW_SEEK_SET: base = 0; break;
    case RW_SEEK_CUR: base = f.pos; break;
    case RW_SEEK_END: base = f.size; break;
    default: return SDL_SetError("cannot seek: unknown whence %d", whence);
  }
  if ((offset > 0 && base > std::numeric_limits<Sint64>::max() - offset) || base + offset < 0) {
    return SDL_SetError("cannot seek before the start of the file or that far");
  }
  f.pos = base + offset;
  return f.pos;
}

size_t SDLCALL Read(SDL_RWops* rw, void* ptr, size_t size, size_t maxnum) {
  BlockFile& f = Of(rw);
  if (size == 0 || maxnum == 0 || f.pos >= f.size) return 0;
  // What is asked for, no more than is left (and so no product that overflows).
  const auto left = static_cast<std::uint64_t>(f.size - f.pos);
  const Sint64 wanted = static_cast<Sint64>(maxnum > left / size ? left : size * maxnum);
  auto* to = static_cast<unsigned char*>(ptr);
  Sint64 done = 0;
  int readError = 0;  // the system's error of a read that failed; 0 when none did
  while (done < wanted && f.pos < f.size) {
    if (Block* b = f.Holding(f.pos)) {
      const Sint64 n = std::min(wanted - done, b->start + b->length - f.pos);
      std::memcpy(to + done, b->bytes + (f.pos - b->start), static_cast<std::size_t>(n));
      b->used = ++f.reads;
      done += n;
      f.pos += n;
    } else if (wanted - done >= kBlock) {
      // A large piece is read straight where it goes.
      const Sint64 got = ReadAt(f.fd, to + done, wanted - done, f.pos);
      if (got < 0) readError = errno;
      if (got <= 0) break;
      done += got;
      f.pos += got;
    } else {
      const Sint64 start = f.pos - f.pos % kBlock;
      Block& b = f.Oldest();
      const Sint64 got = ReadAt(f.fd, b.bytes, kBlock, start);
      if (got < 0) readError = errno;
      if (got <= f.pos - start) {
        b.length = 0;
        break;
      }
      b.start = start;
      b.length = got;
    }
  }
  // Short of what was asked before the size the file had when it was
  // opened: a read failed, or the file was cut short since.
  if (done < wanted && f.pos < f.size) {
    if (readError != 0) {
      SDL_SetError("cannot read the font file: %s", std::strerror(readError));
    } else {
      SDL_SetError("the font file ends before byte %lld, short of the %lld bytes it had when it was opened",
                   static_cast<long long>(f.pos), static_cast<long long>(f.size));
    }
  }
  // Only whole objects count; a part of one read at the end is left read.
  return static_cast<size_t>(done) / size;
}

size_t SDLCALL Write(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("the font file is open for reading only");
  return 0;
}

int SDLCALL Close(SDL_RWops* rw) {
  BlockFile* f = &Of(rw);
  const int closed = ::close(f->fd);
  delete f;
  SDL_FreeRW(rw);
  return closed == 0 ? 0 : -1;
}

}  // namespace

SDL_RWops* OpenReadOnlyFile(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    SDL_SetError("cannot open %s: %s", file.c_str(), std::strerror(error));
    return nullptr;
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    ::close(fd);
    return nullptr;
  }
  auto* f = new BlockFile;
  f->fd = fd;
  f->size = static_cast<Sint64>(st.st_size);
  rw->size = Size;
  rw->seek = Seek;
  rw->read = Read;
  rw->write = Write;
  rw->close = Close;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = f;
  return rw;
}

TTF_Font* OpenFontFile(const std::string& file, int pixelSize, long index) {
  SDL_RWops* rw = OpenReadOnlyFile(file);
  // SDL_ttf closes the stream with the font, and at once when it cannot open one.
  return rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, index) : nullptr;
}

}  // namespace platform::sdl
