#pragma once
// The fonts that draw what the game's font cannot: fontconfig's sorted list
// for the game's family, asked which of them first has a character.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform::sdl {

struct FontFace {
  std::string file;
  int index = 0;  // the face within a collection file
  bool operator==(const FontFace&) const = default;
};

class FallbackFonts {
 public:
  explicit FallbackFonts(std::string family);
  ~FallbackFonts();
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  // The first face of the sorted list that has the character, or none. The
  // list is read the first time a character is asked for, so a game whose
  // texts the game's font draws whole never pays for it; answers are kept.
  std::optional<FontFace> FaceFor(char32_t c);

 private:
  struct List;
  static std::unique_ptr<List> Load(const std::string& family);
  std::string family_;
  std::unique_ptr<List> list_;
  std::unordered_map<char32_t, int> faceOf_;
};

}  // namespace platform::sdl
