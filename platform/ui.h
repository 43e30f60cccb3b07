#pragma once
// The UI element tree the game's screens act on. The window draws it and the
// driver reads it; the game itself only shows, hides and fills elements.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::ui {

enum class Kind { Panel, Label, Image, Button, Input };

// A rectangle in logical units of the 360x640 portrait screen.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

// What a button calls when it is clicked: a handler name such as
// "GameManager.OnClickJobs" and, optionally, its argument as text
// (an integer or an element name).
struct Binding {
  std::string handler;
  std::optional<std::string> arg;
  std::string Describe() const { return arg ? handler + " " + *arg : handler; }
};

class Element {
 public:
  Element(std::string name, Kind kind);
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }

  // Shown flag. Showing a hidden element runs its "on shown" hooks;
  // showing one already shown runs nothing.
  bool shown() const { return shown_; }
  void Show();
  void Hide();
  void SetActive(bool on) { on ? Show() : Hide(); }
  void OnShown(std::function<void()> hook) { hooks_.push_back(std::move(hook)); }
  // True when this element and every element above it are shown.
  bool visible() const;

  Element* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  // Child by index; nullptr when the index lies outside the children.
  Element* child(std::size_t index) const;
  const std::vector<std::unique_ptr<Element>>& children() const { return children_; }

  const std::string& text() const { return text_; }
  void SetText(std::string text) {
    text_ = std::move(text);
    ++textReplacements_;
  }
  // Adds to the end of the text, in time proportional to what is added.
  void AppendText(std::string_view more) { text_.append(more); }
  // How many times the text was replaced (SetText). While it stays the same,
  // the text has only grown at its end, so a renderer can lay out only the
  // new part.
  std::uint64_t textReplacements() const { return textReplacements_; }

  // The picture shown by an image, by resource name; none when empty.
  const std::optional<std::string>& picture() const { return picture_; }
  void SetPicture(std::optional<std::string> picture) { picture_ = std::move(picture); }
  // Fill amount as set by the code; drawing clamps it to 0..1.
  float fill() const { return fill_; }
  void SetFill(float fill) { fill_ = fill; }

  // What a button calls when clicked; on an input, what Return in it presses.
  const std::optional<Binding>& binding() const { return binding_; }
  void Bind(Binding binding) { binding_ = std::move(binding); }

  // An overlay that takes every click over its area while visible
  // (the tutorial, the death panel): buttons beneath it are covered.
  bool blocksInput() const { return blocksInput_; }
  void SetBlocksInput(bool on) { blocksInput_ = on; }

  Rect rect() const { return rect_; }
  void SetRect(Rect r) { rect_ = r; }

  // A free-form style tag for the renderer ("title", "row", "bar.health"...).
  const std::string& style() const { return style_; }
  void SetStyle(std::string style) { style_ = std::move(style); }

 private:
  friend class Tree;
  std::string name_;
  Kind kind_;
  bool shown_ = true;
  Element* parent_ = nullptr;
  std::vector<std::unique_ptr<Element>> children_;
  std::vector<std::function<void()>> hooks_;
  std::string text_;
  std::uint64_t textReplacements_ = 0;
  std::optional<std::string> picture_;
  float fill_ = 1.0f;
  std::optional<Binding> binding_;
  bool blocksInput_ = false;
  Rect rect_;
  std::string style_;
};

// Owns every element and finds them by their unique names.
class Tree {
 public:
  Tree();
  Element& root() { return *root_; }
  const Element& root() const { return *root_; }

  // Adds a new child under parent. Throws std::invalid_argument on a duplicate name.
  Element& Add(Element& parent, std::string name, Kind kind, Rect rect = {});

  // Removes every child of parent, and theirs, freeing their names: for a
  // list made anew each time it is shown (the life's history). Nothing may
  // keep a pointer to a removed element, so such lists hold no buttons.
  void RemoveChildren(Element& parent);

  Element* Find(const std::string& name) const;
  // Throws std::out_of_range naming the element when it does not exist.
  Element& Get(const std::string& name) const;

  // Every element in drawing order (parents before children, earlier siblings first).
  std::vector<Element*> All() const;

  // The topmost visible element that takes clicks at a point: a visible button,
  // or a visible overlay that blocks input. nullptr when nothing is there.
  Element* HitTest(float x, float y) const;
  // Why a button cannot be clicked now, or empty when it can: hidden (naming the
  // hidden element) or covered (naming what covers it).
  std::string WhyNotClickable(const Element& button) const;
  // Buttons a player could click now, top to bottom.
  std::vector<Element*> ClickableButtons() const;

 private:
  std::unique_ptr<Element> root_;
  // Looked up by name only, never walked in order: a hash map builds the
  // scene's few hundred elements with a fraction of the string comparisons.
  std::unordered_map<std::string, Element*> byName_;
};

}  // namespace platform::ui
