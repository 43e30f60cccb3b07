// The font file read a block at a time, the last blocks read kept: every
// seek and read gives what the C library's stream gives for the same file,
// across the blocks, back and forth between them, past the end and in pieces
// of any size; a file that cannot be read is named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/font_file.h"

namespace {

// A file of `n` bytes that differ from their neighbours, removed after the test.
struct PatternFile {
  explicit PatternFile(std::size_t n)
      : path((std::filesystem::temp_directory_path() / ("lifesim_font_file_" + std::to_string(::getpid()))).string()) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < n; ++i) out.put(static_cast<char>((i * 7 + i / 251) & 0xff));
  }
  ~PatternFile() { std::remove(path.c_str()); }
  std::string path;
};

struct Step {
  Sint64 offset;
  int whence;
  size_t size, count;  // then a read of `count` objects of `size` bytes
};

TEST(FontFile, ReadsAndSeeksAsTheCLibrarysStreamDoes) {
  const std::size_t n = 10 * 4096 + 123;
  PatternFile file(n);
  std::vector<Step> steps = {
      {0, RW_SEEK_SET, 1, 12},             // the start, within the first block
      {4090, RW_SEEK_SET, 1, 20},          // across a block's end
      {-8, RW_SEEK_CUR, 4, 3},             // back into the block just read
      {100, RW_SEEK_SET, 1, 9000},         // larger than a block, read straight
      {-30, RW_SEEK_END, 4, 10},           // past the end: whole objects only
      {0, RW_SEEK_END, 1, 5},              // at the end: nothing
      {n + 500, RW_SEEK_SET, 1, 5},        // beyond the end: nothing
      {2 * 4096 - 1, RW_SEEK_SET, 3, 2},   // a piece on each side of a block boundary
      {0, RW_SEEK_CUR, 0, 5},              // an object of no size
      {10, RW_SEEK_SET, 1, n},             // the rest of the file at once
  };
  // Glyph by glyph, FreeType goes back and forth between tables far apart.
  for (int i = 0; i < 6; ++i) {
    steps.push_back({120 + 40 * i, RW_SEEK_SET, 2, 30});
    steps.push_back({30000 + 100 * i, RW_SEEK_SET, 1, 200});
  }
  // More places than blocks are kept, then the first of them again.
  for (Sint64 at = 0; at < 36000; at += 1500) steps.push_back({at + 7, RW_SEEK_SET, 1, 40});
  steps.push_back({7, RW_SEEK_SET, 1, 40});
  steps.push_back({30000, RW_SEEK_SET, 1, 200});
  SDL_RWops* ours = platform::sdl::OpenReadOnlyFile(file.path);
  SDL_RWops* stream = SDL_RWFromFile(file.path.c_str(), "rb");
  ASSERT_NE(ours, nullptr) << SDL_GetError();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(SDL_RWsize(ours), static_cast<Sint64>(n));
  for (const Step& s : steps) {
    SCOPED_TRACE("seek " + std::to_string(s.offset) + " from " + std::to_string(s.whence) + ", read " +
                 std::to_string(s.count) + " of " + std::to_string(s.size));
    ASSERT_EQ(SDL_RWseek(ours, s.offset, s.whence), SDL_RWseek(stream, s.offset, s.whence));
    std::vector<unsigned char> a(s.size * s.count + 1, 0xaa), b(s.size * s.count + 1, 0xaa);
    const size_t gotOurs = SDL_RWread(ours, a.data(), s.size, s.count);
    const size_t gotStream = SDL_RWread(stream, b.data(), s.size, s.count);
    ASSERT_EQ(gotOurs, gotStream);
    a.resize(gotOurs * s.size);
    b.resize(gotStream * s.size);
    EXPECT_EQ(a, b);
    EXPECT_EQ(SDL_RWtell(ours), SDL_RWtell(stream));
  }
  // Before the start is refused, and the place is kept.
  const Sint64 at = SDL_RWtell(ours);
  EXPECT_LT(SDL_RWseek(ours, -1, RW_SEEK_SET), 0);
  EXPECT_EQ(SDL_RWtell(ours), at);
  EXPECT_EQ(SDL_RWwrite(ours, "x", 1, 1), 0u) << "it is for reading only";
  EXPECT_EQ(SDL_RWclose(ours), 0);
  SDL_RWclose(stream);
}

TEST(FontFile, AFileThatCannotBeReadIsNamed) {
  const std::string missing = (std::filesystem::temp_directory_path() / "lifesim_no_such_font.ttf").string();
  EXPECT_EQ(platform::sdl::OpenReadOnlyFile(missing), nullptr);
  EXPECT_NE(std::string(SDL_GetError()).find(missing), std::string::npos) << SDL_GetError();
  EXPECT_EQ(platform::sdl::OpenFontFile(missing, 16), nullptr);
}

// A file cut short after it was opened (a font package upgraded in place)
// gives what is left, and says the file ended early, not that a read failed.
TEST(FontFile, AFileCutShortWhileOpenSaysItEndedEarly) {
  const std::size_t n = 3 * 4096;
  const struct {
    Sint64 at;
    size_t count;  // bytes asked for
    size_t got;    // bytes given
  } cases[] = {
      {4096 + 100, 50, 0},   // a small piece, read through a block, past the new end
      {100, 8192, 4096 - 100},  // a large piece, read straight, across the new end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.at) + ", " + std::to_string(c.count) + " bytes");
    PatternFile file(n);
    SDL_RWops* ours = platform::sdl::OpenReadOnlyFile(file.path);
    ASSERT_NE(ours, nullptr) << SDL_GetError();
    ASSERT_EQ(::truncate(file.path.c_str(), 4096), 0);
    errno = 0;
    SDL_ClearError();
    std::vector<unsigned char> to(c.count);
    ASSERT_EQ(SDL_RWseek(ours, c.at, RW_SEEK_SET), c.at);
    EXPECT_EQ(SDL_RWread(ours, to.data(), 1, c.count), c.got);
    const std::string error = SDL_GetError();
    EXPECT_NE(error.find("the font file ends before byte"), std::string::npos) << error;
    EXPECT_NE(error.find(std::to_string(n) + " bytes it had when it was opened"), std::string::npos) << error;
    SDL_RWclose(ours);
  }
}

}  // namespace
