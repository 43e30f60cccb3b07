/*
 * Keeps two tables by name, handlers to run and fields to read. The Add methods wrap callables of
 * different signatures into one Handler shape, whose kind tells the caller which argument to pass.
 * A lookup gives a pointer into the table, or null for an unknown name.
 */
#include "platform/bindings.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace platform {

nlohmann::json NameOf(const ui::Element* e) { return e ? nlohmann::json(e->name()) : nlohmann::json(nullptr); }

namespace {
void Insert(std::unordered_map<std::string, Handler>& map, const std::string& name, Handler h) {
  // emplace leaves an existing entry alone and reports false, so a repeated name throws instead of
  // replacing the first handler.
  if (!map.emplace(name, std::move(h)).second) throw std::invalid_argument("handler bound twice: " + name);
}
}  // namespace

void Bindings::Add(const std::string& name, std::function<void()> fn) {
  Insert(handlers_, name, {ArgKind::None, [fn = std::move(fn)](const HandlerArg&) { fn(); }});
}

void Bindings::AddInt(const std::string& name, std::function<void(int)> fn) {
  // std::get throws std::bad_variant_access if the argument holds another type, so the caller has
  // to go by the stored kind.
  Insert(handlers_, name, {ArgKind::Int, [fn = std::move(fn)](const HandlerArg& a) { fn(std::get<int>(a)); }});
}

void Bindings::AddElement(const std::string& name, std::function<void(ui::Element&)> fn) {
  Insert(handlers_, name,
         {ArgKind::Element, [fn = std::move(fn)](const HandlerArg& a) { fn(*std::get<ui::Element*>(a)); }});
}

const Handler* Bindings::Find(const std::string& name) const {
  auto it = handlers_.find(name);
  return it == handlers_.end() ? nullptr : &it->second;
}

void Bindings::Field(const std::string& path, std::function<nlohmann::json()> get) {
  // Unlike a handler, a path registered again replaces the earlier getter.
  fields_[path] = std::move(get);
}

const std::function<nlohmann::json()>* Bindings::FindField(const std::string& path) const {
  auto it = fields_.find(path);
  return it == fields_.end() ? nullptr : &it->second;
}

}  // namespace platform
