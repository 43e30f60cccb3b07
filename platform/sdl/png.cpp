#include "platform/sdl/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform::sdl {

namespace {

// Reads the file's header into `image`; false, with libpng's reason, when it
// is not a PNG that can be read.
bool BeginRead(png_image& image, const std::string& file, std::string& error) {
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    error = image.message;
    return false;
  }
  // The header alone declares the size, and a picture's pixels are allocated
  // before its data is read: a file of a hundred bytes can ask for gigabytes.
  if (image.width > kLargestSide || image.height > kLargestSide) {
    error = "it is " + std::to_string(image.width) + " by " + std::to_string(image.height) +
            " pixels, larger than the " + std::to_string(kLargestSide) + " on a side that a picture may be";
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

SDL_Surface* LoadPng(const std::string& file, std::string& error) {
  png_image image;
  if (!BeginRead(image, file, error)) return nullptr;
  image.format = PNG_FORMAT_RGBA;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                        static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    png_image_free(&image);
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
    error = image.message;
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool PngSize(const std::string& file, int& w, int& h, std::string& error) {
  png_image image;
  if (!BeginRead(image, file, error)) return false;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  png_image_free(&image);
  return true;
}

namespace {

// libpng reports a fault by jumping back to where the write began.
struct Writer {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::FILE* out = nullptr;
  ~Writer() {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (out) std::fclose(out);
  }
};

}  // namespace

std::string SavePng(const SDL_Surface& surface, const std::string& file) {
  // Pixels as the file holds them: red, green, blue and, when the surface
  // has transparency, alpha, one byte each.
  const bool alpha = surface.format->Amask != 0;
  SDL_Surface* rows = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&surface),
                                               alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
  if (!rows) return "cannot write " + file + ": " + SDL_GetError();
  std::string error;
  bool opened = false;
  {
    Writer w;
    w.out = std::fopen(file.c_str(), "wb");
    opened = w.out != nullptr;
    w.png = w.out ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    w.info = w.png ? png_create_info_struct(w.png) : nullptr;
    if (!w.out) {
      error = "cannot write " + file + ": " + std::strerror(errno);
    } else if (!w.info) {
      error = "cannot write " + file + ": out of memory";
    } else if (setjmp(png_jmpbuf(w.png))) {
      error = "cannot write " + file + ": the PNG could not be written";
    } else {
      png_init_io(w.png, w.out);
      png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(rows->w), static_cast<png_uint_32>(rows->h), 8,
                   alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(w.png, w.info);
      for (int y = 0; y < rows->h; ++y) {
        png_write_row(w.png, static_cast<png_const_bytep>(rows->pixels) + y * rows->pitch);
      }
      png_write_end(w.png, nullptr);
      if (std::fflush(w.out) != 0 || std::ferror(w.out)) error = "cannot write " + file + ": " + std::strerror(errno);
    }
  }
  SDL_FreeSurface(rows);
  // A file begun and not finished is not left behind as if it were a picture.
  if (!error.empty() && opened) std::remove(file.c_str());
  return error;
}

}  // namespace platform::sdl
