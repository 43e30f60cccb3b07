#pragma once
// Handlers and fields by name. Every object of the game registers its
// operations under "<Class>.<Operation>" and its fields under a path rooted
// at its class, once, when the game is put together: the scene's buttons
// name the handler they call ("GameManager.OnClickJobs"), and the driver
// reads any field by its path ("GameManager.dataNew.health"), each value
// read at the moment of asking.
#include <functional>
#include <string>
#include <unordered_map>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui.h"

namespace platform {

enum class ArgKind { None, Int, Element };
using HandlerArg = std::variant<std::monostate, int, ui::Element*>;

struct Handler {
  ArgKind kind = ArgKind::None;
  std::function<void(const HandlerArg&)> run;
};

// An element as a field's value: its name, or null when there is none.
nlohmann::json NameOf(const ui::Element* e);

class Bindings {
 public:
  void Add(const std::string& name, std::function<void()> fn);
  void AddInt(const std::string& name, std::function<void(int)> fn);
  void AddElement(const std::string& name, std::function<void(ui::Element&)> fn);
  const Handler* Find(const std::string& name) const;

  // A field's value as JSON, read at the moment of asking. Arrays answer
  // JSON arrays; the driver indexes them itself.
  void Field(const std::string& path, std::function<nlohmann::json()> get);
  const std::function<nlohmann::json()>* FindField(const std::string& path) const;

 private:
  // Found by name only, never walked in order: hash maps put the game's few
  // hundred bindings together with a fraction of the string comparisons.
  std::unordered_map<std::string, Handler> handlers_;
  std::unordered_map<std::string, std::function<nlohmann::json()>> fields_;
};

}  // namespace platform
