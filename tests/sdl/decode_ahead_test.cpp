// Pictures decoded ahead of the frame that draws them: each comes out as
// decoding it in place would, in whatever order the frame asks for them,
// and those the frame does not draw are let go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/window/DecodeAhead.h"
#include "platform/sdl/png.h"
#include "tests/sdl/canvas.h"
#include "tools/source_tree.h"

namespace {

std::string Asset(const std::string& name) { return source_tree::AssetsDir() + "/" + name + ".png"; }

using testing_sdl::PixelsOf;

std::vector<Uint8> DecodedHere(const std::string& file) {
  std::string error;
  return PixelsOf(platform::sdl::LoadPng(file, error));
}

TEST(DecodeAhead, GivesEachPictureAsDecodingItInPlaceDoesInAnyOrder) {
  const std::vector<std::string> files = {Asset("Profile1"), Asset("iconMain"), Asset("Profile2"),
                                          Asset("iconJobs"), Asset("Profile3")};
  window::DecodeAhead ahead;
  ahead.Start(files);
  // Asked for out of order: the last one first, while the thread may still
  // wait for the earlier ones to be taken.
  for (const std::size_t i : {4u, 0u, 2u, 1u, 3u}) {
    std::string error;
    bool queued = false;
    const auto pixels = PixelsOf(ahead.Take(files[i], error, queued));
    EXPECT_TRUE(queued) << files[i];
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_FALSE(pixels.empty()) << files[i];
    EXPECT_TRUE(pixels == DecodedHere(files[i])) << files[i];
  }
  // Each is given once; after that it is not queued.
  std::string error;
  bool queued = true;
  EXPECT_EQ(ahead.Take(files[0], error, queued), nullptr);
  EXPECT_FALSE(queued);
}

TEST(DecodeAhead, SaysWhatIsWrongWithAFileItCannotReadAndLetsGoOfWhatIsNotTaken) {
  const std::string missing = source_tree::AssetsDir() + "/no such picture.png";
  window::DecodeAhead ahead;
  ahead.Start({Asset("iconMain"), missing, Asset("Profile4")});
  std::string error;
  bool queued = false;
  EXPECT_EQ(ahead.Take(missing, error, queued), nullptr);
  EXPECT_TRUE(queued);
  EXPECT_FALSE(error.empty()) << "the decoder's reason, which the picture cache passes on with the file";
  // The two pictures never taken are freed when the frame ends (the
  // sanitizer build finds them if they are not), and a new frame starts afresh.
  ahead.Finish();
  ahead.Start({Asset("iconMain")});
  EXPECT_TRUE(PixelsOf(ahead.Take(Asset("iconMain"), error, queued)) == DecodedHere(Asset("iconMain")));
}

}  // namespace
