#pragma once
// The button click: a short, soft tick made from a decaying tone and a
// breath of noise, written as a 16-bit mono WAV file.
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

inline constexpr int kSampleRate = 44100;

// The click's samples; the same every time.
std::vector<std::int16_t> ClickSamples();
// Writes mono 16-bit samples as a WAV file; returns an error text or empty.
std::string SaveWav(const std::vector<std::int16_t>& samples, const std::string& file);

}  // namespace assets
