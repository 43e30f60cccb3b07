#pragma once
// The game's pictures and screenshots as PNG files, through libpng, which
// the font library already brings: reading one into an SDL surface and
// writing a surface out.
#include <SDL.h>

#include <string>

namespace platform::sdl {

// No picture of the game is larger on a side; a file that says it is larger
// is refused before anything is allocated for it.
inline constexpr unsigned kLargestSide = 4096;

// The picture in `file` as an RGBA surface (SDL_PIXELFORMAT_RGBA32), or
// null with `error` saying why.
SDL_Surface* LoadPng(const std::string& file, std::string& error);

// The picture's size in pixels, read from its file's header; false with
// `error` saying why when it cannot be read.
bool PngSize(const std::string& file, int& w, int& h, std::string& error);

// Writes the surface as an 8-bit PNG, with its transparency when it has
// any; returns an error text naming the file, or empty.
std::string SavePng(const SDL_Surface& surface, const std::string& file);

}  // namespace platform::sdl
