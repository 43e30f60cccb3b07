#include "app/window/FontFallback.h"

#include <SDL_ttf.h>

#include <algorithm>

#include <hb.h>

#include "app/window/UnicodeText.h"
#include "platform/sdl/font_file.h"

namespace window {

namespace {

// Characters that belong to the one before them: joiners, variation
// selectors, combining marks and emoji skin tones. They stay in its run, so
// that the font that draws a letter or an emoji draws its marks too.
bool Attaches(char32_t c) {
  return c == 0x200d || (c >= 0xfe00 && c <= 0xfe0f) || (c >= 0x0300 && c <= 0x036f) ||
         (c >= 0x1f3fb && c <= 0x1f3ff) || (c >= 0xe0020 && c <= 0xe007f) || (c >= 0x064b && c <= 0x065f);
}

// The ISO 15924 tag of the script a character is written in ("Latn", "Arab",
// "Hebr", "Hani", ...); "Zyyy" for one common to many (digits, spaces,
// punctuation), "Zinh" for a mark that takes the script of the letter it is on.
std::string ScriptOf(char32_t c) {
  const hb_tag_t tag = hb_script_to_iso15924_tag(hb_unicode_script(hb_unicode_funcs_get_default(), c));
  char name[5] = {};
  hb_tag_to_string(tag == HB_TAG_NONE ? HB_TAG('Z', 'z', 'z', 'z') : tag, name);
  return name;
}

// A script of its own, as opposed to the characters every script shares.
bool OwnScript(const std::string& script) { return script != "Zyyy" && script != "Zinh" && script != "Zzzz"; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Runs a measure or a drawing of a run with its direction and script set,
// and the font put back as it was, since the same font draws other runs.
// Latin is shaped as it always was, with HarfBuzz guessing; Arabic letters
// join only when the script is set.
template <typename F>
auto Shaped(const FontFallback::Run& run, F&& f) {
  const bool script = OwnScript(run.script) && run.script != "Latn";
  if (run.ownFonts || (!run.rightToLeft && !script)) return f();
  TTF_SetFontDirection(run.font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  if (script) TTF_SetFontScriptName(run.font, run.script.c_str());
  auto result = f();
  TTF_SetFontDirection(run.font, TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(run.font, "Zzzz");
  return result;
}

// A run the platform's own fonts draw, as high as the game's font, on its
// baseline. They draw white (and an emoji in its colours); any other colour
// tints that, as a line's white is tinted when it is drawn.
SDL_Surface* OwnFontsRun(const FontFallback::Primary& primary, const FontFallback::Run& run, SDL_Color color) {
  SDL_Surface* s = platform::sdl::DrawWithOwnFonts(run.text, primary.pixelSize, primary.bold, run.rightToLeft,
                                                   TTF_FontHeight(primary.font), TTF_FontAscent(primary.font));
  if (s && (color.r != 255 || color.g != 255 || color.b != 255)) {
    SDL_Surface* tinted = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (tinted) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_SetSurfaceColorMod(s, color.r, color.g, color.b);
      SDL_BlitSurface(s, nullptr, tinted, nullptr);
    }
    SDL_FreeSurface(s);
    s = tinted;
  }
  return s;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
    bool ok = n > 0 && i + n <= s.size();
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
    for (std::size_t k = 1; ok && k < n; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      ok = (next & 0xc0) == 0x80;
      c = (c << 6) | (next & 0x3f);
    }
    if (!ok || c > 0x10ffff) {
      out += U'\ufffd';
      ++i;
      continue;
    }
    out += c;
    i += n;
  }
  return out;
}

FontFallback::FontFallback(std::string family) : fonts_(std::move(family)) {}

FontFallback::~FontFallback() {
  for (auto& [key, opened] : open_) {
    if (opened.font) TTF_CloseFont(opened.font);
  }
}

int FontFallback::FaceFor(char32_t c) {
  const std::optional<platform::sdl::FontFace> face = fonts_.FaceFor(c);
  if (!face) return -1;
  const auto it = std::find(faces_.begin(), faces_.end(), *face);
  if (it != faces_.end()) return static_cast<int>(it - faces_.begin());
  faces_.push_back(*face);
  return static_cast<int>(faces_.size()) - 1;
}

TTF_Font* FontFallback::Open(int face, int pixelSize, bool bold) {
  // One font a face and weight, set to the size asked for, as the game's own font is.
  const auto key = std::make_pair(face, bold);
  auto it = open_.find(key);
  if (it == open_.end()) {
    const platform::sdl::FontFace& f = faces_[static_cast<std::size_t>(face)];
    Opened opened{platform::sdl::OpenFontFile(f.file, pixelSize, f.index), pixelSize};
    if (opened.font) {
      if (bold) TTF_SetFontStyle(opened.font, TTF_STYLE_BOLD);
      TTF_SetFontHinting(opened.font, TTF_HINTING_LIGHT);
    }
    it = open_.emplace(key, opened).first;
  }
  Opened& o = it->second;
  if (o.font && o.size != pixelSize) {
    if (TTF_SetFontSize(o.font, pixelSize) != 0) return nullptr;
    o.size = pixelSize;
  }
  return o.font;
}

std::vector<FontFallback::Run> FontFallback::Runs(const Primary& primary, std::string_view utf8,
                                                  Direction paragraph) {
  std::vector<Run> runs;
  if (utf8.empty() || !primary.font) return runs;
  // ASCII reads from the left, but for its stops and brackets in a
  // paragraph that reads from the right.
  if (IsAscii(utf8) && paragraph != Direction::RightToLeft) {
    return {Run{std::string(utf8), primary.font, false, "Zyyy"}};
  }
  const std::u32string line = DecodeUtf8(utf8);
  // Each stretch of one direction, in the order it is drawn, cut into runs of
  // one font and one script.
  for (const DirectionRun& stretch : VisualRuns(line, paragraph)) {
    std::vector<Run> part;
    for (std::size_t i = stretch.start; i < stretch.start + stretch.length; ++i) {
      const char32_t c = line[i];
      TTF_Font* font = primary.font;
      bool own = false;
      if (!part.empty() && (Attaches(c) || c == U' ')) {
        font = part.back().font;
        own = part.back().ownFonts;
        // A modifier the run's font cannot draw is left out rather than drawn
        // as an empty box; so is a skin tone, which text drawn in one colour
        // cannot show (plain emoji fonts draw it as a swatch of its own). The
        // platform's own fonts join what they can themselves.
        const bool skinTone = c >= 0x1f3fb && c <= 0x1f3ff;
        if (c != U' ' && !own && (skinTone || !TTF_GlyphIsProvided32(font, c))) continue;
        // A font cut down to the letters it adds (the browser's) may have
        // no space: the game's font draws it then.
        if (c == U' ' && !own && !TTF_GlyphIsProvided32(font, c)) font = primary.font;
      } else if (!TTF_GlyphIsProvided32(primary.font, c)) {
        const int face = FaceFor(c);
        if (face >= 0 && faces_[static_cast<std::size_t>(face)].file.empty()) {
          font = nullptr;
          own = true;
        } else if (TTF_Font* fallback = face >= 0 ? Open(face, primary.pixelSize, primary.bold) : nullptr) {
          font = fallback;
        }
      }
      const std::string script = ScriptOf(c);
      const bool otherScript = !part.empty() && OwnScript(script) && OwnScript(part.back().script) &&
                               script != part.back().script;
      if (part.empty() || part.back().font != font || part.back().ownFonts != own || otherScript) {
        part.push_back(Run{"", font, stretch.rightToLeft, script, own});
      } else if (OwnScript(script)) {
        part.back().script = script;
      }
      AppendUtf8(part.back().text, c);
    }
    // A right-to-left stretch's runs are drawn from its right end.
    if (stretch.rightToLeft) std::reverse(part.begin(), part.end());
    for (Run& run : part) runs.push_back(std::move(run));
  }
  return runs;
}

int FontFallback::Measure(const Primary& primary, std::string_view utf8, Direction paragraph) {
  // Most of the game's text is plain ASCII, which the game's font has whole.
  if (primary.font && IsAscii(utf8) && paragraph != Direction::RightToLeft) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(primary.font, std::string(utf8).c_str(), &w, &h) == 0 ? w : 0;
  }
  int total = 0;
  for (const Run& run : Runs(primary, utf8, paragraph)) {
    if (run.ownFonts) {
      total += std::max(0, platform::sdl::MeasureWithOwnFonts(run.text, primary.pixelSize, primary.bold));
      continue;
    }
    total += Shaped(run, [&run] {
      int w = 0, h = 0;
      return TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0 ? w : 0;
    });
  }
  return total;
}

SDL_Surface* FontFallback::Render(const Primary& primary, std::string_view utf8, SDL_Color color,
                                  Direction paragraph) {
  const std::vector<Run> runs = Runs(primary, utf8, paragraph);
  if (runs.empty()) return nullptr;
  auto draw = [&primary, color](const Run& run) {
    if (run.ownFonts) return OwnFontsRun(primary, run, color);
    return Shaped(run, [&] { return TTF_RenderUTF8_Blended(run.font, run.text.c_str(), color); });
  };
  if (runs.size() == 1) return draw(runs[0]);
  // Each run drawn by its font, then set side by side on the primary font's baseline.
  std::vector<SDL_Surface*> parts;
  auto ascentOf = [&primary](const Run& run) { return TTF_FontAscent(run.font ? run.font : primary.font); };
  int width = 0, height = 0, ascent = TTF_FontAscent(primary.font);
  for (const Run& run : runs) ascent = std::max(ascent, ascentOf(run));
  for (const Run& run : runs) {
    SDL_Surface* part = draw(run);
    parts.push_back(part);
    if (!part) continue;
    width += part->w;
    height = std::max(height, ascent - ascentOf(run) + part->h);
  }
  SDL_Surface* line = width > 0 && height > 0
                          ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                          : nullptr;
  int x = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]) continue;
    if (line) {
      SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
      SDL_Rect at{x, ascent - ascentOf(runs[i]), parts[i]->w, parts[i]->h};
      SDL_BlitSurface(parts[i], nullptr, line, &at);
    }
    x += parts[i]->w;
    SDL_FreeSurface(parts[i]);
  }
  return line;
}

std::u32string FontFallback::Missing(TTF_Font* primary, std::string_view utf8) {
  std::u32string missing;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c < 0x20 || c == U' ' || Attaches(c) || TTF_GlyphIsProvided32(primary, c)) continue;
    if (FaceFor(c) < 0) missing += c;
  }
  return missing;
}

}  // namespace window
