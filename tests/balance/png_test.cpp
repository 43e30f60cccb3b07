// The chart's PNG writer, read back by an inflater written from the deflate
// format's rules (canonical codes built from code lengths), not from the
// writer's tables, so that a wrong code or bit order shows.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/balance/Png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns text into bytes for the checksum tests, whose functions take a pointer and a length.
Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

class BitReader {
 public:
  // The data is kept by reference, so it must outlive the reader. `start` is a byte offset, and
  // reading begins at that byte's lowest bit.
  explicit BitReader(const Bytes& data, std::size_t start) : data_(data), pos_(start) {}
  int Bit() {
    if (pos_ >= data_.size()) throw std::runtime_error("the stream ends early");
    // Deflate fills each byte from its low end: 0x05 gives 1, 0, 1 and then five zeros.
    const int b = (data_[pos_] >> bit_) & 1;
    if (++bit_ == 8) {
      bit_ = 0;
      ++pos_;
    }
    return b;
  }
  // Plain fields have their lowest bit first, so the bits 1, 1, 0 read as 3. With n = 0 nothing is
  // consumed and the result is 0, which symbols without extra bits rely on.
  int Bits(int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) v |= Bit() << i;
    return v;
  }
  // The checksum starts on a byte boundary, so a byte that is only partly read counts as used up.
  std::size_t ByteAfter() const { return bit_ == 0 ? pos_ : pos_ + 1; }

 private:
  const Bytes& data_;
  std::size_t pos_;
  int bit_ = 0;
};

// A canonical Huffman code from its code lengths.
class Code {
 public:
  // Lengths must lie in 0..15, and 0 marks a symbol without a code. The lengths alone settle every
  // code: shorter codes come first, and symbols of equal length are numbered in symbol order.
  explicit Code(const std::vector<int>& lengths) {
    std::vector<int> count(16, 0);
    for (int l : lengths) ++count[static_cast<std::size_t>(l)];
    // Symbols without a code must take no code space, or every first code below would be shifted.
    count[0] = 0;
    std::vector<int> next(16, 0);
    int code = 0;
    for (int bits = 1; bits < 16; ++bits) {
      // The first code of a length follows the last one of the length before, with a zero bit
      // appended. For the fixed literal code, 24 codes of 7 bits start at 0, the 152 of 8 bits at
      // (0 + 24) * 2 = 48, and those of 9 bits at (48 + 152) * 2 = 400.
      code = (code + count[static_cast<std::size_t>(bits) - 1]) << 1;
      next[static_cast<std::size_t>(bits)] = code;
    }
    for (std::size_t n = 0; n < lengths.size(); ++n) {
      // The counter moves on with each symbol of that length: in the fixed literal code symbol 0
      // gets 48, symbol 143 gets 191 and symbol 280 gets 192.
      if (lengths[n] != 0) symbols_[{lengths[n], next[static_cast<std::size_t>(lengths[n])]++}] = static_cast<int>(n);
    }
  }
  // Huffman codes arrive highest bit first, the reverse of Bits, so each new bit is shifted in
  // from the right. No code is the start of another, so the first match is the symbol. The length
  // belongs to the key because six zero bits and seven zero bits have the same value, but only the
  // seven are symbol 256.
  int Read(BitReader& r) const {
    int code = 0;
    for (int length = 1; length < 16; ++length) {
      code = (code << 1) | r.Bit();
      if (auto it = symbols_.find({length, code}); it != symbols_.end()) return it->second;
    }
    throw std::runtime_error("no such code");
  }

 private:
  std::map<std::pair<int, int>, int> symbols_;
};

// Inflates a zlib stream of fixed-code blocks, checking its header and Adler-32.
Bytes Inflate(const Bytes& z) {
  // Two header bytes and four of Adler-32 make 6 the least size. The low four bits name the
  // method, 8 for deflate, and the two bytes read as one number must divide by 31: 0x78 0x01 is
  // 30721 = 31 * 991.
  if (z.size() < 6 || (z[0] & 0x0F) != 8 || (z[0] * 256 + z[1]) % 31 != 0) throw std::runtime_error("not zlib");
  std::vector<int> lengths(288);
  // All 288 lengths are needed to build the code, although 286 and 287 stand for nothing in the
  // data. Without those two the 9-bit codes would start at 396 instead of 400.
  for (int n = 0; n < 288; ++n) lengths[static_cast<std::size_t>(n)] = n < 144 ? 8 : n < 256 ? 9 : n < 280 ? 7 : 8;
  const Code literals(lengths);
  // With thirty codes all five bits long, each code equals its symbol number.
  const Code distances(std::vector<int>(30, 5));
  // Lengths 257..284 have (symbol - 261) / 4 extra bits from 265 on; 285 is 258.
  std::vector<int> lengthBase(286, 0), lengthExtra(286, 0);
  // A symbol covers 1 << extra lengths, and the next one starts right after them. 264 is length
  // 10, 265 has one extra bit and covers 11 and 12, and 266 starts at 13.
  for (int s = 257, base = 3; s < 285; ++s) {
    lengthExtra[static_cast<std::size_t>(s)] = s < 265 ? 0 : (s - 261) / 4;
    lengthBase[static_cast<std::size_t>(s)] = base;
    base += 1 << lengthExtra[static_cast<std::size_t>(s)];
  }
  // Set apart from the loop, because the running base has reached 259 by now: 284 with its five
  // extra bits already spans 227..258.
  lengthBase[285] = 258;
  std::vector<int> distBase(30, 0), distExtra(30, 0);
  // Distances are built the same way: symbol 4 has one extra bit and covers 5 and 6, symbol 5
  // covers 7 and 8, and symbol 6 starts at 9 with two extra bits.
  for (int d = 0, base = 1; d < 30; ++d) {
    distExtra[static_cast<std::size_t>(d)] = d < 4 ? 0 : (d - 2) / 2;
    distBase[static_cast<std::size_t>(d)] = base;
    base += 1 << distExtra[static_cast<std::size_t>(d)];
  }

  Bytes out;
  BitReader r(z, 2);
  for (bool last = false; !last;) {
    last = r.Bit() == 1;
    // Stored blocks and blocks with their own code tables are refused, so the writer has to keep
    // to the fixed code.
    if (r.Bits(2) != 1) throw std::runtime_error("not a fixed-code block");
    while (true) {
      const int symbol = literals.Read(r);
      if (symbol < 256) {
        out.push_back(static_cast<std::uint8_t>(symbol));
        continue;
      }
      // 256 ends this block only; the stream goes on unless the block's first bit marked it as the
      // last.
      if (symbol == 256) break;
      const auto s = static_cast<std::size_t>(symbol);
      const int length = lengthBase[s] + r.Bits(lengthExtra[s]);
      const auto d = static_cast<std::size_t>(distances.Read(r));
      const auto distance = static_cast<std::size_t>(distBase[d] + r.Bits(distExtra[d]));
      if (distance > out.size()) throw std::runtime_error("a reference before the start");
      // Copied byte by byte because a reference may reach into its own output: after one A,
      // distance 1 and length 4 append four more. The size grows with each push, so the source
      // moves along too.
      for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    }
  }
  std::size_t p = r.ByteAfter();
  // Exactly the four checksum bytes must remain, so both a short and an overlong stream fail here.
  if (p + 4 != z.size()) throw std::runtime_error("bytes after the end");
  const std::uint32_t adler = (std::uint32_t{z[p]} << 24) | (std::uint32_t{z[p + 1]} << 16) |
                              (std::uint32_t{z[p + 2]} << 8) | z[p + 3];
  // The writer's own Adler-32 is used here; the Checksums test pins it to a known value.
  if (adler != balance::Adler32(out.data(), out.size())) throw std::runtime_error("wrong Adler-32");
  return out;
}

// PNG stores its numbers highest byte first. The caller makes sure that four bytes exist from `at`
// on.
std::uint32_t Be32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(Checksums, KnownValues) {
  const Bytes digits = Of("123456789"), iend = Of("IEND"), wiki = Of("Wikipedia");
  EXPECT_EQ(balance::Crc32(digits.data(), digits.size()), 0xCBF43926u);
  EXPECT_EQ(balance::Crc32(iend.data(), iend.size()), 0xAE426082u);
  EXPECT_EQ(balance::Adler32(wiki.data(), wiki.size()), 0x11E60398u);
}

TEST(Deflate, EveryInputComesBackWhole) {
  Bytes allValues;
  for (int i = 0; i < 256; ++i) allValues.push_back(static_cast<std::uint8_t>(i));
  Bytes runs;  // runs around the lengths where the codes change: 3, 10, 11, 258, 259
  for (int length : {1, 2, 3, 4, 10, 11, 12, 130, 257, 258, 259, 260, 600, 70000}) {
    // The byte value comes from the length so that neighbouring runs differ and do not merge: 257
    // gives 6, 258 gives 7 and 70000 gives 222.
    runs.insert(runs.end(), static_cast<std::size_t>(length), static_cast<std::uint8_t>(length % 251));
  }
  const std::pair<const char*, Bytes> cases[] = {
      {"nothing", {}}, {"one byte", {7}}, {"every byte value", allValues}, {"runs of every length", runs}};
  for (const auto& [what, data] : cases) {
    SCOPED_TRACE(what);
    const Bytes z = balance::Deflate(data);
    EXPECT_EQ(Inflate(z), data);
  }
  // Long runs are what a chart is made of; they must shrink a great deal.
  EXPECT_LT(balance::Deflate(Bytes(100000, 0)).size(), 2000u);
}

TEST(Png, APictureReadsBackWithValidChunks) {
  const int w = 5, h = 3;
  const Bytes pixels{0, 0, 1, 1, 1, 2, 2, 2, 2, 0, 1, 0, 1, 0, 1};
  const std::vector<balance::Rgb> palette{{255, 255, 255}, {0, 0, 0}, {200, 10, 10}};
  const Bytes png = balance::EncodePng(w, h, pixels, palette);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));

  std::vector<std::string> types;
  Bytes header, colours, idat;
  for (std::size_t at = 8; at < png.size();) {
    // An empty chunk still takes 12 bytes: length, type and CRC, four each. Both checks must stop
    // the test before anything is read past the end.
    ASSERT_LE(at + 12, png.size());
    const std::uint32_t length = Be32(png, at);
    ASSERT_LE(at + 12 + length, png.size());
    const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at) + 4, png.begin() + static_cast<std::ptrdiff_t>(at) + 8);
    const Bytes body(png.begin() + static_cast<std::ptrdiff_t>(at) + 8, png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    // The CRC covers the type and the body but not the length field, hence the start at + 4 and
    // the 4 added to the size.
    EXPECT_EQ(Be32(png, at + 8 + length), balance::Crc32(png.data() + at + 4, length + 4)) << type;
    types.push_back(type);
    if (type == "IHDR") header = body;
    if (type == "PLTE") colours = body;
    // One zlib stream may be split over several IDAT chunks, so the bodies are joined before
    // inflating.
    if (type == "IDAT") idat.insert(idat.end(), body.begin(), body.end());
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(Be32(header, 0), 5u);
  EXPECT_EQ(Be32(header, 4), 3u);
  // Eight bits per pixel, colour type 3 (palette), then the standard compression and filter
  // methods and no interlacing.
  EXPECT_EQ(Bytes(header.begin() + 8, header.end()), (Bytes{8, 3, 0, 0, 0}));
  EXPECT_EQ(colours, (Bytes{255, 255, 255, 0, 0, 0, 200, 10, 10}));
  // Each row is its filter byte (none) and then the row's palette indices.
  const Bytes rows{0, 0, 0, 1, 1, 1, 0, 2, 2, 2, 2, 0, 0, 1, 0, 1, 0, 1};
  EXPECT_EQ(Inflate(idat), rows);
}

TEST(Png, PixelsThatDoNotFillThePictureAreRefused) {
  EXPECT_THROW(balance::EncodePng(4, 4, Bytes(15, 0), {{0, 0, 0}}), std::invalid_argument);
  // Here the pixel count does match 0 * 0, so the empty size itself must be refused.
  EXPECT_THROW(balance::EncodePng(0, 0, {}, {{0, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(balance::EncodePng(1, 1, {0}, {}), std::invalid_argument);
}

}  // namespace
