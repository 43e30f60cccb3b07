#include "app/window/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "app/window/UnicodeText.h"
#include "platform/words.h"

namespace window {

namespace {

// The measure of one size and weight of the game's fonts, fallback fonts included.
struct Measurer {
  Fonts& fonts;
  int pixelSize;
  Weight weight;
  Direction direction = Direction::Auto;  // of the paragraph measured
  int operator()(const std::string& s) const {
    return s.empty() ? 0 : fonts.Measure(pixelSize, weight, s, direction);
  }
};

// The direction of a paragraph of UTF-8 text; the game's own English
// texts read from the left without asking.
Direction DirectionOf(const std::string& paragraph) {
  const bool ascii = std::all_of(paragraph.begin(), paragraph.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? Direction::LeftToRight : ParagraphDirection(DecodeUtf8(paragraph));
}

// The byte length of the UTF-8 character starting at s[i].
std::size_t CharLength(const std::string& s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
  return std::min(n, s.size() - i);
}

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = s.find(by, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// Breaks a word wider than the line into pieces that fit, character by character.
std::vector<std::string> BreakWord(const Measurer& measure, const std::string& word, int maxWidth) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 0; i < word.size();) {
    const std::size_t n = CharLength(word, i);
    const std::string next = piece + word.substr(i, n);
    if (!piece.empty() && measure(next) > maxWidth) {
      pieces.push_back(piece);
      piece = word.substr(i, n);
    } else {
      piece = next;
    }
    i += n;
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// The text cut after every place where a line may be broken, by the rules
// of the language in use (the player's texts are in it).
std::vector<std::string> BreakablePieces(const std::string& text) {
  std::vector<std::string> pieces;
  const std::vector<Break> breaks = LineBreaks(text, platform::words::Current());
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (breaks[i] == Break::None) continue;
    pieces.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::string WithoutTrailingSpaces(const std::string& s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

enum class Newlines { Keep, AsSpaces };

// Control characters (a tab, a carriage return) have no glyph: they show as spaces.
std::string ControlsAsSpaces(std::string text, Newlines newlines) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 && (c != '\n' || newlines == Newlines::AsSpaces)) c = ' ';
  }
  return text;
}

}  // namespace

TextBlock WrapText(Fonts& fonts, const std::string& text, int pixelSize, Weight weight, float boxWidth,
                   float lineSpacing) {
  TextBlock block;
  block.pixelSize = pixelSize;
  block.weight = weight;
  TTF_Font* font = fonts.Get(pixelSize, weight);
  if (!font) return block;
  const int maxWidth = std::max(1, static_cast<int>(std::floor(boxWidth)));
  const std::string clean = ControlsAsSpaces(text, Newlines::Keep);
  // Each line's width, where it is known already; -1 where it is not.
  std::vector<int> known;
  Direction direction = Direction::LeftToRight;
  auto add = [&](std::string line, int width) {
    block.lines.push_back(std::move(line));
    block.directions.push_back(direction);
    known.push_back(width);
  };
  for (const std::string& paragraph : Split(clean, '\n')) {
    direction = DirectionOf(paragraph);
    const Measurer measure{fonts, pixelSize, weight, direction};
    // Most texts are one short line: when the whole paragraph fits, word
    // by word would come to the same line (but for spaces before its first
    // word, which that drops), measured once rather than word by word.
    if (!paragraph.empty() && paragraph.front() != ' ') {
      const int width = measure(paragraph);
      if (width <= maxWidth) {
        add(paragraph, width);
        continue;
      }
    }
    // The paragraph in pieces that each end where a line may be broken
    // (a word and the spaces after it, a part of a word up to its hyphen, a
    // Chinese character), laid into lines one by one. The spaces where a line
    // is broken are dropped; those inside a line are kept as the text has them.
    std::string line;
    for (const std::string& piece : BreakablePieces(paragraph)) {
      const std::string joined = line + piece;
      if (measure(WithoutTrailingSpaces(joined)) <= maxWidth) {
        line = joined;
        continue;
      }
      if (!WithoutTrailingSpaces(line).empty()) add(WithoutTrailingSpaces(line), -1);
      line.clear();
      if (measure(WithoutTrailingSpaces(piece)) <= maxWidth) {
        line = piece;
        continue;
      }
      std::vector<std::string> pieces = BreakWord(measure, WithoutTrailingSpaces(piece), maxWidth);
      block.brokeWord = true;
      for (std::size_t i = 0; i + 1 < pieces.size(); ++i) add(pieces[i], -1);
      if (!pieces.empty()) line = pieces.back() + piece.substr(WithoutTrailingSpaces(piece).size());
    }
    add(line, -1);
  }
  block.lineHeight = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    const Measurer measure{fonts, pixelSize, weight, block.directions[i]};
    block.widths.push_back(known[i] >= 0 ? known[i] : measure(block.lines[i]));
    block.width = std::max(block.width, block.widths.back());
  }
  block.height = block.lineHeight * static_cast<int>(block.lines.size());
  block.fits = block.width <= maxWidth;
  return block;
}

TextBlock LayOutText(Fonts& fonts, const std::string& text, const TextFit& fit, float boxWidth, float boxHeight) {
  int size = std::max(1, static_cast<int>(std::lround(fit.size)));
  const int smallest = std::max(1, std::min(size, static_cast<int>(std::lround(fit.minSize))));
  const int maxWidth = std::max(1, static_cast<int>(std::floor(boxWidth)));
  // A line may stand out of its box by a pixel of rounding; more is not fitting.
  const int maxHeight = static_cast<int>(std::floor(boxHeight)) + 1;
  while (true) {
    TextBlock block = WrapText(fonts, text, size, fit.weight, boxWidth, fit.lineSpacing);
    block.fits = block.width <= maxWidth && block.height <= maxHeight;
    if ((block.fits && !block.brokeWord) || size <= smallest) {
      if (!block.fits && fit.tooLong == TooLong::Cut) {
        return CutToFit(fonts, text, size, fit.weight, boxWidth, boxHeight, fit.lineSpacing);
      }
      return block;
    }
    // Steps of about 6 percent: small enough to keep the largest size that fits.
    size = std::max(smallest, std::min(size - 1, static_cast<int>(std::floor(size * 0.94f))));
  }
}

TextBlock FieldLine(Fonts& fonts, const std::string& text, int pixelSize, Weight weight, float boxWidth) {
  TextBlock block;
  block.pixelSize = pixelSize;
  block.weight = weight;
  TTF_Font* font = fonts.Get(pixelSize, weight);
  if (!font) return block;
  const int maxWidth = std::max(1, static_cast<int>(std::floor(boxWidth)));
  std::string line = ControlsAsSpaces(text, Newlines::AsSpaces);
  // The whole text's direction, however much of its end shows.
  const Direction direction = DirectionOf(line);
  const Measurer measure{fonts, pixelSize, weight, direction};
  if (measure(line) > maxWidth) {
    // The character starts, then the first of them from which the rest fits,
    // found by halving: a long name costs a few measurements, not one a letter.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size(); i += CharLength(line, i)) starts.push_back(i);
    std::size_t lo = 0, hi = starts.size() - 1;  // the tail from starts[hi] (the last letter) is kept however wide
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (measure(line.substr(starts[mid])) <= maxWidth) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    line = line.substr(starts[hi]);
  }
  block.lines.push_back(line);
  block.directions.push_back(direction);
  block.widths.push_back(measure(line));
  block.width = block.widths.back();
  block.lineHeight = std::max(1, TTF_FontLineSkip(font));
  block.height = block.lineHeight;
  block.fits = true;
  return block;
}

int CaretOffset(const TextBlock& block) {
  if (block.lines.empty()) return 0;
  const std::size_t last = block.lines.size() - 1;
  const Direction direction =
      block.DirectionOf(last) == Direction::Auto ? DirectionOf(block.lines[last]) : block.DirectionOf(last);
  return direction == Direction::RightToLeft || last >= block.widths.size() ? 0 : block.widths[last];
}

}  // namespace window

namespace window {

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";

// The lines of a block past `lines` are dropped and the last one kept ends
// with an ellipsis, shortened a character at a time until it fits.
void EndWithEllipsis(Fonts& fonts, TextBlock& block, std::size_t lines, int maxWidth) {
  const Measurer measure{fonts, block.pixelSize, block.weight, block.DirectionOf(lines - 1)};
  // The last line kept is filled from the first line dropped, so the cut
  // uses all of its room.
  std::string last = block.lines[lines - 1];
  if (lines < block.lines.size()) last += " " + block.lines[lines];
  block.lines.resize(lines);
  block.directions.resize(lines, Direction::Auto);
  while (!last.empty() && measure(last + kEllipsis) > maxWidth) {
    std::size_t cut = last.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80) --cut;  // a whole character
    last.resize(cut);
  }
  while (!last.empty() && last.back() == ' ') last.pop_back();
  block.lines.back() = last + kEllipsis;
}

void Measure(Fonts& fonts, TextBlock& block) {
  block.widths.clear();
  block.width = 0;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    const Measurer measure{fonts, block.pixelSize, block.weight, block.DirectionOf(i)};
    block.widths.push_back(measure(block.lines[i]));
    block.width = std::max(block.width, block.widths.back());
  }
  block.height = block.lineHeight * static_cast<int>(block.lines.size());
}

}  // namespace

TextBlock CutToFit(Fonts& fonts, const std::string& text, int pixelSize, Weight weight, float boxWidth,
                   float boxHeight, float lineSpacing) {
  const int maxWidth = std::max(1, static_cast<int>(std::floor(boxWidth)));
  const int maxHeight = static_cast<int>(std::floor(boxHeight)) + 1;
  TextBlock block = WrapText(fonts, text, pixelSize, weight, boxWidth, lineSpacing);
  if (block.lines.empty()) return block;
  const std::size_t room = static_cast<std::size_t>(std::max(1, maxHeight / block.lineHeight));
  const auto fitsRoom = [&](const TextBlock& b) {
    return b.lines.size() <= room && b.width <= maxWidth && !b.brokeWord;
  };
  block.fits = fitsRoom(block);
  if (block.fits) return block;
  // A list after a colon gives up its last items whole, and says how many.
  const std::size_t colon = text.find(": ");
  if (colon != std::string::npos && text.find('\n') == std::string::npos) {
    const std::string head = text.substr(0, colon + 2);
    std::vector<std::string> items;
    for (std::size_t at = colon + 2; at <= text.size();) {
      const std::size_t comma = std::min(text.find(", ", at), text.size());
      items.push_back(text.substr(at, comma - at));
      at = comma + 2;
    }
    for (std::size_t keep = items.size() - 1; items.size() > 1 && keep >= 1; --keep) {
      std::string shorter = head;
      for (std::size_t i = 0; i < keep; ++i) shorter += items[i] + ", ";
      const long long more = static_cast<long long>(items.size() - keep);
      shorter += platform::words::Format(platform::words::TrN("+%1$s more", "+%1$s more", more),
                                         {platform::words::Number(more)});
      TextBlock b = WrapText(fonts, shorter, pixelSize, weight, boxWidth, lineSpacing);
      b.fits = fitsRoom(b);
      if (b.fits) return b;
    }
  }
  EndWithEllipsis(fonts, block, std::min(room, block.lines.size()), maxWidth);
  Measure(fonts, block);
  block.fits = block.width <= maxWidth && block.height <= maxHeight;
  return block;
}

TitledBlock LayOutTitledText(Fonts& fonts, const std::string& text, const TextFit& fit, float detailSize,
                             float detailMinSize, float boxWidth, float boxHeight) {
  const std::size_t newline = text.find('\n');
  const std::string title = text.substr(0, newline);
  const std::string detail = newline == std::string::npos ? std::string() : text.substr(newline + 1);
  const int maxWidth = std::max(1, static_cast<int>(std::floor(boxWidth)));
  const int maxHeight = static_cast<int>(std::floor(boxHeight)) + 1;
  float k = 1.0f;
  while (true) {
    TitledBlock b;
    const int titleSize = std::max(1, static_cast<int>(std::lround(fit.size * k)));
    b.title = WrapText(fonts, title, titleSize, fit.weight, boxWidth, fit.lineSpacing);
    if (!detail.empty()) {
      b.detail = WrapText(fonts, detail, std::max(1, static_cast<int>(std::lround(detailSize * k))), Weight::Regular,
                          boxWidth, fit.lineSpacing);
      b.gap = std::max(1, titleSize / 6);
    }
    b.width = std::max(b.title.width, b.detail.width);
    b.height = b.title.height + b.gap + b.detail.height;
    b.fits = b.width <= maxWidth && b.height <= maxHeight;
    const bool whole = !b.title.brokeWord && !b.detail.brokeWord;
    const bool smallest = fit.size * k <= fit.minSize || (!detail.empty() && detailSize * k <= detailMinSize);
    if ((b.fits && whole) || smallest) {
      if (!(b.fits && whole) && fit.tooLong == TooLong::Cut) {
        b.title = CutToFit(fonts, title, b.title.pixelSize, fit.weight, boxWidth,
                           static_cast<float>(b.title.lineHeight), fit.lineSpacing);
        if (!detail.empty()) {
          const float left = boxHeight - static_cast<float>(b.title.height + b.gap);
          b.detail = CutToFit(fonts, detail, b.detail.pixelSize, Weight::Regular, boxWidth, left, fit.lineSpacing);
        }
        b.width = std::max(b.title.width, b.detail.width);
        b.height = b.title.height + b.gap + b.detail.height;
        b.fits = b.title.fits && (detail.empty() || b.detail.fits) && b.width <= maxWidth && b.height <= maxHeight;
      }
      return b;
    }
    k *= 0.94f;
  }
}

}  // namespace window
