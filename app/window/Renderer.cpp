#include "app/window/Renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/build.h"
#include "platform/words.h"

namespace window {

using platform::ui::Element;
using platform::ui::Kind;

namespace {

PixelRect Inset(const PixelRect& r, float dx, float dy) {
  return {r.x + dx, r.y + dy, std::max(0.0f, r.w - 2 * dx), std::max(0.0f, r.h - 2 * dy)};
}
PixelRect Moved(const PixelRect& r, float dy) { return {r.x, r.y + dy, r.w, r.h}; }
Rgba Alpha(Rgba c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }
// The card painted over a shadow: an opaque one hides the shadow's middle.
std::optional<Painter::Cover> CoverOf(const PixelRect& r, float radius, Rgba fill) {
  if (fill.a != 255) return std::nullopt;
  return Painter::Cover{r, radius};
}

// The parts of `from` outside `hole`, added to `out`: up to four rectangles.
void Subtract(const SDL_Rect& from, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
  SDL_Rect in;
  if (!SDL_IntersectRect(&from, &hole, &in)) {
    out.push_back(from);
    return;
  }
  const int bottom = from.y + from.h, right = from.x + from.w;
  if (in.y > from.y) out.push_back({from.x, from.y, from.w, in.y - from.y});
  if (in.y + in.h < bottom) out.push_back({from.x, in.y + in.h, from.w, bottom - in.y - in.h});
  if (in.x > from.x) out.push_back({from.x, in.y, in.x - from.x, in.h});
  if (in.x + in.w < right) out.push_back({in.x + in.w, in.y, right - in.x - in.w, in.h});
}

// Text smaller than this many pixels cannot be read; a tiny window skips it.
constexpr float kSmallestDrawnText = 3;
// Kept textures and layouts; beyond this the ones unused longest go.
constexpr std::size_t kCacheLimit = 1500;

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, Fonts& fonts, PictureCache& pictures, KeepShapes keep)
    : painter_(renderer, keep), heldFonts_(fonts), pictures_(pictures) {
  if constexpr (platform::kThreads) ahead_ = std::make_unique<TextAhead>(fonts);
}

Renderer::~Renderer() {
  FreeFonts();
  for (auto& [key, line] : lines_) {
    if (line.texture) SDL_DestroyTexture(line.texture);
  }
}

void Renderer::Draw(const platform::ui::Tree& ui, const View& view, const FrameState& state, Layer layer) {
  if (helpersServed_ && layer == Layer::Base) FirstFramePresented();
  ++frame_;
  view_ = &view;
  state_ = &state;
  if (view.scale() > 0) {
    // The pictures and the texts new to this frame are made on threads of
    // their own, in the order they are drawn, while the frame is cleared
    // and the shapes before them are painted here.
    std::vector<std::string> pictures;
    PicturesIn(ui.root(), pictures);
    pictures_.Prefetch(pictures);
    if (ahead_) {
      std::vector<TextAhead::Job> texts;
      NewTextsIn(ui.root(), texts);
      ahead_->Start(std::move(texts), view, [this](const std::string& key) { return lines_.count(key) > 0; });
    }
  }
  painter_.BeginFrame(view.pixelWidth(), view.pixelHeight(), view.scale());
  painter_.Clip(std::nullopt);
  if (layer == Layer::Base) painter_.Clear(palette::kLetterbox);
  if (view.scale() > 0) {
    const PixelRect screen = view.screen();
    if (layer == Layer::Base) PaintBackground(ui.root(), screen);
    // Nothing is drawn on the bars beside the screen.
    painter_.Clip(screen);
    DrawElement(ui.root());
    pictures_.Finish();
    FreeFonts();
    if (state.ring && state.ring->visible()) DrawRing(*state.ring);
    painter_.Clip(std::nullopt);
    // The helpers served the first frame, which had every text and picture
    // to make; a later frame has a few at most, made here.
    if (layer == Layer::Base) helpersServed_ = true;
  }
  Evict();
  view_ = nullptr;
  state_ = nullptr;
}

void Renderer::PaintBackground(const Element& root, const PixelRect& screen) {
  // Painting pixels that a panel paints over again costs a renderer that
  // shades every pixel (OpenGL on a processor) as much as the panel does.
  std::vector<SDL_Rect> covers;
  CoversIn(root, covers);
  const int x = static_cast<int>(std::floor(screen.x)), y = static_cast<int>(std::floor(screen.y));
  std::vector<SDL_Rect> showing{{x, y, static_cast<int>(std::ceil(screen.x + screen.w)) - x,
                                 static_cast<int>(std::ceil(screen.y + screen.h)) - y}};
  for (const SDL_Rect& cover : covers) {
    std::vector<SDL_Rect> rest;
    for (const SDL_Rect& r : showing) Subtract(r, cover, rest);
    showing = std::move(rest);
  }
  for (const SDL_Rect& r : showing) {
    painter_.Clip(PixelRect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                            static_cast<float>(r.h)});
    painter_.RoundRect(screen, 0, palette::kBackgroundTop, palette::kBackgroundBottom);
  }
  painter_.Clip(std::nullopt);
}

void Renderer::CoversIn(const Element& e, std::vector<SDL_Rect>& covers) const {
  if (!Drawn(e)) return;
  // The panels that DrawPanel fills with an opaque plain rectangle over their whole area.
  static_assert(palette::kBackgroundTop.a == 255 && palette::kBackgroundBottom.a == 255 &&
                palette::kHeaderTop.a == 255 && palette::kHeaderBottom.a == 255 && palette::kCard.a == 255);
  if (e.kind() == Kind::Panel) {
    const Role role = RoleOf(e);
    if (role == Role::Screen || role == Role::Subpanel || role == Role::Topbar || role == Role::Bottombar) {
      covers.push_back(Painter::Covered(view_->ToPixels(e.rect())));
    }
  }
  for (const auto& child : e.children()) CoversIn(*child, covers);
}

void Renderer::DrawElement(const Element& e) {
  if (!Drawn(e)) return;
  const PixelRect p = view_->ToPixels(e.rect());
  switch (e.kind()) {
    case Kind::Panel: DrawPanel(e, p); break;
    case Kind::Label: {
      const TextLook look = TextLookOf(e);
      if (RoleOf(e) == Role::Feedback) DrawFeedback(e, p);
      DrawText(e, look.color);
      break;
    }
    case Kind::Image: DrawImage(e, p); break;
    // The message box is a button, so that it takes the taps on it, drawn as the box it is.
    case Kind::Button: ParseStyle(e.style()).role == Role::Info ? DrawPanel(e, p) : DrawButton(e, p); break;
    case Kind::Input: DrawInput(e, p); break;
  }
  for (const auto& child : e.children()) DrawElement(*child);
}

bool Renderer::Drawn(const Element& e) const {
  return e.shown() && (state_->logOverlay || e.kind() != Kind::Panel || RoleOf(e) != Role::Log);
}

void Renderer::PicturesIn(const Element& e, std::vector<std::string>& names) const {
  if (!Drawn(e)) return;
  const Role role = RoleOf(e);
  const bool drawsPicture = (e.kind() == Kind::Image && role != Role::Bar) ||
                            (e.kind() == Kind::Button && role != Role::Info && role != Role::Tutorial && role != Role::Log);
  if (drawsPicture && e.picture()) names.push_back(*e.picture());
  for (const auto& child : e.children()) PicturesIn(*child, names);
}

void Renderer::NewTextsIn(const Element& e, std::vector<TextAhead::Job>& jobs) const {
  if (!Drawn(e)) return;
  const Role role = RoleOf(e);
  // The log overlay's text grows as it is drawn (GrowingLayout).
  const bool drawsText = e.kind() == Kind::Label ? role != Role::Log
                         : e.kind() == Kind::Button ? role != Role::Info && role != Role::Portrait
                                                    : e.kind() == Kind::Input;
  if (drawsText && !e.text().empty() && view_->Px(TextLookOf(e).fit.minSize) >= kSmallestDrawnText) {
    std::string key = LayoutKey(e);
    const bool queued = std::any_of(jobs.begin(), jobs.end(), [&](const TextAhead::Job& j) { return j.key == key; });
    if (!queued && layouts_.count(key) == 0) jobs.push_back({&e, std::move(key)});
  }
  for (const auto& child : e.children()) NewTextsIn(*child, jobs);
}

void Renderer::FirstFramePresented() {
  FreeFonts();
  ahead_.reset();
  pictures_.StopDecodingAhead();
  helpersServed_ = false;
}

Fonts& Renderer::fonts() {
  FreeFonts();
  return heldFonts_;
}

void Renderer::FreeFonts() {
  if (!ahead_ || !ahead_->busy()) return;
  ahead_->Finish();
  for (auto& [key, line] : fresh_) {
    auto [at, added] = lines_.try_emplace(key, line);
    if (!added && line.texture) SDL_DestroyTexture(line.texture);
  }
  fresh_.clear();
}

void Renderer::DrawPanel(const Element& e, const PixelRect& p) {
  const float s = view_->scale();
  const StyleTag tag = ParseStyle(e.style());
  if (tag.role == Role::Screen || tag.role == Role::Subpanel) {
    painter_.RoundRect(p, 0, palette::kBackgroundTop, palette::kBackgroundBottom);
    // A sub-panel's title sits on a coloured band across its top.
    if (tag.role == Role::Subpanel) {
      for (const auto& child : e.children()) {
        if (!child->shown() || RoleOf(*child) != Role::Title) continue;
        const PixelRect t = view_->ToPixels(child->rect());
        const PixelRect band{p.x, p.y, p.w, t.y + t.h + 6 * s - p.y};
        painter_.RoundRect({band.x, band.y + band.h, band.w, 6 * s}, 0, Hex(0x2a1f7a, 60), Hex(0x2a1f7a, 0));
        painter_.RoundRect(band, 0, palette::kHeaderTop, palette::kHeaderBottom);
        break;
      }
    }
  } else if (tag.role == Role::Topbar) {
    painter_.RoundRect({p.x, p.y + p.h, p.w, 6 * s}, 0, Hex(0x2a1f7a, 70), Hex(0x2a1f7a, 0));
    painter_.RoundRect(p, 0, palette::kHeaderTop, palette::kHeaderBottom);
  } else if (tag.role == Role::Bottombar) {
    painter_.RoundRect({p.x, p.y - 6 * s, p.w, 6 * s}, 0, Hex(0x1f2437, 0), Hex(0x1f2437, 28));
    painter_.RoundRect(p, 0, palette::kCard);
  } else if (tag.role == Role::Promo) {
    // A little larger than the panel, so that its first line does not touch the edge.
    DrawCard({p.x + 8 * s, p.y - 4 * s, std::max(0.0f, p.w - 16 * s), p.h + 8 * s}, 14 * s, false);
  } else if (tag.role == Role::Info) {
    // The box is drawn over the whole of its area, which is where it takes
    // taps: a player never sees a button that the box would catch.
    painter_.Shadow(Moved(p, 4 * s), 18 * s, 18 * s, Hex(0x000000, 90), CoverOf(p, 18 * s, palette::kToast));
    painter_.RoundRect(p, 18 * s, palette::kToast);
  } else if (tag.role == Role::Dialog) {
    painter_.Shadow(Moved(p, 6 * s), 22 * s, 24 * s, Hex(0x000000, 110), CoverOf(p, 22 * s, palette::kCard));
    painter_.RoundRect(p, 22 * s, palette::kCard);
  } else if (tag.role == Role::Banner) {
    painter_.RoundRect(p, 0, Hex(0x0f766e), Hex(0x115e59));
  } else if (tag.role == Role::Card) {
    DrawCard(p, 12 * s, false);
  } else if (tag.role == Role::Overlay) {
    painter_.RoundRect(p, 0, palette::kDim);
  } else if (tag.role == Role::Advert) {
    painter_.RoundRect(p, 0, palette::kAdvertDim);
  }
}

void Renderer::DrawImage(const Element& e, const PixelRect& p) {
  const float s = view_->scale();
  const StyleTag tag = ParseStyle(e.style());
  if (tag.role == Role::Bar) {
    Rgba track = Hex(0xe2e5f3), top = Hex(0x818cf8), bottom = palette::kAccent;
    if (tag.variant == "hunger") track = Hex(0xfdecc8), top = Hex(0xfcd34d), bottom = Hex(0xf59e0b);
    if (tag.variant == "health") track = Hex(0xfde1e1), top = Hex(0xfb7185), bottom = Hex(0xe11d48);
    const float radius = p.h / 2;
    painter_.RoundRect(p, radius, track);
    // The code may set any fill; the bar shows it limited to 0..1, and a
    // fill that is not a number as empty.
    const float fill = std::isfinite(e.fill()) ? std::clamp(e.fill(), 0.0f, 1.0f) : 0.0f;
    if (fill > 0) {
      painter_.Clip(PixelRect{p.x, p.y, p.w * fill, p.h});
      painter_.RoundRect(p, radius, top, bottom);
      painter_.RoundRect(Inset({p.x, p.y, p.w, p.h / 2}, radius / 2, p.h / 8), p.h / 8, Hex(0xffffff, 70));
      painter_.Clip(view_->screen());
    }
    return;
  }
  if (tag.role == Role::Avatar) {
    const float radius = std::min(p.w, p.h) * 0.22f;
    painter_.Shadow(Moved(p, 3 * s), radius, 12 * s, Hex(0x1f2437, 50), CoverOf(p, radius, palette::kCard));
    painter_.RoundRect(p, radius, palette::kCard);
    const PixelRect inner = Inset(p, 4 * s, 4 * s);
    SDL_Texture* picture = e.picture() ? pictures_.Get(*e.picture(), inner) : nullptr;
    if (picture) {
      painter_.Texture(picture, inner);
    } else {
      // No portrait yet: a quiet silhouette keeps the frame from looking broken.
      painter_.RoundRect(inner, inner.w * 0.2f, Hex(0xe3e6f3));
      painter_.Clip(inner);
      const float cx = inner.x + inner.w / 2, cy = inner.y + inner.h * 0.4f, r = inner.w * 0.17f;
      painter_.RoundRect({cx - r, cy - r, 2 * r, 2 * r}, r, Hex(0xc5cae0));
      painter_.RoundRect({inner.x + inner.w * 0.2f, inner.y + inner.h * 0.66f, inner.w * 0.6f, inner.h * 0.4f},
                         inner.w * 0.2f, Hex(0xc5cae0));
      painter_.Clip(view_->screen());
    }
    return;
  }
  if (e.picture()) DrawPicture(*e.picture(), p);
}

// The feedback line sits on a dark pill that hugs its text and pales as it fades.
void Renderer::DrawFeedback(const Element& e, const PixelRect& p) {
  const float s = view_->scale();
  const bool fading = ParseStyle(e.style()).arg == "fading";
  const float width = std::min(p.w, static_cast<float>(Layout(e).block.width) + 28 * s);
  const PixelRect pill{p.x + (p.w - width) / 2, p.y, width, p.h};
  painter_.RoundRect(pill, std::min(p.h / 2, 11 * s), Alpha(palette::kToast, fading ? 150 : 235));
}

void Renderer::DrawCard(const PixelRect& p, float radius, bool pressed) {
  const float s = view_->scale();
  const Rgba fill = pressed ? palette::kCardPressed : palette::kCard;
  painter_.Shadow(Moved(p, 2 * s), radius, 8 * s, Hex(0x1f2437, 34), CoverOf(p, radius, fill));
  painter_.RoundRect(p, radius, fill);
}

void Renderer::DrawRing(const Element& e) {
  const float s = view_->scale();
  // A tutorial page is the whole screen: its ring goes round the card the player reads.
  const bool page = RoleOf(e) == Role::Tutorial;
  const PixelRect p = view_->ToPixels(page ? TutorialCardOf(e) : e.rect());
  // Indigo inside white, so that the ring stands out on light cards and dark overlays alike.
  const PixelRect outer = Inset(p, -4 * s, -4 * s);
  const PixelRect inner = Inset(p, -2.5f * s, -2.5f * s);
  auto ring = [this](const PixelRect& q, float width, Rgba color) {
    painter_.Line(q.x, q.y, q.x + q.w, q.y, width, color);
    painter_.Line(q.x + q.w, q.y, q.x + q.w, q.y + q.h, width, color);
    painter_.Line(q.x + q.w, q.y + q.h, q.x, q.y + q.h, width, color);
    painter_.Line(q.x, q.y + q.h, q.x, q.y, width, color);
  };
  ring(outer, 3.5f * s, palette::kWhite);
  ring(inner, 2.5f * s, palette::kAccentDark);
}

void Renderer::DrawButton(const Element& e, const PixelRect& p) {
  const float s = view_->scale();
  const StyleTag tag = ParseStyle(e.style());
  const bool pressed = state_->pressed == &e;
  Rgba textColor = TextLookOf(e).color;

  if (tag.role == Role::Tab) {
    const bool current = !tag.arg.empty() && tag.arg == state_->currentPanel;
    if (current || pressed) {
      painter_.RoundRect(Inset(p, 6 * s, 5 * s), 14 * s, current ? palette::kAccentPale : Hex(0xf2f3f8));
    }
    const Rgba tint = current ? palette::kAccent : palette::kTabIdle;
    if (e.picture()) DrawPicture(*e.picture(), view_->ToPixels(TabIconOf(e)), tint);
    DrawText(e, tint);
    return;
  }
  if (tag.role == Role::Portrait) {
    const float radius = std::min(p.w, p.h) * 0.2f;
    painter_.Shadow(Moved(p, 2 * s), radius, 8 * s, Hex(0x1f2437, 40));
    if (e.picture()) DrawPicture(*e.picture(), p);
    if (pressed) painter_.RoundRect(p, radius, Hex(0x000000, 50));
    return;
  }
  if (tag.role == Role::Tutorial) {
    const PixelRect card = view_->ToPixels(TutorialCardOf(e));
    painter_.Shadow(Moved(card, 6 * s), 22 * s, 24 * s, Hex(0x000000, 110), CoverOf(card, 22 * s, palette::kCard));
    painter_.RoundRect(card, 22 * s, palette::kCard);
    DrawText(e, textColor);
    // Dots under the text tell how far through the pages the player is.
    const Element* parent = e.parent();
    const std::size_t pages = parent ? parent->childCount() : 1;
    if (pages > 1) {
      const float d = 8 * s, gap = 8 * s;
      const float total = static_cast<float>(pages) * d + static_cast<float>(pages - 1) * gap;
      float x = card.x + (card.w - total) / 2;
      for (std::size_t i = 0; i < pages; ++i, x += d + gap) {
        const bool current = parent->child(i) == &e;
        painter_.RoundRect({x, card.y + card.h - 28 * s, d, d}, d / 2, current ? palette::kAccent : Hex(0xd5d9ee));
      }
    }
    return;
  }
  if (tag.role == Role::Log) {
    painter_.RoundRect(p, 6 * s, Hex(0x374151, pressed ? 255 : 220));
    DrawText(e, textColor);
    return;
  }
  if (tag.role == Role::Row && tag.arg == "locked") {
    // A locked job lies flat and grey: it can be pressed (to hear what it
    // needs) but does not invite it.
    painter_.BorderedRoundRect(p, 12 * s, 1.0f * s, palette::kLine, pressed ? palette::kCardPressed : palette::kLockedCard);
  } else if (tag.role == Role::Row) {
    DrawCard(p, 12 * s, pressed);
  } else if (tag.variant == "primary") {
    painter_.Shadow(Moved(p, 3 * s), 16 * s, 12 * s, Alpha(palette::kAccent, 90),
                    CoverOf(p, 16 * s, pressed ? palette::kAccentDark : Hex(0x4f46e5)));
    if (pressed) {
      painter_.RoundRect(p, 16 * s, palette::kAccentDark);
    } else {
      painter_.RoundRect(p, 16 * s, Hex(0x6d63f5), Hex(0x4f46e5));
    }
  } else if (tag.variant == "big") {
    DrawCard(p, 16 * s, pressed);
    painter_.RoundRect({p.x + 8 * s, p.y + p.h * 0.25f, 4 * s, p.h * 0.5f}, 2 * s, palette::kAccent);
    const float cx = p.x + p.w - 24 * s, cy = p.y + p.h / 2, d = 6 * s;
    painter_.Line(cx - d / 2, cy - d, cx + d / 2, cy, 2.5f * s, palette::kAccent);
    painter_.Line(cx + d / 2, cy, cx - d / 2, cy + d, 2.5f * s, palette::kAccent);
  } else if (tag.variant == "small") {
    const float radius = std::min(p.h / 2, 12 * s);
    painter_.BorderedRoundRect(p, radius, 1.2f * s, Hex(0xc7cdf7), pressed ? palette::kCardPressed : palette::kCard);
  } else if (tag.variant == "back") {
    DrawCard(p, p.h / 2, pressed);
    const float cx = p.x + 17 * s, cy = p.y + p.h / 2, d = 5.5f * s;
    painter_.Line(cx + d / 2, cy - d, cx - d / 2, cy, 2.5f * s, palette::kAccent);
    painter_.Line(cx - d / 2, cy, cx + d / 2, cy + d, 2.5f * s, palette::kAccent);
  } else {
    painter_.Shadow(Moved(p, 2 * s), 12 * s, 8 * s, Hex(0x1f2437, 34), CoverOf(p, 12 * s, palette::kLine));
    painter_.BorderedRoundRect(p, 12 * s, 1.0f * s, palette::kLine, pressed ? palette::kCardPressed : palette::kCard);
  }
  if (e.picture()) DrawPicture(*e.picture(), Inset(p, 6 * s, 6 * s));
  if (!e.text().empty()) DrawText(e, textColor);
}

void Renderer::DrawInput(const Element& e, const PixelRect& p) {
  const float s = view_->scale();
  const bool focused = state_->focused == &e;
  painter_.BorderedRoundRect(p, 10 * s, (focused ? 2.0f : 1.2f) * s, focused ? palette::kAccent : Hex(0xc5cae0),
                             palette::kCard);
  const float end = DrawText(e, TextLookOf(e).color);
  if (focused && state_->caret) {
    const PixelRect box = view_->ToPixels(TextBoxOf(e));
    const float w = std::max(1.0f, 1.5f * s);
    // Where the next letter will appear: past the end of text that reads
    // from the left, before it (at its left) in text that reads from the right.
    const TextBlock& block = Layout(e).block;
    const bool before = !e.text().empty() && !block.lines.empty() &&
                        block.DirectionOf(block.lines.size() - 1) == Direction::RightToLeft;
    const float x = before ? std::max(p.x + 2 * s, end - 1 * s - w) : std::max(box.x, end + 1 * s);
    painter_.RoundRect({x, p.y + p.h * 0.22f, w, p.h * 0.56f}, 0, palette::kAccent);
  }
}

void Renderer::DrawPicture(const std::string& name, const PixelRect& box, Rgba tint) {
  int w = 0, h = 0;
  if (!pictures_.Size(name, w, h) || w <= 0 || h <= 0) return;
  // Fitted inside the box, keeping the picture's shape.
  const float k = std::min(box.w / static_cast<float>(w), box.h / static_cast<float>(h));
  const float dw = static_cast<float>(w) * k, dh = static_cast<float>(h) * k;
  const PixelRect to{box.x + (box.w - dw) / 2, box.y + (box.h - dh) / 2, dw, dh};
  painter_.Texture(pictures_.Get(name, to), to, tint);
}

const ElementText& Renderer::GrowingLayout(const Element& e) {
  const PixelRect box = view_->ToPixels(TextBoxOf(e));
  const PixelRect rect = view_->ToPixels(e.rect());
  const std::string& text = e.text();
  auto it = growing_.find(&e);
  bool grown = it != growing_.end() && it->second.name == e.name() &&
               it->second.replacements == e.textReplacements() && it->second.scale == view_->scale() &&
               it->second.box.x == box.x && it->second.box.y == box.y && it->second.box.w == box.w &&
               it->second.box.h == box.h && text.size() >= it->second.text.size();
  if (grown) {
    const std::string& tail = it->second.tail;
    grown = text.compare(it->second.text.size() - tail.size(), tail.size(), tail) == 0;
  }
  if (!grown) {
    // Laid out afresh: a new text, or a new place for it.
    ElementText t;
    t.look = TextLookOf(e);
    t.box = box;
    TextFit fit = t.look.fit;
    fit.size = view_->Px(fit.size);
    fit.minSize = view_->Px(fit.minSize);
    // Lines are drawn from the top: those below the element's own edge are cut off.
    Growing g{GrowingText(fit, box.w, box.h, rect.y + rect.h - box.y), e.name(), e.textReplacements(), box,
              view_->scale(), {}, t};
    if (it != growing_.end()) growing_.erase(it);
    // Overlays of games that have ended are forgotten.
    if (growing_.size() > 8) growing_.clear();
    it = growing_.emplace(&e, std::move(g)).first;
  }
  Growing& g = it->second;
  if (!grown || text.size() > g.text.size()) {
    g.text.Grow(fonts(), text);
    g.tail = text.substr(text.size() - std::min<std::size_t>(text.size(), 32));
    g.laidOut.block = g.text.block();
    g.laidOut.fits = g.laidOut.block.fits;
  }
  return g.laidOut;
}

// A text is laid out by the rules of the language in use (where its lines
// may break, what a cut list ends with): a layout kept from before a change
// of language is not used after it.
std::string Renderer::LayoutKey(const Element& e) const {
  const platform::ui::Rect r = e.rect();
  return e.text() + '\x1f' + e.style() + '\x1f' + std::to_string(static_cast<int>(e.kind())) + '\x1f' +
         std::to_string(r.x) + ',' + std::to_string(r.y) + ',' + std::to_string(r.w) + ',' + std::to_string(r.h) +
         '\x1f' + std::to_string(view_->scale()) + '\x1f' + (e.parent() ? e.parent()->style() : std::string()) +
         '\x1f' + platform::words::Current();
}

const ElementText& Renderer::Layout(const Element& e) {
  if (e.kind() == Kind::Label && RoleOf(e) == Role::Log) return GrowingLayout(e);
  std::string key = LayoutKey(e);
  auto it = layouts_.find(key);
  if (it != layouts_.end()) return it->second;
  TextAhead::Made made;
  if (ahead_ && ahead_->Take(key, made)) {
    for (auto& [lineKey, surface] : made.lines) {
      if (lines_.count(lineKey) > 0 || fresh_.count(lineKey) > 0) {
        if (surface) SDL_FreeSurface(surface);
        continue;
      }
      fresh_.emplace(std::move(lineKey), MakeLine(surface));
    }
    return layouts_.emplace(std::move(key), std::move(made.text)).first->second;
  }
  return layouts_.emplace(std::move(key), LayOutElementText(fonts(), e, *view_)).first->second;
}

float Renderer::DrawText(const Element& e, Rgba color) {
  if (e.text().empty()) return view_->ToPixels(TextBoxOf(e)).x;
  const TextLook look = TextLookOf(e);
  if (view_->Px(look.fit.minSize) < kSmallestDrawnText) return 0;
  const ElementText& t = Layout(e);
  const PixelRect& box = t.box;
  const int height = t.height();
  float top = box.y;
  if (look.valign == VAlign::Middle) top = box.y + (box.h - static_cast<float>(height)) / 2;
  if (look.valign == VAlign::Bottom) top = box.y + box.h - static_cast<float>(height);
  // A text that does not fit even at the smallest size is cut at its element's edges.
  if (!t.fits) painter_.Clip(view_->ToPixels(e.rect()));
  float end = box.x;
  if (t.titled) {
    end = DrawBlock(t.parts.title, box, top, look.align, color);
    if (!t.parts.detail.lines.empty()) {
      const Rgba detail = SurfaceOf(e) == Surface::Dark ? Hex(0xffffff, 200) : look.detailColor;
      end = DrawBlock(t.parts.detail, box, top + static_cast<float>(t.parts.title.height + t.parts.gap), look.align,
                      detail);
    }
  } else {
    // The log overlay's lines sit on a dark strip so they read over any screen.
    if (RoleOf(e) == Role::Log && t.block.width > 0) {
      // A strip far longer than the element is cut at its edge (the text
      // does not fit, so drawing is limited to the element): drawn only a
      // little past that edge, it looks the same and costs only what shows.
      const PixelRect rect = view_->ToPixels(e.rect());
      const float height = std::min(static_cast<float>(t.block.height) + 4, rect.y + rect.h - (top - 2) + 16);
      painter_.RoundRect({box.x - 4, top - 2, static_cast<float>(t.block.width) + 8, height}, 4, Hex(0x000000, 150));
    }
    end = DrawBlock(t.block, box, top, look.align, color);
  }
  if (!t.fits) painter_.Clip(view_->screen());
  return end;
}

float Renderer::DrawBlock(const TextBlock& block, const PixelRect& box, float top, Align align, Rgba color) {
  float y = top, end = box.x;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    const float w = static_cast<float>(block.widths[i]);
    float x = box.x;
    if (align == Align::Center) x = box.x + (box.w - w) / 2;
    if (align == Align::Right) x = box.x + box.w - w;
    if (!block.lines[i].empty()) {
      const Line& line = LineTexture(block.lines[i], block.pixelSize, block.weight, block.DirectionOf(i));
      // Whole pixels keep the glyphs sharp.
      painter_.Texture(line.texture,
                       {std::round(x), std::round(y) + static_cast<float>(line.top), static_cast<float>(line.w),
                        static_cast<float>(line.h)},
                       color);
    }
    y += static_cast<float>(block.lineHeight);
    end = x;
  }
  return end + static_cast<float>(CaretOffset(block));
}

InkedRows InkedRowsOf(const SDL_Surface& line) {
  const SDL_PixelFormat& f = *line.format;
  if (line.w <= 0 || line.h <= 0) return {0, 0};
  if (f.BytesPerPixel != 4 || f.Amask == 0 || SDL_MUSTLOCK(&line)) return {0, line.h};
  auto inked = [&](int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line.pixels) + y * line.pitch);
    return std::any_of(row, row + line.w, [&](Uint32 px) { return (px & f.Amask) != 0; });
  };
  int first = 0, last = line.h - 1;
  while (first <= last && !inked(first)) ++first;
  if (first > last) return {0, 0};
  while (!inked(last)) --last;
  return {first, last - first + 1};
}

InkedLine MakeInkedLine(SDL_Renderer* renderer, SDL_Surface& line) {
  const InkedRows rows = InkedRowsOf(line);
  InkedLine made{nullptr, line.w, rows.count, rows.first};
  if (rows.count == line.h) {
    made.texture = SDL_CreateTextureFromSurface(renderer, &line);
  } else if (rows.count > 0) {
    // The inked rows in place, as a surface of their own.
    SDL_Surface* inked = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<Uint8*>(line.pixels) + static_cast<std::ptrdiff_t>(rows.first) * line.pitch, line.w, rows.count,
        line.format->BitsPerPixel, line.pitch, line.format->format);
    if (inked) {
      made.texture = SDL_CreateTextureFromSurface(renderer, inked);
      SDL_FreeSurface(inked);
    }
  }
  if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  return made;
}

Renderer::Line Renderer::MakeLine(SDL_Surface* surface) {
  Line line;
  if (!surface) return line;
  // Most lines have rows above their capitals and below their letters'
  // feet that hold no ink: only the rows between are kept.
  static_cast<InkedLine&>(line) = MakeInkedLine(painter_.sdl(), *surface);
  SDL_FreeSurface(surface);
  return line;
}

const Renderer::Line& Renderer::LineTexture(const std::string& text, int size, Weight weight, Direction direction) {
  const std::string key = LineKey(text, size, weight, direction);
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    it = fresh_.find(key);
    if (it == fresh_.end()) {
      // Drawn white once; every colour is a tint of it.
      it = lines_.emplace(key, MakeLine(fonts().Render(size, weight, text, direction))).first;
    }
  }
  it->second.lastUsed = frame_;
  return it->second;
}

void Renderer::Evict() {
  if (layouts_.size() > kCacheLimit) layouts_.clear();
  if (lines_.size() <= kCacheLimit) return;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // Kept when used in this frame or the one before (the window draws two layers a frame).
    if (it->second.lastUsed < frame_ - 3) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace window
