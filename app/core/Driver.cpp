#include "app/core/Driver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace app {

using nlohmann::json;
using platform::ui::Element;

namespace {

json Error(const std::string& what) { return json{{"error", what}}; }

// Splits off the first word of a line.
std::pair<std::string, std::string> FirstWord(const std::string& line) {
  const auto start = line.find_first_not_of(' ');
  if (start == std::string::npos) return {"", ""};
  const auto end = line.find(' ', start);
  if (end == std::string::npos) return {line.substr(start), ""};
  return {line.substr(start, end - start), line.substr(end + 1)};
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool ParseIndex(const std::string& text, std::size_t& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

json Number(float v) {
  if (std::floor(v) == v && std::fabs(v) < 1e9f) return static_cast<long long>(v);
  return static_cast<double>(v);
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::set<std::string> ShippedPictureNames() {
  std::set<std::string> names{"tick", "cross", "soundOn", "soundOff"};
  for (int n = 1; n <= 8; ++n) names.insert("Profile" + std::to_string(n));
  for (const char* tab : {"Main", "Jobs", "Education", "Items", "Settings"}) names.insert(std::string("icon") + tab);
  return names;
}

Driver::Driver(Options options)
    : options_(std::move(options)),
      content_(core::Content::Load(options_.contentDir)),
      pictures_(std::make_unique<platform::NamedPictures>(ShippedPictureNames())) {
  if (options_.storePath.empty()) options_.storePath = platform::SqlitePrefStore::DefaultPath();
  log_.AddCallback([this](const std::string& message, const std::string&, platform::LogType) {
    logLines_.push_back(message);
  });
  Start();
}

Driver::~Driver() { Stop(); }

void Driver::Start() {
  store_ = std::make_unique<platform::SqlitePrefStore>(options_.storePath);
  ads_ = std::make_unique<platform::ads::ScriptedSdk>();
  backends_ = std::make_unique<Backends>(Backends{*store_, clock_, log_, audio_, *pictures_, opener_, shares_, *ads_,
                                                  {content_.settings.packageId, content_.settings.productName},
                                                  content_, true});
  game_ = std::make_unique<Game>(*backends_);
}

void Driver::Stop() {
  game_.reset();
  if (ads_) {
    for (auto& call : ads_->TakeCalls()) adCalls_.push_back(std::move(call));
  }
  backends_.reset();
  ads_.reset();
  store_.reset();
}

void Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    std::string answer = Handle(line);
    if (answer.empty()) continue;
    out << answer << '\n';
    out.flush();
  }
}

std::string Driver::Handle(const std::string& rawLine) {
  std::string line = rawLine;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == '#') return {};
  auto [command, rest] = FirstWord(line);
  json answer;
  try {
    answer = Execute(command, rest);
  } catch (const std::exception& e) {
    answer = Error(e.what());
  }
  // Only the number of clicks is ever asked for: the clips are counted, not
  // kept, so that memory stays flat however long the driver plays.
  clicks_ += audio_.oneShots.size();
  audio_.oneShots.clear();
  // Texts may hold any bytes a player typed; bytes that are not UTF-8 are replaced, never a failure.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Driver::Execute(const std::string& command, const std::string& restRaw) {
  const std::string rest = Trim(restRaw);
  auto [first, second] = FirstWord(rest);
  second = Trim(second);
  auto& ui = game_->ui();
  auto element = [&ui](const std::string& name) -> Element& {
    Element* e = ui.Find(name);
    if (!e) throw std::runtime_error("no element named " + name);
    return *e;
  };
  auto needArg = [&](bool ok, const std::string& usage) {
    if (!ok) throw std::runtime_error("usage: " + usage);
  };
  auto ok = [](const std::string& error) -> json { return error.empty() ? json("ok") : Error(error); };

  if (command == "press") {
    needArg(!first.empty(), "press <Handler> [arg]");
    return ok(game_->Press(first, second));
  }
  if (command == "call") {
    needArg(!first.empty(), "call <Handler> [arg]");
    return ok(game_->Call(first, second));
  }
  if (command == "type") {
    needArg(!first.empty(), "type <element> <text>");
    Element& e = element(first);
    if (e.kind() != platform::ui::Kind::Input) return Error(first + " is not an input");
    // The rest of the line after one space is the text, which may be empty or hold spaces.
    const auto& raw = restRaw;
    const auto start = raw.find(first);
    std::string text = raw.substr(start + first.size());
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    e.SetText(Unescape(text));
    return "ok";
  }
  if (command == "wait") {
    needArg(!first.empty() && second.empty(), "wait <seconds>");
    double seconds = 0;
    auto [ptr, ec] = std::from_chars(first.data(), first.data() + first.size(), seconds);
    if (ec != std::errc() || ptr != first.data() + first.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > 1e9) {
      return Error("wait takes a number of seconds from 0 to 1000000000, not \"" + first + "\"");
    }
    game_->loop().Advance(clock_, seconds);
    return "ok";
  }
  if (command == "frame") {
    needArg(rest.empty(), "frame");
    game_->EndFrame();
    return "ok";
  }
  if (command == "ad") {
    needArg(!first.empty() && !second.empty(), "ad <banner|interstitial|video> <event> [args]");
    std::string error = ads_->Fire(first, second);
    if (!error.empty()) return Error(error);
    game_->loop().RunPosted();
    return "ok";
  }
  if (command == "restart") {
    needArg(rest.empty(), "restart");
    Stop();
    Start();
    return "ok";
  }
  if (command == "screenshot") {
    needArg(!rest.empty(), "screenshot <file>");
    if (!options_.screenshot) return Error("screenshots are not available here");
    return ok(options_.screenshot(*game_, rest));
  }
  if (command == "shown") {
    needArg(!first.empty() && second.empty(), "shown <element>");
    return element(first).shown();
  }
  if (command == "visible") {
    needArg(!first.empty() && second.empty(), "visible <element>");
    return element(first).visible();
  }
  if (command == "text") {
    needArg(!first.empty() && second.empty(), "text <element>");
    return element(first).text();
  }
  if (command == "fill") {
    needArg(!first.empty() && second.empty(), "fill <element>");
    return static_cast<double>(element(first).fill());
  }
  if (command == "picture") {
    needArg(!first.empty() && second.empty(), "picture <element>");
    const auto& p = element(first).picture();
    return p ? json(*p) : json(nullptr);
  }
  if (command == "rows" || command == "children") {
    needArg(!first.empty() && second.empty(), command + " <element>");
    return element(first).childCount();
  }
  if (command == "icon" || command == "rowtext") {
    needArg(!first.empty() && !second.empty(), command + " <list> <row>");
    Element& list = element(first);
    std::size_t index = 0;
    if (!ParseIndex(second, index)) return Error("a row is a number from 0, not \"" + second + "\"");
    Element* row = list.child(index);
    if (!row) return Error(first + " has no row " + second + " (it has " + std::to_string(list.childCount()) + ")");
    Element* part = row->child(command == "icon" ? 2 : 0);
    if (!part) return Error("row " + second + " of " + first + " has no " + (command == "icon" ? "icon" : "name label"));
    if (command == "rowtext") return part->text();
    return part->picture() ? json(*part->picture()) : json(nullptr);
  }
  if (command == "get") {
    needArg(!first.empty() && second.empty(), "get <field>");
    return Get(first);
  }
  if (command == "pref") {
    needArg(!first.empty() && second.empty(), "pref <key>");
    auto value = store_->Peek(first);
    if (!value) return nullptr;
    if (const int* i = std::get_if<int>(&*value)) return *i;
    return std::get<std::string>(*value);
  }
  const bool bare = rest.empty();
  if (command == "log") {
    needArg(bare, "log");
    json out = logLines_;
    logLines_.clear();
    return out;
  }
  if (command == "clicks") {
    needArg(bare, "clicks");
    return clicks_ + audio_.oneShots.size();
  }
  if (command == "opened") {
    needArg(bare, "opened");
    // What has been answered is not kept, so that a long run does not grow.
    json out = opener_.opened;
    opener_.opened.clear();
    return out;
  }
  if (command == "shares") {
    needArg(bare, "shares");
    json out = json::array();
    for (const auto& s : shares_.shares) out.push_back({{"subject", s.subject}, {"text", s.text}, {"title", s.title}});
    shares_.shares.clear();
    return out;
  }
  if (command == "adcalls") {
    needArg(bare, "adcalls");
    for (auto& call : ads_->TakeCalls()) adCalls_.push_back(std::move(call));
    json out = adCalls_;
    adCalls_.clear();
    return out;
  }
  if (command == "key") {
    needArg(!first.empty() && second.empty(), "key <name>");
    const auto key = KeyNamed(first);
    if (!key) return Error("no key named \"" + first + "\"; the keys are " + KeyNames());
    game_->keys().Handle(*key);
    // A space typed into an input arrives as text as well, as the window's keyboard gives it.
    if (*key == Key::Space) game_->keys().Type(" ");
    return "ok";
  }
  if (command == "focus") {
    needArg(bare, "focus");
    const Element* f = game_->keys().focused();
    if (!f || f->kind() != platform::ui::Kind::Button || !f->binding()) return nullptr;
    return f->binding()->Describe();
  }
  if (command == "buttons") {
    needArg(bare, "buttons");
    json out = json::array();
    for (Element* b : ui.ClickableButtons()) out.push_back(b->binding()->Describe());
    return out;
  }
  if (command == "rect") {
    needArg(!first.empty(), "rect <element> | rect <Handler> [arg]");
    Element* e = second.empty() ? ui.Find(first) : nullptr;
    if (!e) {
      if (!game_->bindings().Find(first)) return Error("no element or handler named " + first);
      e = game_->FindButton(first, second);
      if (!e) return Error("no button is bound to " + Trim(first + " " + second));
    }
    const auto r = e->rect();
    const float k = options_.pixelScale;
    return json::array({Number(r.x * k), Number(r.y * k), Number(r.w * k), Number(r.h * k)});
  }
  return Error("unknown command: " + command);
}

json Driver::Get(const std::string& path) {
  const auto& bindings = game_->bindings();
  if (const auto* field = bindings.FindField(path)) return (*field)();
  // An array entry: the field followed by [index].
  const auto open = path.rfind('[');
  if (open != std::string::npos && path.back() == ']') {
    const std::string base = path.substr(0, open);
    const std::string indexText = path.substr(open + 1, path.size() - open - 2);
    const auto* field = bindings.FindField(base);
    if (!field) return Error("no field named " + base);
    json value = (*field)();
    if (!value.is_array()) return Error(base + " is not an array");
    std::size_t index = 0;
    if (!ParseIndex(indexText, index)) return Error("an index is a number from 0, not \"" + indexText + "\"");
    if (index >= value.size()) {
      return Error(base + " has " + std::to_string(value.size()) + " entries; there is no entry " + indexText);
    }
    return value[index];
  }
  return Error("no field named " + path);
}

}  // namespace app
