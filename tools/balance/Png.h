#pragma once
// A tiny PNG writer for the charts: 8-bit palette pixels, each row unfiltered,
// compressed with deflate's fixed codes where runs of one colour become
// back-references of distance 1 (a chart is mostly long runs of background).
// CRC-32 and Adler-32 are its own. No library is needed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace balance {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);
// A zlib stream of data (fixed-code deflate blocks).
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data);
// The bytes of a PNG file; pixels holds width*height palette indices, row by row.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& pixels,
                                    const std::vector<Rgb>& palette);
// Returns an error text, or empty on success.
std::string WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
                     const std::vector<Rgb>& palette);

}  // namespace balance
