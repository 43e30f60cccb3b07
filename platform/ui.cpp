/*
 * Keeps a tree of named interface elements and answers which of them a click at a point would
 * reach. Parents own their children, while a name index beside the tree holds plain pointers to
 * the same elements, so adding and removing must change both together. Hiding an element hides its
 * whole subtree without touching the flags below it. Rectangles are compared with the click point
 * without any offset from the parent, so they all share the root's coordinates.
 */
#include "platform/ui.h"

#include <algorithm>
#include <stdexcept>

namespace platform::ui {

Element::Element(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

void Element::Show() {
  if (shown_) return;
  // Set before the hooks run, so a hook that shows this same element again returns at once instead
  // of recursing.
  shown_ = true;
  // A hook may add hooks or show other elements; iterate over a copy.
  auto hooks = hooks_;
  for (auto& hook : hooks) hook();
}

void Element::Hide() { shown_ = false; }

bool Element::visible() const {
  for (const Element* e = this; e != nullptr; e = e->parent_) {
    if (!e->shown_) return false;
  }
  return true;
}

Element* Element::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

Tree::Tree() : root_(std::make_unique<Element>("root", Kind::Panel)) {
  root_->rect_ = {0, 0, 360, 640};
  byName_["root"] = root_.get();
}

Element& Tree::Add(Element& parent, std::string name, Kind kind, Rect rect) {
  // Claims the name first, so a duplicate throws before the tree is changed.
  auto [slot, added] = byName_.try_emplace(name, nullptr);
  if (!added) throw std::invalid_argument("duplicate element name: " + name);
  auto element = std::make_unique<Element>(name, kind);
  element->parent_ = &parent;
  element->rect_ = rect;
  Element& ref = *element;
  parent.children_.push_back(std::move(element));
  slot->second = &ref;
  return ref;
}

// Clears the names of the whole subtree while its elements still exist, as destroying them first
// would leave the index pointing at freed memory. The parent and its own name stay.
void Tree::RemoveChildren(Element& parent) {
  std::vector<Element*> pending{&parent};
  while (!pending.empty()) {
    Element* e = pending.back();
    pending.pop_back();
    for (const auto& child : e->children_) {
      byName_.erase(child->name_);
      pending.push_back(child.get());
    }
  }
  parent.children_.clear();
}

Element* Tree::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

Element& Tree::Get(const std::string& name) const {
  Element* e = Find(name);
  if (!e) throw std::out_of_range("no element named " + name);
  return *e;
}

namespace {
void Collect(Element& e, std::vector<Element*>& out) {
  out.push_back(&e);
  for (auto& c : e.children()) Collect(*c, out);
}
bool Contains(const Rect& r, float x, float y) {
  // The right and bottom edges are outside: with x 0 and width 360, 359.5 hits and 360 does not,
  // so adjoining elements never share a point.
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}
bool TakesClicks(const Element& e) { return e.kind() == Kind::Button || e.blocksInput(); }
// The last element in drawing order within e's subtree that takes clicks
// at the point: children from the last, each before its parent. A hidden
// element's subtree is passed over whole, as nothing in it is visible; a
// click thus costs no list of every element.
Element* TopmostAt(Element& e, float x, float y) {
  if (!e.shown()) return nullptr;
  const auto& children = e.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Element* hit = TopmostAt(**it, x, y)) return hit;
  }
  return TakesClicks(e) && Contains(e.rect(), x, y) ? &e : nullptr;
}
}  // namespace

std::vector<Element*> Tree::All() const {
  std::vector<Element*> out;
  Collect(*root_, out);
  return out;
}

Element* Tree::HitTest(float x, float y) const { return TopmostAt(*root_, x, y); }

std::string Tree::WhyNotClickable(const Element& button) const {
  for (const Element* e = &button; e != nullptr; e = e->parent()) {
    if (!e->shown()) return e == &button ? button.name() + " is hidden" : button.name() + " is hidden because " + e->name() + " is hidden";
  }
  Rect r = button.rect();
  // Only the centre is tested: a button at 10, 20 sized 100 by 40 is probed at 60, 40, and one
  // covered elsewhere still counts as clickable.
  Element* top = HitTest(r.x + r.w / 2, r.y + r.h / 2);
  if (top != &button) {
    return button.name() + " is covered by " + (top ? top->name() : std::string("nothing"));
  }
  return {};
}

std::vector<Element*> Tree::ClickableButtons() const {
  std::vector<Element*> out;
  for (Element* e : All()) {
    if (e->kind() == Kind::Button && e->binding() && WhyNotClickable(*e).empty()) out.push_back(e);
  }
  // Reading order, top to bottom and then left to right; buttons at the same position keep their
  // tree order.
  std::stable_sort(out.begin(), out.end(), [](Element* a, Element* b) {
    if (a->rect().y != b->rect().y) return a->rect().y < b->rect().y;
    return a->rect().x < b->rect().x;
  });
  return out;
}

}  // namespace platform::ui
