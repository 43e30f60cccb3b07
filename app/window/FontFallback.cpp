#include "app/window/FontFallback.h"

#include <SDL_ttf.h>

#include <algorithm>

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

// Characters with no direction of their own: they go with the run they are in.
bool Neutral(char32_t c) {
  return c < 0x41 || (c >= 0x5b && c <= 0x60) || (c >= 0x7b && c <= 0xbf) || (c >= 0x2000 && c <= 0x206f) ||
         Attaches(c);
}

// The right-to-left script a character is written in, or nullptr.
const char* RightToLeftScript(char32_t c) {
  if ((c >= 0x0600 && c <= 0x06ff) || (c >= 0x0750 && c <= 0x077f) || (c >= 0x08a0 && c <= 0x08ff) ||
      (c >= 0xfb50 && c <= 0xfdff) || (c >= 0xfe70 && c <= 0xfeff)) {
    return "Arab";
  }
  if ((c >= 0x0590 && c <= 0x05ff) || (c >= 0xfb1d && c <= 0xfb4f)) return "Hebr";
  return nullptr;
}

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
template <typename F>
auto Shaped(const FontFallback::Run& run, const char* script, F&& f) {
  if (!run.rightToLeft) return f();
  TTF_SetFontDirection(run.font, TTF_DIRECTION_RTL);
  TTF_SetFontScriptName(run.font, script);
  auto result = f();
  TTF_SetFontDirection(run.font, TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(run.font, "Zzzz");
  return result;
}

const char* ScriptOf(const FontFallback::Run& run) {
  for (char32_t c : DecodeUtf8(run.text)) {
    if (const char* script = RightToLeftScript(c)) return script;
  }
  return "Zzzz";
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

std::vector<FontFallback::Run> FontFallback::Runs(const Primary& primary, std::string_view utf8) {
  std::vector<Run> runs;
  if (utf8.empty() || !primary.font) return runs;
  if (IsAscii(utf8)) return {Run{std::string(utf8), primary.font, false}};
  bool baseRightToLeft = false, baseKnown = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    TTF_Font* font = primary.font;
    const bool follows = !runs.empty() && (Attaches(c) || c == U' ');
    if (follows) {
      font = runs.back().font;
      // A modifier the run's font cannot draw is left out rather than drawn
      // as an empty box; so is a skin tone, which text drawn in one colour
      // cannot show (plain emoji fonts draw it as a swatch of its own).
      const bool skinTone = c >= 0x1f3fb && c <= 0x1f3ff;
      if (c != U' ' && (skinTone || !TTF_GlyphIsProvided32(font, c))) continue;
    } else if (!TTF_GlyphIsProvided32(primary.font, c)) {
      const int face = FaceFor(c);
      if (TTF_Font* fallback = face >= 0 ? Open(face, primary.pixelSize, primary.bold) : nullptr) font = fallback;
    }
    const bool neutral = Neutral(c);
    const bool rightToLeft = neutral && !runs.empty() ? runs.back().rightToLeft : RightToLeftScript(c) != nullptr;
    if (!neutral && !baseKnown) {
      baseKnown = true;
      baseRightToLeft = rightToLeft;
    }
    if (runs.empty() || runs.back().font != font || runs.back().rightToLeft != rightToLeft) {
      runs.push_back(Run{"", font, rightToLeft});
    }
    AppendUtf8(runs.back().text, c);
  }
  // Spaces after a right-to-left run lie between it and what follows, not
  // at its far (left) end, where shaping right to left would put them.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    Run& run = runs[i];
    const std::size_t end = run.text.find_last_not_of(' ') + 1;
    if (!run.rightToLeft || end == 0 || end == run.text.size()) continue;
    Run spaces{run.text.substr(end), run.font, false};
    run.text.erase(end);
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(spaces));
  }
  // A line that starts in a right-to-left script reads from the right: its
  // runs are laid out from the right. (Runs inside a line of the other
  // direction keep their order: enough for a name.)
  if (baseRightToLeft) std::reverse(runs.begin(), runs.end());
  return runs;
}

int FontFallback::Measure(const Primary& primary, std::string_view utf8) {
  // Most of the game's text is plain ASCII, which the game's font has whole.
  if (primary.font && IsAscii(utf8)) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(primary.font, std::string(utf8).c_str(), &w, &h) == 0 ? w : 0;
  }
  int total = 0;
  for (const Run& run : Runs(primary, utf8)) {
    total += Shaped(run, ScriptOf(run), [&run] {
      int w = 0, h = 0;
      return TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0 ? w : 0;
    });
  }
  return total;
}

SDL_Surface* FontFallback::Render(const Primary& primary, std::string_view utf8, SDL_Color color) {
  const std::vector<Run> runs = Runs(primary, utf8);
  if (runs.empty()) return nullptr;
  auto draw = [color](const Run& run) {
    return Shaped(run, ScriptOf(run), [&] { return TTF_RenderUTF8_Blended(run.font, run.text.c_str(), color); });
  };
  if (runs.size() == 1) return draw(runs[0]);
  // Each run drawn by its font, then set side by side on the primary font's baseline.
  std::vector<SDL_Surface*> parts;
  int width = 0, height = 0, ascent = TTF_FontAscent(primary.font);
  for (const Run& run : runs) ascent = std::max(ascent, TTF_FontAscent(run.font));
  for (const Run& run : runs) {
    SDL_Surface* part = draw(run);
    parts.push_back(part);
    if (!part) continue;
    width += part->w;
    height = std::max(height, ascent - TTF_FontAscent(run.font) + part->h);
  }
  SDL_Surface* line = width > 0 && height > 0
                          ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                          : nullptr;
  int x = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]) continue;
    if (line) {
      SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
      SDL_Rect at{x, ascent - TTF_FontAscent(runs[i].font), parts[i]->w, parts[i]->h};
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
