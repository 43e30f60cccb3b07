/*
 * Synthesises a short click and writes samples as a WAV file. ClickSamples computes the wave from
 * fixed numbers alone, and SaveWav puts a 44-byte header before the data, using Put16 and Put32
 * for the byte order.
 */
#include "tools/assets/ClickSound.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace assets {

std::vector<std::int16_t> ClickSamples() {
  constexpr double kPi = 3.14159265358979;
  constexpr double kSeconds = 0.06;
  // 44100 * 0.06 gives 2646 samples.
  const int count = static_cast<int>(kSampleRate * kSeconds);
  std::vector<std::int16_t> out;
  out.reserve(static_cast<std::size_t>(count));
  std::uint32_t noise = 12345;  // a fixed seed keeps the file the same from build to build
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits, scaled to -1 up to just below 1; the low bits of such a generator repeat
    // quickly.
    const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    const double tone = std::sin(2 * kPi * 1900 * t) * std::exp(-t / 0.008) +
                        0.5 * std::sin(2 * kPi * 950 * t) * std::exp(-t / 0.012);
    const double attack = std::min(1.0, t / 0.0008);  // no pop at the very start
    // The noise dies away first and leaves the tone. The peak stays below 0.45 * 1.5 + 0.25 =
    // 0.925, so the clamp is only a guard if the mix changes.
    const double v = attack * (0.45 * tone + 0.25 * white * std::exp(-t / 0.0025));
    out.push_back(static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 32000));
  }
  return out;
}

namespace {
// Shifts give the little-endian order WAV needs, whatever the machine's own order.
void Put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                     static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  out.write(b, 4);
}
void Put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  out.write(b, 2);
}
}  // namespace

std::string SaveWav(const std::vector<std::int16_t>& samples, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return "cannot write " + file;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The size of what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
  // header, then the samples. For 2646 samples that is 36 + 5292 = 5328.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);  // size of the format chunk
  Put16(out, 1);   // PCM
  Put16(out, 1);   // mono
  Put32(out, kSampleRate);
  Put32(out, kSampleRate * 2);  // bytes a second
  Put16(out, 2);                // bytes a frame
  Put16(out, 16);               // bits a sample
  out.write("data", 4);
  Put32(out, dataBytes);
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  // Closing flushes the buffer, so a late write failure shows up in the check below.
  out.close();
  if (!out) return "cannot write " + file;
  return {};
}

}  // namespace assets
