#pragma once
// A font file opened for SDL_ttf. FreeType reads a font in many small
// pieces, each after a seek; through the C library's streams, as SDL opens
// files, every seek and every question of where the stream stands is a
// call into the system, about three for every piece read, and opening and
// setting up the game's two faces made some thirteen hundred of them. Here
// the file is read at an offset a block at a time: a seek only moves the
// place to read from, and a piece within one of the last blocks read costs
// no call.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace platform::sdl {

// The file as a read-only stream, or null with SDL_GetError naming the
// file and why it cannot be read. Closing the stream closes the file.
SDL_RWops* OpenReadOnlyFile(const std::string& file);

// The face at `index` of a font file, set to `pixelSize`, as TTF_OpenFontIndex
// opens it but read through OpenReadOnlyFile; null with SDL_GetError saying why.
TTF_Font* OpenFontFile(const std::string& file, int pixelSize, long index = 0);

}  // namespace platform::sdl
