/*
 * Turns a picture of palette indices into the bytes of a PNG file and saves them. WritePng asks
 * EncodePng for the bytes; EncodePng puts a zero filter byte before every row, hands the rows to
 * Deflate and wraps header, palette and compressed rows with Chunk, which adds length and CRC-32.
 * Deflate writes its codes bit by bit through BitWriter and closes the stream with an Adler-32 of
 * the uncompressed bytes. The two checksums are not interchangeable: one guards a chunk, the other
 * the data inside the zlib stream.
 */
#include "tools/balance/Png.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace balance {

// The complement on entry undoes the one on exit, so passing an earlier result as crc continues
// it: the CRC of two joined buffers is Crc32(b, nb, Crc32(a, na)). With size 0 the given crc comes
// back unchanged.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Eight shifts, one for each bit of the index, lowest bit first. The constant is the
      // bit-reversed CRC-32 polynomial, which is why the shifts go right.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half of the
    // result. The bytes 1 and 2 give a = 4 and b = 6, hence 0x00060004; no bytes at all give 1.
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

namespace {

// Deflate's bits go out least significant first; its Huffman codes most significant first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  // Called for a full byte and once more at the end of the stream, where unused high bits stay
  // zero. With nothing pending it adds no byte.
  void Flush() {
    if (used_ > 0) out_.push_back(current_);
    current_ = 0;
    used_ = 0;
  }

 private:
  void Bit(std::uint32_t bit) {
    current_ = static_cast<std::uint8_t>(current_ | (bit << used_));
    if (++used_ == 8) Flush();
  }
  std::vector<std::uint8_t>& out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// The fixed literal/length code of a symbol 0..287.
void Symbol(BitWriter& w, int symbol) {
  // The ranges share one prefix-free code, so lengths and start values belong together: 144
  // becomes the nine bits of 0x190, and the end mark 256 becomes seven zero bits.
  if (symbol < 144) {
    w.Code(0x30 + symbol, 8);
  } else if (symbol < 256) {
    w.Code(0x190 + (symbol - 144), 9);
  } else if (symbol < 280) {
    w.Code(symbol - 256, 7);
  } else {
    w.Code(0xC0 + (symbol - 280), 8);
  }
}

// A back-reference of distance 1 and a length from 3 to 258.
void RepeatLast(BitWriter& w, int length) {
  static const int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  // Searches down from the longest base. Length 20 stops at base 19 (code 12), so symbol 269 goes
  // out, followed by the value 1 in two extra bits. A length under 3 would run off the front of
  // the table.
  int code = 28;
  while (kBase[code] > length) --code;
  Symbol(w, 257 + code);
  w.Bits(static_cast<std::uint32_t>(length - kBase[code]), kExtra[code]);
  w.Code(0, 5);  // distance code 0: distance 1, no extra bits
}

void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  Be32(png, static_cast<std::uint32_t>(data.size()));
  // Type and data are joined first because the CRC covers both, while the length written above
  // counts the data alone.
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Be32(png, Crc32(body.data(), body.size()));
}

}  // namespace

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out{0x78, 0x01};  // deflate, 32K window, no dictionary, fastest
  BitWriter w(out);
  // These three bits, 1 then 1 and 0, fill the low end of the first block byte with the value 3.
  w.Bits(1, 1);  // the one and final block
  w.Bits(1, 2);  // fixed codes
  std::size_t i = 0;
  while (i < data.size()) {
    Symbol(w, data[i]);
    // Counts the bytes after the literal that repeat it. Ten equal bytes give one literal and a
    // reference of length 9; 300 give a literal and 258, then a literal and 40. One or two repeats
    // are below the shortest reference and go out as literals.
    std::size_t run = 0;
    while (i + 1 + run < data.size() && data[i + 1 + run] == data[i] && run < 258) ++run;
    if (run >= 3) {
      RepeatLast(w, static_cast<int>(run));
      i += 1 + run;
    } else {
      ++i;
    }
  }
  Symbol(w, 256);  // end of block
  // The checksum has to start on a byte boundary, so the last partial byte is pushed out before
  // it.
  w.Flush();
  Be32(out, Adler32(data.data(), data.size()));
  return out;
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& pixels,
                                    const std::vector<Rgb>& palette) {
  // The signs are tested first and the factors widened before multiplying, so a negative size
  // cannot pass as a huge one and the product does not overflow an int.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("the pixels do not fill the picture");
  }
  if (palette.empty() || palette.size() > 256) throw std::invalid_argument("a palette has 1 to 256 colours");
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Be32(header, static_cast<std::uint32_t>(width));
  Be32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette colour, deflate, no filter choice, no interlace
  Chunk(png, "IHDR", header);
  std::vector<std::uint8_t> colours;
  for (const auto& c : palette) colours.insert(colours.end(), {c.r, c.g, c.b});
  Chunk(png, "PLTE", colours);
  std::vector<std::uint8_t> raw;
  // One extra byte a row for the filter type: a 2 by 2 picture takes 6 bytes.
  raw.reserve(pixels.size() + static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // the row is not filtered
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    raw.insert(raw.end(), row, row + width);
  }
  Chunk(png, "IDAT", Deflate(raw));
  Chunk(png, "IEND", {});
  return png;
}

std::string WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
                     const std::vector<Rgb>& palette) {
  // Encoding comes before opening, so bad arguments throw while an existing file at the path is
  // still untouched.
  const auto bytes = EncodePng(width, height, pixels, palette);
  std::ofstream file(path, std::ios::binary);
  if (!file) return "cannot open " + path + ": " + std::strerror(errno);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing pushes out what is still buffered; testing the stream before that would miss a failure
  // in the last write.
  file.close();
  if (!file) return "cannot write " + path;
  return {};
}

}  // namespace balance
