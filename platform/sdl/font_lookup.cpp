#include "platform/sdl/font_lookup.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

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

namespace {

// The answers of this run, by family.
std::map<std::string, FontFiles>& Found() {
  static std::map<std::string, FontFiles> found;
  return found;
}

}  // namespace

FontFiles FindFont(const std::string& family) {
  auto& found = Found();
  if (auto it = found.find(family); it != found.end()) return it->second;
  const std::string cache = FontCacheFile();
  std::optional<FontFiles> files = cache.empty() ? std::nullopt : RememberedFont(cache, family);
  if (!files) {
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    files = InstalledFont(family, dataDirs ? dataDirs : "");
  }
  if (!files) {
    files = LookUpFont(family);
    if (!cache.empty()) RememberFont(cache, *files);
  }
  found[family] = *files;
  return *files;
}

FontFiles FindFontAgain(const std::string& family) {
  FontFiles files = LookUpFont(family);
  if (const std::string cache = FontCacheFile(); !cache.empty()) RememberFont(cache, files);
  Found()[family] = files;
  return files;
}

FontFiles LookUpFont(const std::string& family) {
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
  return FontFiles{family, *regular, bold.value_or(*regular)};
}

std::string FontCacheFile() {
  std::filesystem::path base;
  // A relative XDG folder is to be ignored, as the XDG rules say.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".cache";
  } else {
    return {};
  }
  return (base / "lifesim" / "font").string();
}

namespace {

// The first line of the cache, so that no other file is taken for one.
constexpr const char* kCacheHeader = "lifesim font 1";

// The cache holds a header and three lines: anything larger is not ours.
constexpr std::size_t kCacheLimit = 16 * 1024;

// The cache's text, when it is a regular file of at most kCacheLimit bytes.
// The open does not wait (a pipe in its place would block it for good), and
// what is not a regular file, a link to a device included, is never read.
std::optional<std::string> ReadCache(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
      static_cast<std::size_t>(info.st_size) <= kCacheLimit) {
    std::string bytes(kCacheLimit + 1, '\0');
    std::size_t got = 0;
    ssize_t n = 0;
    while (got < bytes.size() && (n = ::read(fd, bytes.data() + got, bytes.size() - got)) > 0) {
      got += static_cast<std::size_t>(n);
    }
    // A file that grew past the limit while it was read is not ours either.
    if (n >= 0 && got <= kCacheLimit) text = bytes.substr(0, got);
  }
  ::close(fd);
  return text;
}

bool IsFontFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && path.front() == '/' && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::optional<FontFiles> InstalledFont(const std::string& family, const std::string& dataDirs) {
  if (Lower(family) != Lower(kDefaultFontFamily)) return std::nullopt;
  std::istringstream dirs(dataDirs.empty() ? std::string("/usr/local/share:/usr/share") : dataDirs);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // A relative folder is to be ignored, as the XDG rules say.
    if (dir.empty() || dir.front() != '/') continue;
    const std::string folder = (std::filesystem::path(dir) / "fonts" / "truetype" / "dejavu").string() + "/";
    FontFiles files{family, folder + "DejaVuSans.ttf", folder + "DejaVuSans-Bold.ttf"};
    if (IsFontFile(files.regular) && IsFontFile(files.bold)) return files;
  }
  return std::nullopt;
}

std::optional<FontFiles> RememberedFont(const std::string& cacheFile, const std::string& family) {
  const std::optional<std::string> text = ReadCache(cacheFile);
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  std::string header;
  FontFiles files;
  if (!std::getline(in, header) || header != kCacheHeader || !std::getline(in, files.family) ||
      !std::getline(in, files.regular) || !std::getline(in, files.bold)) {
    return std::nullopt;
  }
  if (files.family != family || !IsFontFile(files.regular) || !IsFontFile(files.bold)) return std::nullopt;
  return files;
}

void RememberFont(const std::string& cacheFile, const FontFiles& files) {
  // A name with a line break in it could not be read back as written.
  for (const std::string* s : {&files.family, &files.regular, &files.bold}) {
    if (s->find('\n') != std::string::npos) return;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(cacheFile).parent_path(), ec);
  // Written beside it and renamed over it, so a reader never sees half a
  // file, under a name of this process's own, so two games starting at once
  // never write into the same file.
  const std::string temp = cacheFile + ".new" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::trunc);
    out << kCacheHeader << '\n' << files.family << '\n' << files.regular << '\n' << files.bold << '\n';
    if (!out.flush()) {
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, cacheFile, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace platform::sdl
