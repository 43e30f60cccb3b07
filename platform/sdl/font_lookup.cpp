#include "platform/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

namespace platform::sdl {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The file of the best match for family at a weight, when that match really
// is of the family.
std::optional<std::string> Match(FcConfig* config, const std::string& family, int weight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<std::string> file;
  bool sameFamily = false;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) sameFamily = true;
  }
  int matchedWeight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
  FcChar8* path = nullptr;
  // A bold request answered with the regular face is no bold face.
  const bool rightWeight = weight < FC_WEIGHT_BOLD || matchedWeight >= FC_WEIGHT_DEMIBOLD;
  if (sameFamily && rightWeight && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  FcPatternDestroy(match);
  return file;
}

}  // namespace

std::string WantedFontFamily() {
  if (const char* env = std::getenv("LIFESIM_FONT"); env && *env) return env;
  return kDefaultFontFamily;
}

FontFiles FindFont(const std::string& family) {
  static std::map<std::string, FontFiles> found;
  if (auto it = found.find(family); it != found.end()) return it->second;

  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) throw FontError("fontconfig could not be set up, so the font \"" + family + "\" cannot be found");
  std::optional<std::string> regular = Match(config, family, FC_WEIGHT_REGULAR);
  std::optional<std::string> bold = Match(config, family, FC_WEIGHT_BOLD);
  FcConfigDestroy(config);
  if (!regular) {
    std::string advice = family == kDefaultFontFamily
                             ? "install Debian's fonts-dejavu-core"
                             : "install it";
    throw FontError("the font \"" + family + "\" is not installed (looked up through fontconfig): " + advice +
                    ", or set LIFESIM_FONT to the family of an installed font");
  }
  FontFiles files{family, *regular, bold.value_or(*regular)};
  found[family] = files;
  return files;
}

}  // namespace platform::sdl
