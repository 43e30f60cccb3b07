// Every text a player can read, on every screen, sub-panel and overlay (the
// game's and the window's own), is drawn at WCAG AA contrast against what
// lies under it: 4.5:1, or 3:1 for large text. Measured on the drawn
// pixels: each text is drawn, then drawn away, and its glyphs' colour is
// compared with the background under every glyph pixel. No two texts share
// a glyph pixel: none is drawn over another.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "app/window/Offscreen.h"
#include "app/window/TextCheck.h"
#include "tests/sdl/screen_walk.h"
#include "tools/source_tree.h"

namespace {

using platform::ui::Element;
using window::PixelRect;

struct Frame {
  int w = 0, h = 0;
  std::vector<Uint32> pixels;  // 0xRRGGBB
  Uint32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; }
};

Frame Snap(const SDL_Surface& s) {
  Frame f{s.w, s.h, {}};
  f.pixels.reserve(static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h));
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
    for (int x = 0; x < s.w; ++x) f.pixels.push_back(row[x] & 0xffffff);
  }
  return f;
}

// WCAG's relative luminance and contrast ratio.
double Luminance(Uint32 rgb) {
  auto channel = [](Uint32 v) {
    const double c = static_cast<double>(v & 0xff) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}
double Contrast(Uint32 a, Uint32 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One run of text drawn in one size and colour: the rectangles of its lines.
struct Part {
  std::string what;
  std::vector<PixelRect> lines;
  float size = 0;  // logical units
  bool bold = false;
};

// Where the renderer puts each line of a block (its placement, restated).
void AddLines(Part& part, const window::TextBlock& block, const PixelRect& box, float top, window::Align align) {
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    if (block.lines[i].empty()) continue;
    const float w = static_cast<float>(block.widths[i]);
    float x = box.x;
    if (align == window::Align::Center) x = box.x + (box.w - w) / 2;
    if (align == window::Align::Right) x = box.x + box.w - w;
    const float y = top + static_cast<float>(block.lineHeight) * static_cast<float>(i);
    part.lines.push_back({std::round(x) - 1, std::round(y) - 1, w + 2, static_cast<float>(block.lineHeight) + 2});
  }
}

std::vector<Part> PartsOf(const Element& e, window::Fonts& fonts, const window::View& view) {
  const window::ElementText t = window::LayOutElementText(fonts, e, view);
  float top = t.box.y;
  if (t.look.valign == window::VAlign::Middle) top = t.box.y + (t.box.h - static_cast<float>(t.height())) / 2;
  if (t.look.valign == window::VAlign::Bottom) top = t.box.y + t.box.h - static_cast<float>(t.height());
  auto part = [&](const std::string& what, const window::TextBlock& block, float y) {
    Part p{what, {}, static_cast<float>(block.pixelSize) / view.scale(), block.weight == window::Weight::Bold};
    AddLines(p, block, t.box, y, t.look.align);
    return p;
  };
  if (!t.titled) return {part("text", t.block, top)};
  std::vector<Part> parts{part("title", t.parts.title, top)};
  if (!t.parts.detail.lines.empty()) {
    parts.push_back(part("detail", t.parts.detail, top + static_cast<float>(t.parts.title.height + t.parts.gap)));
  }
  return parts;
}

// The pixels a part's glyphs cover: those inside its lines that change when its text goes.
std::vector<std::size_t> GlyphPixels(const Part& part, const Frame& with, const Frame& without) {
  std::vector<std::size_t> out;
  for (const PixelRect& r : part.lines) {
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    const int x1 = std::min(with.w, static_cast<int>(std::ceil(r.x + r.w)));
    const int y1 = std::min(with.h, static_cast<int>(std::ceil(r.y + r.h)));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (with.At(x, y) != without.At(x, y)) out.push_back(static_cast<std::size_t>(y) * static_cast<std::size_t>(with.w) + x);
      }
    }
  }
  return out;
}

// The contrast a part is drawn at: its glyphs' colour (the pixel that
// changed most when the text went) against the background under each of its
// pixels, at the worst. Zero when nothing of it was drawn at all.
double DrawnContrast(const Part& part, const Frame& with, const Frame& without) {
  struct Pixel {
    Uint32 drawn, under;
  };
  std::vector<Pixel> glyph;
  for (const std::size_t i : GlyphPixels(part, with, without)) {
    const auto w = static_cast<std::size_t>(with.w);
    const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
    glyph.push_back({with.At(x, y), without.At(x, y)});
  }
  if (glyph.empty()) return 0;
  const auto core = std::max_element(glyph.begin(), glyph.end(), [](const Pixel& a, const Pixel& b) {
    return std::abs(Luminance(a.drawn) - Luminance(a.under)) < std::abs(Luminance(b.drawn) - Luminance(b.under));
  });
  double worst = 1e9;
  for (const Pixel& p : glyph) worst = std::min(worst, Contrast(core->drawn, p.under));
  return worst;
}

bool IsAncestor(const Element& a, const Element& e) {
  for (const Element* p = e.parent(); p; p = p->parent()) {
    if (p == &a) return true;
  }
  return false;
}

// The texts that paint their own background, sized to the text itself (the
// feedback line's pill): drawn away, the background under them goes too.
bool OwnBackground(const Element& e) { return window::RoleOf(e) == window::Role::Feedback; }

// Such a text against its own background: the pixels just beside each line,
// inside the background, and the glyph pixel that differs most from them.
double ContrastOnOwnBackground(const Part& part, const Frame& with) {
  std::vector<Uint32> beside;
  for (const PixelRect& r : part.lines) {
    const int y = static_cast<int>(r.y + r.h / 2);
    for (int x : {static_cast<int>(r.x) - 3, static_cast<int>(r.x + r.w) + 3}) {
      if (x >= 0 && x < with.w && y >= 0 && y < with.h) beside.push_back(with.At(x, y));
    }
  }
  if (beside.empty()) return 0;
  Uint32 core = beside.front();
  for (const PixelRect& r : part.lines) {
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(with.h, static_cast<int>(r.y + r.h)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(with.w, static_cast<int>(r.x + r.w)); ++x) {
        if (Contrast(with.At(x, y), beside.front()) > Contrast(core, beside.front())) core = with.At(x, y);
      }
    }
  }
  double worst = 1e9;
  for (Uint32 b : beside) worst = std::min(worst, Contrast(core, b));
  return worst;
}

// Text behind a modal overlay (the tutorial, the death panel, an advert, a
// dialog) belongs to no control the player can use now, and WCAG asks
// nothing of it. Text under the message box or the feedback line is hidden
// by them for their moment, and is measured once they have gone; so is the
// feedback line while it fades away.
bool Hidden(const Element& e, const platform::ui::Tree& own, const window::Chrome* over) {
  if (window::ParseStyle(e.style()).arg == "fading") return true;
  const auto r = e.rect();
  const auto all = own.All();
  // Only what is drawn after the text can lie over it.
  for (auto it = std::find(all.begin(), all.end(), &e); it != all.end(); ++it) {
    const Element* o = *it;
    const window::Role role = window::RoleOf(*o);
    if (o == &e || IsAncestor(*o, e) || !o->visible() || (role != window::Role::Info && role != window::Role::Feedback)) {
      continue;
    }
    const auto b = o->rect();
    if (r.x < b.x + b.w && b.x < r.x + r.w && r.y < b.y + b.h && b.y < r.y + r.h) return true;
  }
  const float x = r.x + r.w / 2, y = r.y + r.h / 2;
  auto modal = [&](const Element* hit) {
    if (!hit || hit == &e || IsAncestor(*hit, e) || IsAncestor(e, *hit)) return false;
    for (const Element* p = hit; p; p = p->parent()) {
      if (p->blocksInput()) return !IsAncestor(*p, e);
    }
    return false;
  };
  if (over && &own != &over->ui() && modal(over->ui().HitTest(x, y))) return true;
  return modal(own.HitTest(x, y));
}

class Contrast : protected sdltest::InLanguage, public ::testing::Test {
 protected:
  explicit Contrast(const std::string& language = "en") : InLanguage(language) {}

  // Every screen and overlay of the screens' script, and the window's own overlays.
  void CheckEveryScreen();

  // Every readable text of the frame the game and the chrome make now, each
  // with the contrast it is drawn at.
  void Check(const std::string& screen, const std::string& currentPanel, const window::Chrome* chrome) {
    window::FrameState state;
    state.currentPanel = currentPanel;
    state.logOverlay = false;
    auto draw = [&] { return Snap(offscreen.Draw(walk.ui(), state, chrome)); };
    const window::View view = chrome ? chrome->ViewFor(window::kDefaultWindowWidth, window::kDefaultWindowHeight)
                                     : window::View(window::kDefaultWindowWidth, window::kDefaultWindowHeight);
    const Frame with = draw();
    // Which text each glyph pixel belongs to, to find two texts drawn over each other.
    std::map<std::size_t, const Element*> owner;
    std::set<std::pair<const Element*, const Element*>> over;
    std::vector<const platform::ui::Tree*> trees{&walk.ui()};
    if (chrome) trees.push_back(&chrome->ui());
    for (const platform::ui::Tree* tree : trees) {
      for (Element* e : tree->All()) {
        if (e->text().empty() || !e->visible() || window::RoleOf(*e) == window::Role::Log) continue;
        if (Hidden(*e, *tree, chrome)) continue;
        const std::string text = e->text();
        Frame without;
        if (!OwnBackground(*e)) {
          e->SetText("");
          without = draw();
          e->SetText(text);
        }
        for (const Part& part : PartsOf(*e, offscreen.fonts(), view)) {
          const bool large = part.size >= 24 || (part.bold && part.size >= 18.66f);
          const double needed = large ? 3.0 : 4.5;
          const double drawn =
              OwnBackground(*e) ? ContrastOnOwnBackground(part, with) : DrawnContrast(part, with, without);
          measured.insert(e->name());
          if (!OwnBackground(*e)) {
            for (const std::size_t pixel : GlyphPixels(part, with, without)) {
              const auto [it, fresh] = owner.emplace(pixel, e);
              if (!fresh && it->second != e) over.insert({it->second, e});
            }
          }
          if (drawn + 1e-9 < needed) {
            std::ostringstream out;
            out.precision(3);
            out << screen << ": " << e->name() << " (" << part.what << ", " << part.size << (part.bold ? " bold" : "")
                << ") \"" << text.substr(0, text.find('\n')) << "\" is drawn at " << drawn << ":1; it needs " << needed
                << ":1";
            ADD_FAILURE() << out.str();
          }
        }
      }
    }
    for (const auto& [a, b] : over) {
      ADD_FAILURE() << screen << ": " << a->name() << " \"" << a->text().substr(0, a->text().find('\n'))
                    << "\" is drawn over " << b->name() << " \"" << b->text().substr(0, b->text().find('\n')) << "\"";
    }
  }

  sdltest::ScreenWalk walk;
  window::Offscreen offscreen{window::kDefaultWindowWidth, window::kDefaultWindowHeight, source_tree::AssetsDir()};
  std::set<std::string> measured;
};

void Contrast::CheckEveryScreen() {
  walk.Run([&](const std::string& screen) { Check(screen, walk.currentPanel(), nullptr); });
  // The window's own overlays, over the main screen of a new life.
  const platform::Share share{"lifesim", "https://play.google.com/store/apps/details?id=org.lifesim.game",
                              "Share Via", "text/plain"};
  ASSERT_EQ(walk.driver().Handle("press GameManager.RestartLife"), "\"ok\"");
  for (const char* line : {"wait 3", "type nameText Maya", "call GameManager.OnClickChooseAvatar 1",
                           "press GameManager.OnClickProceed"}) {
    ASSERT_EQ(walk.driver().Handle(line), "\"ok\"") << line;
  }
  while (walk.driver().Handle("visible tutorialPanel") == "true") {
    ASSERT_EQ(walk.driver().Handle("press Tutorial.OnClick"), "\"ok\"");
  }
  for (const auto& [name, state] : sdltest::ChromeStates(share)) {
    window::Chrome chrome = sdltest::IdleChrome();
    chrome.Update(state);
    Check(name, walk.currentPanel(), &chrome);
  }
  // The texts of every kind of overlay were measured, not passed over as hidden.
  for (const char* name : {"chrome.shareTitle", "chrome.shareText", "chrome.noticeWhy", "chrome.advertKind",
                           "chrome.advertCountdown", "chrome.bannerText", "infoPanelText", "dieReasonText",
                           "tutorialPage0", "iapPanel.title", "tabMain", "topPanelInfo.cashCaption", "feedbackText"}) {
    EXPECT_TRUE(measured.count(name)) << name << " was not measured";
  }
}

TEST_F(Contrast, EveryTextOfEveryScreenAndOverlayIsReadable) { CheckEveryScreen(); }

// The same in each language the game ships: its texts are drawn as readably.
class ContrastIn : public Contrast, public ::testing::WithParamInterface<const char*> {
 protected:
  ContrastIn() : Contrast(GetParam()) {}
};

TEST_P(ContrastIn, EveryTextOfEveryScreenAndOverlayIsReadable) { CheckEveryScreen(); }

INSTANTIATE_TEST_SUITE_P(Languages, ContrastIn, ::testing::Values("de", "es", "pseudo"));

// A caption is made smaller to fit its box, down to its smallest size; at
// every size it can take it reads at 4.5:1 where the screen's background is
// darkest, at its foot (thinner strokes blend more with what lies under them).
TEST(CaptionContrast, ACaptionReadsAtEverySizeItCanBeDrawnAt) {
  window::Offscreen offscreen{window::kDefaultWindowWidth, window::kDefaultWindowHeight, source_tree::AssetsDir()};
  const window::View view(window::kDefaultWindowWidth, window::kDefaultWindowHeight);
  window::Fonts& fonts = offscreen.fonts();
  platform::ui::Tree ui;
  Element& screen = ui.Add(ui.root(), "mainPanel", platform::ui::Kind::Panel, {0, 0, 360, 640});
  screen.SetStyle("screen");
  Element& caption = ui.Add(screen, "caption", platform::ui::Kind::Label, {16, 600, 328, 24});
  caption.SetStyle("caption");
  const std::string text = "Gesundheit";
  const window::TextLook look = window::TextLookOf(caption);
  std::set<int> sizes;
  for (float width = 328; width > 20; width -= 1) {
    caption.SetRect({16, 600, width, 24});
    caption.SetText(text);
    const window::ElementText t = window::LayOutElementText(fonts, caption, view);
    if (!t.fits || t.block.lines.size() != 1 || !sizes.insert(t.block.pixelSize).second) continue;
    const Frame with = Snap(offscreen.Draw(ui));
    caption.SetText("");
    const Frame without = Snap(offscreen.Draw(ui));
    caption.SetText(text);
    const Part part = PartsOf(caption, fonts, view).front();
    EXPECT_GE(DrawnContrast(part, with, without), 4.5) << "at " << part.size << " (" << t.block.pixelSize << " px)";
  }
  // Every size from the largest down to the smallest was drawn.
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(*sizes.rbegin(), static_cast<int>(std::lround(view.Px(look.fit.size))));
  EXPECT_EQ(*sizes.begin(), static_cast<int>(std::lround(view.Px(look.fit.minSize))));
}

// The measure itself: a text on its own background, at known colours.
TEST(ContrastMeasure, FindsTextDrawnInTheBackgroundsColourAndMeasuresTheRest) {
  EXPECT_NEAR(Contrast(0xffffff, 0x000000), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(0x777777, 0xffffff), 4.48, 0.01);
  Frame under{4, 1, {0xffffff, 0xffffff, 0xffffff, 0xffffff}};
  Frame grey{4, 1, {0xffffff, 0x9096ad, 0xc8cad6, 0xffffff}};  // a glyph and its soft edge
  Part part{"text", {{0, 0, 4, 1}}, 14, false};
  EXPECT_NEAR(DrawnContrast(part, grey, under), Contrast(0x9096ad, 0xffffff), 1e-9);
  EXPECT_EQ(DrawnContrast(part, under, under), 0);  // white on white: nothing drawn
}

}  // namespace
