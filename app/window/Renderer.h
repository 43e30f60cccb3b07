#pragma once
// Draws the game's element tree: every shown element in tree order (later
// ones in front), each by its kind and style tag (Theme.h), scaled from the
// 360x640 logical screen to the output and letterboxed. The window and the
// screenshots both draw through this, so a screenshot is what the window shows.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/Fonts.h"
#include "app/window/GrowingText.h"
#include "app/window/Painter.h"
#include "app/window/PictureCache.h"
#include "app/window/TextAhead.h"
#include "app/window/TextCheck.h"
#include "app/window/View.h"
#include "platform/ui.h"

namespace window {

// What the window knows beyond the tree.
struct FrameState {
  // The screen panel shown last: its bottom-bar tab is highlighted.
  std::string currentPanel;
  // The button under a held mouse button or finger.
  const platform::ui::Element* pressed = nullptr;
  // The input being typed into, and whether its caret shows in this frame.
  const platform::ui::Element* focused = nullptr;
  bool caret = false;
  // The button the keyboard or controller focus is on, drawn ringed; none
  // while the pointer is in use.
  const platform::ui::Element* ring = nullptr;
  // Whether the log overlay (a panel of style "log") is drawn. The driver's
  // scene always has one; a window configured without it shows none.
  bool logOverlay = true;
};

// The rows of a line of text that hold ink: from the first row with a pixel
// not wholly see-through to the last, as {first, count}; {0, 0} when every
// pixel is see-through, and every row when the surface has no alpha to tell
// by (or must be locked to be read).
struct InkedRows {
  int first = 0, count = 0;
};
InkedRows InkedRowsOf(const SDL_Surface& line);

// A line of text as a blended texture of its inked rows alone, to be copied
// `top` rows below where the whole line goes: a blended copy of a wholly
// see-through pixel leaves the pixel under it, so it draws the very pixels
// of the whole line. No texture when nothing is inked or SDL cannot make one.
struct InkedLine {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0, top = 0;
};
InkedLine MakeInkedLine(SDL_Renderer* renderer, SDL_Surface& line);

class Renderer {
 public:
  // `keep`: when drawn shapes are kept (ShapeCache.h); the window keeps
  // them at their second use, pictures drawn once at their first.
  Renderer(SDL_Renderer* renderer, Fonts& fonts, PictureCache& pictures, KeepShapes keep = KeepShapes::AtFirstUse);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Base: the tree is the frame, drawn over a cleared output. Over: the tree
  // is drawn on top of what is there (the window's own overlays).
  enum class Layer { Base, Over };
  // Draws a tree into the renderer's whole output; does not present it.
  void Draw(const platform::ui::Tree& ui, const View& view, const FrameState& state, Layer layer = Layer::Base);
  // The first frame's texts and pictures are made on threads of their own,
  // which end once that frame is presented: ending them took a tenth of a
  // millisecond that the frame need not wait for. Told nothing, the
  // renderer ends them as its next frame begins.
  void FirstFramePresented();

 private:
  struct Line : InkedLine {
    long long lastUsed = 0;
  };

  void DrawElement(const platform::ui::Element& e);
  // The screen's background, painted only where no opaque panel of the
  // tree will cover it.
  void PaintBackground(const platform::ui::Element& root, const PixelRect& screen);
  // The whole pixels that the opaque panels of the element and those in it
  // paint over entirely.
  void CoversIn(const platform::ui::Element& e, std::vector<SDL_Rect>& covers) const;
  // Whether the element (and so those in it) is drawn.
  bool Drawn(const platform::ui::Element& e) const;
  // The pictures the element and those in it draw, in the order they are
  // drawn, so that they are decoded ahead of the drawing (DecodeAhead.h).
  void PicturesIn(const platform::ui::Element& e, std::vector<std::string>& names) const;
  // The texts of the element and those in it not laid out yet, in the
  // order they are drawn, to be made ahead of the drawing (TextAhead.h).
  void NewTextsIn(const platform::ui::Element& e, std::vector<TextAhead::Job>& jobs) const;
  // Waits until the texts made ahead are done, so that the fonts are free.
  void FreeFonts();
  // The fonts, taken back from the text thread first: the one way the
  // renderer reaches them.
  Fonts& fonts();
  void DrawPanel(const platform::ui::Element& e, const PixelRect& p);
  void DrawImage(const platform::ui::Element& e, const PixelRect& p);
  void DrawButton(const platform::ui::Element& e, const PixelRect& p);
  void DrawInput(const platform::ui::Element& e, const PixelRect& p);
  void DrawCard(const PixelRect& p, float radius, bool pressed);
  void DrawFeedback(const platform::ui::Element& e, const PixelRect& p);
  void DrawRing(const platform::ui::Element& e);
  void DrawPicture(const std::string& name, const PixelRect& box, Rgba tint = palette::kWhite);
  // Draws the element's text; where its end is drawn, for a caret: the
  // right end of its last line, or the left end when that line reads from
  // the right (CaretOffset).
  float DrawText(const platform::ui::Element& e, Rgba color);
  float DrawBlock(const TextBlock& block, const PixelRect& box, float top, Align align, Rgba color);
  const ElementText& Layout(const platform::ui::Element& e);
  std::string LayoutKey(const platform::ui::Element& e) const;
  // The log overlay's text grows by a line at a time to any length: it is
  // laid out as it grows (GrowingText.h), not anew each frame.
  const ElementText& GrowingLayout(const platform::ui::Element& e);
  const Line& LineTexture(const std::string& text, int size, Weight weight, Direction direction);
  // The line's texture, made from the white line (which it frees).
  Line MakeLine(SDL_Surface* surface);
  void Evict();

  Painter painter_;
  Fonts& heldFonts_;  // only through fonts()
  PictureCache& pictures_;
  const View* view_ = nullptr;
  const FrameState* state_ = nullptr;
  long long frame_ = 0;
  std::unordered_map<std::string, Line> lines_;
  // Lines made while texts are made ahead, which read lines_: they join it after.
  std::unordered_map<std::string, Line> fresh_;
  std::unordered_map<std::string, ElementText> layouts_;
  struct Growing {
    GrowingText text;
    std::string name;
    std::uint64_t replacements = 0;
    PixelRect box;
    float scale = 0;
    std::string tail;  // the last bytes laid out, to see that the text only grew
    ElementText laidOut;
  };
  std::unordered_map<const platform::ui::Element*, Growing> growing_;
  // The first frame's texts, made on a thread of their own beside its
  // shapes; later frames make the few new texts in place. None in a build
  // without threads.
  bool helpersServed_ = false;  // the first frame is drawn; its helpers are still there
  std::unique_ptr<TextAhead> ahead_;  // last: its thread stops before the rest goes
};

}  // namespace window
