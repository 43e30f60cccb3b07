// Texts made ahead of the frame that draws them: each is laid out and drawn
// as it would be in place, a line two texts share is drawn once, a line the
// frame has already is not drawn again, and what is given up is let go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "app/window/TextAhead.h"
#include "app/window/Window.h"
#include "platform/build.h"
#include "platform/ui.h"
#include "tests/sdl/canvas.h"

namespace {

using platform::ui::Element;
using platform::ui::Kind;
using window::TextAhead;

using testing_sdl::PixelsOf;

class TextAheadTest : public ::testing::Test {
 protected:
  Element& Add(Kind kind, const std::string& name, platform::ui::Rect r, const std::string& text,
               const std::string& style) {
    Element& e = ui.Add(ui.root(), name, kind, r);
    e.SetText(text);
    e.SetStyle(style);
    return e;
  }
  // One job per element, keyed by its name.
  std::vector<TextAhead::Job> Jobs(const std::vector<const Element*>& elements) {
    std::vector<TextAhead::Job> jobs;
    for (const Element* e : elements) jobs.push_back({e, e->name()});
    return jobs;
  }

  window::Fonts fonts;
  platform::ui::Tree ui;
  const window::View view{window::kDefaultWindowWidth, window::kDefaultWindowHeight};
};

TEST_F(TextAheadTest, GivesEachTextAsLaidOutInPlaceWithEverySharedLineDrawnOnce) {
  const Element& title = Add(Kind::Label, "title", {16, 64, 328, 36}, "Main", "title");
  const Element& again = Add(Kind::Label, "again", {16, 120, 328, 36}, "Main", "title");
  const Element& row =
      Add(Kind::Button, "row", {16, 200, 328, 64}, "Work at the office\nEarns a little more each day you go", "row");
  const Element& wrapped = Add(Kind::Label, "wrapped", {16, 300, 120, 200},
                               "A longer text that has to be wrapped over several lines, in a narrow box", "info.text");
  const Element& field = Add(Kind::Input, "field", {16, 520, 200, 40}, "Alexandra Constantinople", "input");
  const std::vector<const Element*> all = {&title, &again, &row, &wrapped, &field};

  TextAhead ahead(fonts);
  ahead.Start(Jobs(all), view, [](const std::string&) { return false; });
  // Taken out of order: the thread may be past them or not there yet.
  std::vector<TextAhead::Made> made(all.size());
  for (const std::size_t i : {3u, 0u, 4u, 1u, 2u}) ASSERT_TRUE(ahead.Take(all[i]->name(), made[i])) << all[i]->name();
  TextAhead::Made twice;
  EXPECT_FALSE(ahead.Take("title", twice)) << "a text is given once";
  ahead.Finish();

  EXPECT_TRUE(made[1].lines.empty()) << "the second \"Main\" at the same size is the first one's line";
  for (std::size_t i = 0; i < all.size(); ++i) {
    const window::ElementText here = window::LayOutElementText(fonts, *all[i], view);
    std::vector<const window::TextBlock*> blocks = {&here.block};
    EXPECT_EQ(made[i].text.titled, here.titled) << all[i]->name();
    if (here.titled) blocks = {&here.parts.title, &here.parts.detail};
    const std::vector<const window::TextBlock*> ahead_blocks =
        here.titled ? std::vector<const window::TextBlock*>{&made[i].text.parts.title, &made[i].text.parts.detail}
                    : std::vector<const window::TextBlock*>{&made[i].text.block};
    std::size_t line = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      EXPECT_EQ(ahead_blocks[b]->lines, blocks[b]->lines) << all[i]->name();
      EXPECT_EQ(ahead_blocks[b]->widths, blocks[b]->widths) << all[i]->name();
      EXPECT_EQ(ahead_blocks[b]->pixelSize, blocks[b]->pixelSize) << all[i]->name();
      if (i == 1) continue;
      for (std::size_t k = 0; k < blocks[b]->lines.size(); ++k) {
        const std::string& text = blocks[b]->lines[k];
        const window::Direction reads = blocks[b]->DirectionOf(k);
        ASSERT_LT(line, made[i].lines.size()) << all[i]->name();
        auto& [key, surface] = made[i].lines[line++];
        EXPECT_EQ(key, window::LineKey(text, blocks[b]->pixelSize, blocks[b]->weight, reads));
        const auto drawn = PixelsOf(surface);
        EXPECT_FALSE(drawn.empty()) << text;
        EXPECT_TRUE(drawn == PixelsOf(fonts.Render(blocks[b]->pixelSize, blocks[b]->weight, text, reads))) << text;
      }
    }
    if (i != 1) {
      EXPECT_EQ(line, made[i].lines.size()) << all[i]->name();
    }
  }
  EXPECT_GT(made[3].text.block.lines.size(), 2u) << "the narrow text wraps";
}

TEST_F(TextAheadTest, DrawsNoLineTheFrameHasAndLetsGoOfWhatIsNotTaken) {
  const Element& title = Add(Kind::Label, "title", {16, 64, 328, 36}, "Main", "title");
  const Element& other = Add(Kind::Label, "other", {16, 120, 328, 36}, "Jobs", "title");
  TextAhead ahead(fonts);
  // The frame has every line already: the texts are laid out, nothing drawn.
  ahead.Start(Jobs({&title, &other}), view, [](const std::string&) { return true; });
  TextAhead::Made made;
  ASSERT_TRUE(ahead.Take("title", made));
  EXPECT_EQ(made.text.block.lines, std::vector<std::string>{"Main"});
  EXPECT_TRUE(made.lines.empty());
  EXPECT_FALSE(ahead.Take("not queued", made));
  // "other" is never taken: Finish lets it go (the sanitizer build finds a leak).
  ahead.Finish();
  EXPECT_FALSE(ahead.busy());
  EXPECT_FALSE(ahead.Take("other", made)) << "given up at Finish";

  // Given up before the thread comes to it: the caller lays it out itself.
  ahead.Start(Jobs({&title, &other}), view, [](const std::string&) { return false; });
  EXPECT_TRUE(ahead.busy());
  ahead.Finish();
  EXPECT_FALSE(ahead.Take("other", made));
  // And the thread takes a frame's texts again after.
  ahead.Start(Jobs({&other}), view, [](const std::string&) { return false; });
  ASSERT_TRUE(ahead.Take("other", made));
  ASSERT_EQ(made.lines.size(), 1u);
  EXPECT_EQ(made.lines[0].first, window::LineKey("Jobs", made.text.block.pixelSize, made.text.block.weight,
                                                  window::Direction::LeftToRight));
  SDL_FreeSurface(made.lines[0].second);
}

// While the text thread makes a frame's texts the fonts are its alone: the
// frame's thread using them before Finish takes them back stops the game at
// that very use, naming them, however the threads' timing falls. Taken
// back, they are the frame's again.
TEST_F(TextAheadTest, FontsUsedBeforeTheyAreTakenBackStopTheGame) {
  if (!platform::kCheckOwners) GTEST_SKIP() << "built without the owner checks";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Element& title = Add(Kind::Label, "title", {16, 64, 328, 36}, "Main", "title");
  EXPECT_DEATH(
      {
        TextAhead ahead(fonts);
        ahead.Start(Jobs({&title}), view, [](const std::string&) { return false; });
        fonts.Measure(16, window::Weight::Regular, "Main");
      },
      "the window's fonts used by a thread that does not hold them");

  TextAhead ahead(fonts);
  ahead.Start(Jobs({&title}), view, [](const std::string&) { return false; });
  TextAhead::Made made;
  EXPECT_TRUE(ahead.Take("title", made));
  for (auto& [key, surface] : made.lines) SDL_FreeSurface(surface);
  ahead.Finish();
  EXPECT_GT(fonts.Measure(16, window::Weight::Regular, "Main"), 0);
}

// The thread may look for work without being woken: at its start, before
// it first sleeps, or woken by itself. Here it first looks the moment Start
// has given it the frame's texts (as it did in a start under a busy
// machine), and the fonts are already its.
TEST_F(TextAheadTest, TheThreadHoldsTheFontsFromTheMomentItCanSeeTheTexts) {
  const Element& title = Add(Kind::Label, "title", {16, 64, 328, 36}, "Main", "title");
  std::promise<void> given, made;
  bool madeSaid = false;
  TextAhead::Order order;
  order.threadStarts = [looks = given.get_future().share()] { looks.wait(); };
  order.workGiven = [&given, done = made.get_future().share()] {
    given.set_value();
    done.wait();
  };
  TextAhead ahead(fonts, order);
  // Asked on the thread, once the text is laid out with the fonts.
  ahead.Start(Jobs({&title}), view, [&](const std::string&) {
    if (!madeSaid) made.set_value();
    madeSaid = true;
    return false;
  });
  TextAhead::Made text;
  ASSERT_TRUE(ahead.Take("title", text));
  EXPECT_EQ(text.text.block.lines, std::vector<std::string>{"Main"});
  ASSERT_EQ(text.lines.size(), 1u);
  SDL_FreeSurface(text.lines[0].second);
  ahead.Finish();
  EXPECT_GT(fonts.Measure(16, window::Weight::Regular, "Main"), 0) << "the frame's again once taken back";
}

}  // namespace
