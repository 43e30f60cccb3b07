// The SDL backends: sound that never fails the game, pictures by plain
// names only, and the font found through fontconfig or a clear error.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/sdl/font_lookup.h"
#include "platform/sdl/png.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_pictures.h"
#include "tools/source_tree.h"

namespace {

using platform::sdl::SdlAudio;
using platform::sdl::SdlPictures;

// Sound, pictures, fonts and PNG files are tried here against real files and environment
// variables, both where they work and where they must refuse. The Audio tests share a logger whose
// messages gather in `lines`, so a test can count what was said. Each picks its SDL driver through
// SDL_AUDIODRIVER before it makes an SdlAudio, and the destructor puts the variable back. The font
// cache and PNG tests work in new folders under /tmp and remove them at the end.
class Audio : public ::testing::Test {
 protected:
  Audio() {
    log.SetEchoToStderr(false);
    log.AddCallback([this](const std::string& m, const std::string&, platform::LogType) { lines.push_back(m); });
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because a later setenv may invalidate the pointer from getenv. An unset
    // variable and an empty one both become "", and both are unset again at the end.
    savedDriver = driver ? driver : "";
  }
  ~Audio() override {
    if (savedDriver.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    }
  }
  platform::Logger log;
  std::vector<std::string> lines;
  std::string savedDriver;
};

TEST_F(Audio, PlaysTheClickOnADevice) {
  // SDL reads the variable when audio is started, so it must be set before the SdlAudio is made.
  // The dummy driver opens like a device but makes no sound.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio(source_tree::AssetsDir(), log);
  ASSERT_TRUE(audio.hasDevice()) << (lines.empty() ? "" : lines[0]);
  audio.PlayOneShot("click");
  audio.PlayOneShot("click");  // one-shots overlap
  EXPECT_EQ(audio.played(), 2);
  // The source's own clip plays beside them until it is stopped.
  audio.SetClip("click");
  audio.Play();
  EXPECT_TRUE(audio.playing());
  audio.Stop();
  EXPECT_FALSE(audio.playing());
  EXPECT_TRUE(lines.empty());
}

// A window's sound starts after its first frame: made to start later, SDL's
// audio is not started until Start() or the first sound, which still plays.
TEST_F(Audio, StartedLaterItStartsAtStartOrAtTheFirstSound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const bool byStart : {true, false}) {
    SdlAudio audio(source_tree::AssetsDir(), log, std::chrono::seconds(1), SdlAudio::Open::Later);
    audio.SetClip("click");
    audio.Stop();
    EXPECT_FALSE(audio.started());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio started before it was asked for";
    if (byStart) audio.Start();
    audio.PlayOneShot("click");
    EXPECT_TRUE(audio.started());
    ASSERT_TRUE(audio.hasDevice()) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(audio.played(), 1) << (byStart ? "after Start()" : "as the first sound");
  }
  EXPECT_TRUE(lines.empty());
}

// What SDL's disk audio driver writes for the first `seconds` of a device,
// with a click played at once or not.
std::vector<Sint16> DiskOutput(bool click, double seconds, platform::Logger& log) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a string
  // literal.
  char pattern[] = "/tmp/lifesim-disk-audio-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string file = dir + "/out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  // Two channels of two-byte samples at 44,100 a second: 0.3 seconds make 52,920 bytes, or 26,460
  // samples.
  const auto wanted = static_cast<std::uintmax_t>(seconds * 44100 * 2 * sizeof(Sint16));
  {
    // The inner block ends the life of this object before the file is read back.
    SdlAudio audio(source_tree::AssetsDir(), log);
    EXPECT_TRUE(audio.hasDevice());
    if (click) audio.PlayOneShot("click");
    // The driver writes at the pace of a real device; this waits for it, a
    // few seconds at the very most.
    std::error_code ec;
    for (int i = 0; i < 500 && std::filesystem::file_size(file, ec) < wanted; ++i) SDL_Delay(10);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<Sint16> samples(wanted / sizeof(Sint16));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(wanted));
  // A short recording is cut to what was really read, so callers see the shortage in the size and
  // not as added silence.
  samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(Sint16));
  // SDL_AUDIODRIVER stays at "disk" here; the fixture's destructor restores it, so a caller
  // outside that fixture would have to do so itself.
  unsetenv("SDL_DISKAUDIOFILE");
  std::filesystem::remove_all(dir);
  return samples;
}

int Loudest(const std::vector<Sint16>& samples) {
  int most = 0;
  // Widening to int first matters for -32768, whose absolute value does not fit in a Sint16.
  for (Sint16 s : samples) most = std::max(most, std::abs(static_cast<int>(s)));
  return most;
}

TEST_F(Audio, TheClickIsHeardOnTheDeviceAndSilenceIsSilent) {
  const auto quiet = DiskOutput(false, 0.3, log);
  const auto click = DiskOutput(true, 0.3, log);
  // At least 23,814 of the 26,460 samples must be there. Without this an empty recording would
  // pass as silence, since Loudest gives 0 for it.
  ASSERT_GE(quiet.size(), 0.3 * 44100 * 2 * 0.9);
  ASSERT_GE(click.size(), 0.3 * 44100 * 2 * 0.9);
  EXPECT_EQ(Loudest(quiet), 0);
  EXPECT_GT(Loudest(click), 2000) << "the click is too faint to hear, or was not played";
  EXPECT_TRUE(lines.empty()) << lines.front();
}

// An open device wakes SDL's audio thread for every block, sound or not:
// the device closes once nothing plays, and opens again for the next sound,
// which is still heard in full.
TEST_F(Audio, TheDeviceClosesWhenNothingPlaysAndOpensForTheNextSound) {
  char pattern[] = "/tmp/lifesim-disk-audio-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string file = dir + "/out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    SdlAudio audio(source_tree::AssetsDir(), log, std::chrono::milliseconds(0));
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_TRUE(audio.WaitUntilClosed(std::chrono::seconds(5))) << "nothing plays, yet the device stays open";
    audio.PlayOneShot("click");
    EXPECT_EQ(audio.played(), 1);
    // Closed again once the click has been played to its end.
    EXPECT_TRUE(audio.WaitUntilClosed(std::chrono::seconds(5))) << "the device stays open after the click";
  }
  // The disk driver begins its file anew at each opening: it holds what the
  // device played after it opened for the click.
  std::ifstream in(file, std::ios::binary);
  std::vector<Sint16> samples(44100 * 2);
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(Sint16)));
  samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(Sint16));
  unsetenv("SDL_DISKAUDIOFILE");
  std::filesystem::remove_all(dir);
  EXPECT_GT(Loudest(samples), 2000) << "the click was not played after the device opened again";
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(Audio, WithNoDevicePlaysSilentlyAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
  SdlAudio audio(source_tree::AssetsDir(), log);
  EXPECT_FALSE(audio.hasDevice());
  for (int i = 0; i < 5; ++i) audio.PlayOneShot("click");
  audio.SetClip("click");
  audio.Play();
  // The playing state follows Play and Stop even without a device, while played() stays at 0
  // because no one-shot was sounded.
  EXPECT_TRUE(audio.playing());
  audio.Stop();
  EXPECT_FALSE(audio.playing());
  EXPECT_EQ(audio.played(), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("silently"), std::string::npos);
}

TEST_F(Audio, AMissingSoundIsSaidOnceByName) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio(source_tree::AssetsDir(), log);
  ASSERT_TRUE(audio.hasDevice());
  audio.PlayOneShot("trumpet");
  audio.PlayOneShot("trumpet");
  audio.PlayOneShot("../click");
  EXPECT_EQ(audio.played(), 0);
  // Three failed requests give two lines: the second "trumpet" adds none, and "../click" is a new
  // name with its own.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("trumpet"), std::string::npos);
  EXPECT_NE(lines[1].find("../click"), std::string::npos);
}

TEST(Pictures, FindsTheGeneratedPicturesByPlainNamesOnly) {
  const SdlPictures pictures(source_tree::AssetsDir());
  for (const char* name : {"Profile1", "Profile4", "Profile5", "Profile8", "tick", "cross", "soundOn", "soundOff",
                           "iconMain", "iconJobs", "iconEducation", "iconItems", "iconSettings"}) {
    EXPECT_TRUE(pictures.Exists(name)) << name;
  }
  // A folder, an extension, a line break or an empty name is refused by its form, even when it
  // points at a file that exists, as /etc/passwd does.
  for (const char* name : {"Profile0", "Profile9", "", "../assets/tick", "tick.png", "/etc/passwd", "tick\n"}) {
    EXPECT_FALSE(pictures.Exists(name)) << name;
  }
  // A refused name gives an empty path, so nothing outside the folder can be opened through it.
  EXPECT_EQ(pictures.PathOf("../tick"), "");
}

TEST(Font, TheDefaultFamilyIsFoundAndAMissingOneIsNamed) {
  const auto files = platform::sdl::FindFont(platform::sdl::kDefaultFontFamily);
  EXPECT_FALSE(files.regular.empty());
  EXPECT_NE(files.bold, files.regular);  // DejaVu Sans has its own bold face
  // FAIL is reached only if the search returns normally; an exception of another type fails the
  // test as well.
  try {
    platform::sdl::FindFont("Lifesim Imaginary Sans");
    FAIL() << "an imaginary font was found";
  } catch (const platform::sdl::FontError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Lifesim Imaginary Sans\""), std::string::npos) << e.what();
  }
}

// The font's files are remembered between starts, and only trusted while
// they still exist and name the family asked for.
class FontCache : public ::testing::Test {
 protected:
  FontCache() {
    char pattern[] = "/tmp/lifesim-font-cache-XXXXXX";
    dir = ::mkdtemp(pattern);
    // The lifesim folder is not made here, so RememberFont has to create it when it first saves.
    file = dir + "/lifesim/font";
  }
  ~FontCache() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& text) {
    std::filesystem::create_directories(dir + "/lifesim");
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads it.
    std::ofstream(file) << text;
  }
  std::string dir, file;
  const platform::sdl::FontFiles dejavu = platform::sdl::LookUpFont(platform::sdl::kDefaultFontFamily);
};

TEST_F(FontCache, RemembersTheFilesForTheNextStart) {
  EXPECT_FALSE(platform::sdl::RememberedFont(file, dejavu.family));  // nothing yet
  platform::sdl::RememberFont(file, dejavu);
  const auto again = platform::sdl::RememberedFont(file, dejavu.family);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->regular, dejavu.regular);
  EXPECT_EQ(again->bold, dejavu.bold);
  EXPECT_EQ(again->family, dejavu.family);
}

TEST_F(FontCache, IsNotTrustedWhenItNoLongerFits) {
  // A valid file has four lines: this header, the family, the regular face and the bold face.
  // Apart from the empty one, each case spoils one of them and leaves the others good, so a
  // refusal points to that one check.
  const std::string header = "lifesim font 1\n";
  const std::string family = dejavu.family + "\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"another family", header + "Other Sans\n" + dejavu.regular + "\n" + dejavu.bold + "\n"},
      {"a file removed since", header + family + dir + "/gone.ttf\n" + dejavu.bold + "\n"},
      {"a relative file", header + family + "DejaVuSans.ttf\n" + dejavu.bold + "\n"},
      {"a folder for a file", header + family + dir + "\n" + dejavu.bold + "\n"},
      {"cut short", header + family + dejavu.regular + "\n"},
      {"not our file", "[Desktop Entry]\n" + family + dejavu.regular + "\n" + dejavu.bold + "\n"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    Write(c.text);
    EXPECT_FALSE(platform::sdl::RememberedFont(file, dejavu.family)) << c.what;
  }
}

// Only a regular file of a few KB is read as the cache: a pipe in its place
// would stop the start for good, and a device or a huge file would be read
// without end. Asking fontconfig again writes a good cache over what was there.
TEST_F(FontCache, OnlyASmallRegularFileIsRead) {
  std::filesystem::create_directories(dir + "/lifesim");
  const std::string good = "lifesim font 1\n" + dejavu.family + "\n" + dejavu.regular + "\n" + dejavu.bold + "\n";
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
      {"a folder", [&] { std::filesystem::create_directory(file); }},
      {"a good cache grown to 2 GB", [&] {
         Write(good);
         std::filesystem::resize_file(file, std::uintmax_t{2} << 30);  // sparse: nothing is written
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(file);
    c.make();
    EXPECT_FALSE(platform::sdl::RememberedFont(file, dejavu.family)) << c.what;
    if (!std::filesystem::is_directory(file)) {
      platform::sdl::RememberFont(file, dejavu);
      EXPECT_TRUE(platform::sdl::RememberedFont(file, dejavu.family)) << c.what << " is replaced by a good cache";
    }
  }
}

TEST_F(FontCache, LivesInTheXdgCacheFolder) {
  const char* saved = std::getenv("XDG_CACHE_HOME");
  const std::string keep = saved ? saved : "";
  setenv("XDG_CACHE_HOME", dir.c_str(), 1);
  // EXPECT and not ASSERT, because a failure must not leave the test before the variable is
  // restored below.
  EXPECT_EQ(platform::sdl::FontCacheFile(), file);
  // A relative folder is ignored, as XDG asks: the home's .cache is used.
  setenv("XDG_CACHE_HOME", "relative/cache", 1);
  EXPECT_EQ(platform::sdl::FontCacheFile().find("relative"), std::string::npos);
  // Testing the pointer and not the text keeps a variable that was set but empty apart from one
  // that was unset.
  if (saved) {
    setenv("XDG_CACHE_HOME", keep.c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
}

// DejaVu Sans is taken from where its package puts it, in the first XDG
// data folder that holds both its faces; any other family is fontconfig's.
TEST_F(FontCache, DejaVuSansIsTakenFromWhereItsPackageInstallsIt) {
  const std::string both = dir + "/both", onlyRegular = dir + "/regular-only";
  for (const std::string& root : {both, onlyRegular}) {
    std::filesystem::create_directories(root + "/fonts/truetype/dejavu");
    std::ofstream(root + "/fonts/truetype/dejavu/DejaVuSans.ttf") << "regular";
  }
  std::ofstream(both + "/fonts/truetype/dejavu/DejaVuSans-Bold.ttf") << "bold";
  const std::string bothFolder = both + "/fonts/truetype/dejavu/";
  const std::string system = "/usr/share/fonts/truetype/dejavu/";
  const struct {
    const char* what;
    std::string family, dataDirs, regular;  // regular: empty when nothing is found
  } cases[] = {
      {"the first folder that holds both faces", "DejaVu Sans", onlyRegular + ":" + both + ":/usr/share", bothFolder},
      {"the family named in another case", "dejavu sans", both, bothFolder},
      {"a folder with one face only", "DejaVu Sans", onlyRegular, ""},
      {"a relative folder", "DejaVu Sans", "relative/share", ""},
      {"the default folders", "DejaVu Sans", "", system},
      {"another family", "DejaVu Serif", both + ":/usr/share", ""},
  };
  for (const auto& c : cases) {
    const auto files = platform::sdl::InstalledFont(c.family, c.dataDirs);
    if (c.regular.empty()) {
      EXPECT_FALSE(files) << c.what;
      continue;
    }
    ASSERT_TRUE(files) << c.what;
    EXPECT_EQ(files->regular, c.regular + "DejaVuSans.ttf") << c.what;
    EXPECT_EQ(files->bold, c.regular + "DejaVuSans-Bold.ttf") << c.what;
    EXPECT_EQ(files->family, c.family) << c.what;
  }
  // What the package installs is what fontconfig finds for the family.
  EXPECT_EQ(dejavu.regular, system + "DejaVuSans.ttf");
  EXPECT_EQ(dejavu.bold, system + "DejaVuSans-Bold.ttf");
}

// Pictures go to PNG files and come back pixel for pixel, with or without
// transparency; a file that is not a PNG is an error, not a picture.
TEST(Png, WritesAndReadsPicturesPixelForPixel) {
  char pattern[] = "/tmp/lifesim-png-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  // The first format carries alpha; the second also takes 32 bits a pixel but has no alpha.
  for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, format);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        // The channels vary differently with x and y, so swapped channels or rows would show. Blue
        // wraps past 255: at x 6, y 4 it is 264, stored as 8.
        const Uint32 pixel = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 37), static_cast<Uint8>(y * 51),
                                         static_cast<Uint8>(x * y * 11), static_cast<Uint8>(255 - x * 30));
        // Rows are stepped by pitch because a surface may pad them beyond its width times four.
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &pixel, 4);
      }
    }
    const std::string file = dir + "/p.png";
    ASSERT_EQ(platform::sdl::SavePng(*s, file), "");
    std::string error;
    SDL_Surface* back = platform::sdl::LoadPng(file, error);
    ASSERT_NE(back, nullptr) << error;
    ASSERT_EQ(back->w, 7);
    ASSERT_EQ(back->h, 5);
    const bool alpha = format == SDL_PIXELFORMAT_RGBA32;
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        Uint8 r, g, b, a, r2, g2, b2, a2;
        Uint32 p1, p2;
        std::memcpy(&p1, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
        std::memcpy(&p2, static_cast<Uint8*>(back->pixels) + y * back->pitch + x * 4, 4);
        // Each pixel is decoded with its own surface's format, so the loaded picture may order its
        // channels differently and still match.
        SDL_GetRGBA(p1, s->format, &r, &g, &b, &a);
        SDL_GetRGBA(p2, back->format, &r2, &g2, &b2, &a2);
        EXPECT_EQ(r, r2);
        EXPECT_EQ(g, g2);
        EXPECT_EQ(b, b2);
        // Without an alpha channel the value given to SDL_MapRGBA is dropped, so the picture must
        // come back opaque.
        EXPECT_EQ(alpha ? a : 255, a2);
      }
    }
    SDL_FreeSurface(back);
    SDL_FreeSurface(s);
  }
  std::ofstream(dir + "/not.png") << "not a picture";
  std::string error;
  EXPECT_EQ(platform::sdl::LoadPng(dir + "/not.png", error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(platform::sdl::LoadPng(dir + "/missing.png", error), nullptr);
  std::filesystem::remove_all(dir);
}

// The size a PNG declares is checked before its pixels are allocated: a
// file of a few bytes that declares a picture of gigabytes is refused at once.
TEST(Png, APictureLargerThanAnyOfTheGamesIsRefusedBeforeItIsRead) {
  const auto crc = [](const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
  };
  const auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  const auto chunk = [&](const std::string& type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc(type + data));
  };
  char pattern[] = "/tmp/lifesim-png-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const struct {
    std::uint32_t w, h;
  } sizes[] = {{30000, 30000}, {4097, 1}, {1, 100000}};
  for (const auto& size : sizes) {
    const std::string ihdr = be32(size.w) + be32(size.h) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string empty("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);  // a zlib stream of nothing
    const std::string file = dir + "/huge.png";
    std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr) + chunk("IDAT", empty) +
                                                 chunk("IEND", "");
    const std::string declared = std::to_string(size.w) + " by " + std::to_string(size.h) + " pixels";
    std::string error;
    EXPECT_EQ(platform::sdl::LoadPng(file, error), nullptr);
    EXPECT_NE(error.find(declared + ", larger than the 4096 on a side"), std::string::npos) << error;
    int w = 0, h = 0;
    error.clear();
    EXPECT_FALSE(platform::sdl::PngSize(file, w, h, error));
    EXPECT_NE(error.find(declared), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
