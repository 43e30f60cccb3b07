/*
 * Plays a headless game from text commands and turns each result into one line of JSON. Run passes
 * lines to Handle, which splits off the command word; Execute finds it in the Commands table,
 * checks its arguments and calls its function on the driver. Start builds the store, then the
 * backends, then the game, and Stop takes them down with the game first, so a restart replaces all
 * three. The log lines, ad calls and click count belong to the driver and carry on across
 * restarts. A command fails by returning an error object or by throwing, and Handle answers both
 * in the same form.
 */
#include "app/core/Driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "core/Name.h"
#include "platform/number.h"

namespace app {

using nlohmann::json;
using platform::ui::Element;

namespace {

json Error(const std::string& what) { return json{{"error", what}}; }

// Splits off the first word of a line.
std::pair<std::string, std::string> FirstWord(const std::string& line) {
  // Only spaces part words here, while Trim also strips tabs and carriage returns.
  const auto start = line.find_first_not_of(' ');
  if (start == std::string::npos) return {"", ""};
  const auto end = line.find(' ', start);
  if (end == std::string::npos) return {line.substr(start), ""};
  // Just the one space that ends the word is dropped, so "type Box  hi" gives "type" and "Box
  // hi", and the text keeps its spacing.
  return {line.substr(start, end - start), line.substr(end + 1)};
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  // A character outside the set was found above, so this search succeeds too and b is never before
  // a.
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// The whole text must be digits: "12" gives 12, while "-1", "+1", " 1", "1x" and a number too
// large for size_t are refused. On false, out may already hold the leading digits ("1x" leaves 1),
// so callers use it only after true.
bool ParseIndex(const std::string& text, std::size_t& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

json Number(float v) {
  // Whole values print without a fraction, 180.0 as 180, and others stay as they are, such as
  // 37.5. The bound keeps the cast within long long and sends infinity to the line below; NaN gets
  // there because it never equals itself.
  if (std::floor(v) == v && std::fabs(v) < 1e9f) return static_cast<long long>(v);
  return static_cast<double>(v);
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The two characters backslash and n become one line break, which a one-line command could not
    // carry otherwise. Any other backslash, including one at the very end, is kept as typed.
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

// The initialisers read options_, not the moved-from parameter, so options_ must stay declared
// before ownContent_ and content_. content_ refers either to the caller's content or to
// ownContent_, which is null when the caller supplied some.
Driver::Driver(Options options)
    : options_(std::move(options)),
      ownContent_(options_.content ? nullptr
                                   : std::make_unique<core::Content>(core::Content::Load(options_.contentDir))),
      content_(options_.content ? *options_.content : *ownContent_) {
  if (options_.storePath.empty() && !options_.storeInMemory) {
    options_.storePath = platform::SqlitePrefStore::DefaultPath();
  }
  // Registered once and before Start, so that lines logged while the game is being built are kept
  // too. world_ is not rebuilt on a restart, so the callback stays in place.
  world_.log.AddCallback([this](const std::string& message, const std::string&, platform::LogType) {
    logLines_.push_back(message);
  });
  Start();
}

Driver::~Driver() { Stop(); }

// Expects nothing to be running: it is called from the constructor and, for a restart, right after
// Stop.
void Driver::Start() {
  if (options_.storeInMemory) {
    // Made only the first time, so a restarted game finds the values the last one stored. The file
    // store is instead opened anew from its path on each start.
    if (!memoryStore_) memoryStore_ = std::make_unique<platform::MemoryPrefStore>();
    store_ = memoryStore_.get();
  } else {
    fileStore_ = std::make_unique<platform::SqlitePrefStore>(options_.storePath);
    store_ = fileStore_.get();
  }
  // Each run starts with an advertising SDK of its own, as a new start of the app has.
  world_.RenewAdvertising();
  // Game keeps a reference to this object, so it lives on the heap and must outlast game_.
  backends_ = std::make_unique<Backends>(world_.BackendsFor(
      *store_, content_, {content_.settings.packageId, content_.settings.productName}, true));
  // Must be set before the game is made, because the Game constructor builds its scene from it.
  backends_->controls = options_.controls;
  game_ = std::make_unique<Game>(*backends_);
}

// An interstitial or a video covers the game from its opened event to its
// closed one, as it does in the window: the game's advert panel is shown
// meanwhile, so that no button beneath it can be pressed.
void Driver::CoverWhileAdvertOpen(const std::string& format, const std::string& event) {
  // A banner leaves the game usable, so its events never touch the panel.
  if (format != "interstitial" && format != "video") return;
  if (event == "opened") openAdverts_.insert(format);
  if (event == "closed") openAdverts_.erase(format);
  // The panel follows the whole set, not just this event: with an interstitial and a video both
  // opened, closing the video leaves the interstitial in the set and the panel stays shown.
  Element& panel = game_->ui().Get("advertPanel");
  openAdverts_.empty() ? panel.Hide() : panel.Show();
}

Covering Driver::covering() const {
  Covering c;
  // A video opened over an interstitial is in front of it.
  if (openAdverts_.count("interstitial")) c.advert = "interstitial";
  if (openAdverts_.count("video")) c.advert = "video";
  if (!world_.shares.shares.empty()) c.share = world_.shares.shares.front();
  return c;
}

void Driver::Stop() {
  // The game goes first, since its destructor still reaches the store through the backends to
  // remove its trouble callback.
  game_.reset();
  openAdverts_.clear();
  // Collected before Start renews the advertising SDK, so that `adcalls` can still report what the
  // stopped game asked for.
  for (auto& call : world_.ads().TakeCalls()) adCalls_.push_back(std::move(call));
  backends_.reset();
  store_ = nullptr;
  // memoryStore_ is left alone here, which is what lets its contents last across a restart.
  fileStore_.reset();
}

void Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    std::string answer = Handle(line);
    // Empty can only mean a blank line or a comment: even an empty text is dumped as a pair of
    // quotes.
    if (answer.empty()) continue;
    out << answer << '\n';
    // Flushed at once, so that a program talking to the driver through a pipe can wait for each
    // answer before sending more.
    out.flush();
  }
}

std::string Driver::Handle(const std::string& rawLine) {
  std::string line = rawLine;
  // Removed before the line is split; otherwise a bare "frame" with a Windows line end would not
  // match its command.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == '#') return {};
  // The untrimmed line is split, because trailing spaces may belong to the text of `type`.
  auto [command, rest] = FirstWord(line);
  json answer;
  try {
    answer = Execute(command, rest);
  } catch (const std::exception& e) {
    // A failed command still gets its one line of answer, and the loop goes on to the next.
    answer = Error(e.what());
  }
  // Only the number of clicks is ever asked for: the clips are counted, not
  // kept, so that memory stays flat however long the driver plays.
  clicks_ += world_.audio.oneShots.size();
  // Emptied outside the try, so sounds are counted once even when the command failed. `clicks`
  // adds what is still waiting here, such as sounds played while the game was first built.
  world_.audio.oneShots.clear();
  // Texts may hold any bytes a player typed; bytes that are not UTF-8 are replaced, never a failure.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The words a command was given: the first word, the rest after it, the
// whole rest trimmed, and the rest as typed (for `type`, whose text keeps
// its spaces).
struct Driver::Words {
  std::string first, second, rest, raw;
};

// One command of the driver: its name, its usage as errors show it, the
// words it takes, and what it does.
struct Driver::Command {
  enum class Takes { Nothing, OneWord, FirstWord, TwoWords, Text };
  const char* name;
  const char* usage;
  Takes takes;
  json (*run)(Driver&, const Words&);
};

namespace {

// Throws instead of returning null, so commands can use the element directly; Handle turns the
// exception into the error answer.
Element& Named(platform::ui::Tree& ui, const std::string& name) {
  Element* e = ui.Find(name);
  if (!e) throw std::runtime_error("no element named " + name);
  return *e;
}

// The game's calls return an empty text for success and the reason otherwise.
json Ok(const std::string& error) { return error.empty() ? json("ok") : Error(error); }

// Takes what a recording backend has gathered and empties it, so that a long run does not grow.
template <typename T>
json Drain(std::vector<T>& items) {
  // With nothing gathered this is an empty array, not null.
  json out = items;
  items.clear();
  return out;
}

}  // namespace

const std::vector<Driver::Command>& Driver::Commands() {
  using T = Command::Takes;
  // The row's name label is its first child, its status icon its third.
  static const auto rowPart = [](Driver& d, const Words& w, bool icon) -> json {
    Element& list = Named(d.game_->ui(), w.first);
    std::size_t index = 0;
    // Rows count from 0, so `rowtext list 2` reads the third child of the list.
    if (!ParseIndex(w.second, index)) return Error("a row is a number from 0, not \"" + w.second + "\"");
    Element* row = list.child(index);
    if (!row) return Error(w.first + " has no row " + w.second + " (it has " + std::to_string(list.childCount()) + ")");
    Element* part = row->child(icon ? 2 : 0);
    if (!part) return Error("row " + w.second + " of " + w.first + " has no " + (icon ? "icon" : "name label"));
    if (!icon) return part->text();
    // Null tells a row whose icon has no picture from one that lacks the icon element, which is an
    // error.
    return part->picture() ? json(*part->picture()) : json(nullptr);
  };
  static const std::vector<Command> commands{
      // Acting.
      {"press", "press <Handler> [arg]", T::FirstWord,
       [](Driver& d, const Words& w) { return Ok(d.game_->Press(w.first, w.second)); }},
      {"call", "call <Handler> [arg]", T::FirstWord,
       [](Driver& d, const Words& w) { return Ok(d.game_->Call(w.first, w.second)); }},
      {"type", "type <element> <text>", T::FirstWord,
       [](Driver& d, const Words& w) -> json {
         Element& e = Named(d.game_->ui(), w.first);
         if (e.kind() != platform::ui::Kind::Input) return Error(w.first + " is not an input");
         // The rest of the line after one space is the text, which may be empty or hold spaces.
         std::string text = w.raw.substr(w.raw.find(w.first) + w.first.size());
         // One separating space goes and any more are text: `type Box  hi` enters " hi", and `type
         // Box` alone clears the input.
         if (!text.empty() && text[0] == ' ') text.erase(0, 1);
         if (!text.empty() && text.back() == '\r') text.pop_back();
         // Cut as the window cuts what is typed there.
         e.SetText(core::CutToCharacters(Unescape(text)));
         return "ok";
       }},
      {"wait", "wait <seconds>", T::OneWord,
       [](Driver& d, const Words& w) -> json {
         double seconds = 0;
         // The isfinite test is needed for NaN, which would pass both range comparisons.
         if (!platform::ParseNumber(w.first, seconds) || !std::isfinite(seconds) || seconds < 0 ||
             seconds > 1e9) {
           return Error("wait takes a number of seconds from 0 to 1000000000, not \"" + w.first + "\"");
         }
         d.game_->loop().Advance(d.world_.clock, seconds);
         return "ok";
       }},
      {"frame", "frame", T::Nothing,
       [](Driver& d, const Words&) -> json {
         d.game_->EndFrame();
         return "ok";
       }},
      {"ad", "ad <banner|interstitial|video> <event> [args]", T::TwoWords,
       [](Driver& d, const Words& w) -> json {
         // A refused event returns here, before the advert panel or the set of open adverts
         // changes.
         if (std::string error = d.world_.ads().Fire(w.first, w.second); !error.empty()) return Error(error);
         // Work that the event posted to the loop is run before the answer, so the next command
         // sees its effects.
         d.game_->loop().RunPosted();
         // w.second holds the event and its arguments together, so only its first word is compared
         // with the event names.
         d.CoverWhileAdvertOpen(w.first, FirstWord(w.second).first);
         return "ok";
       }},
      {"restart", "restart", T::Nothing,
       [](Driver& d, const Words&) -> json {
         // Stopping first releases the store file before Start opens it again.
         d.Stop();
         d.Start();
         return "ok";
       }},
      {"screenshot", "screenshot <file>", T::Text,
       [](Driver& d, const Words& w) -> json {
         if (!d.options_.screenshot) return Error("screenshots are not available here");
         // The whole rest is passed on, so a file name may contain spaces.
         return Ok(d.options_.screenshot(*d.game_, d.covering(), w.rest));
       }},
      // Observing.
      {"shown", "shown <element>", T::OneWord,
       [](Driver& d, const Words& w) -> json { return Named(d.game_->ui(), w.first).shown(); }},
      {"visible", "visible <element>", T::OneWord,
       [](Driver& d, const Words& w) -> json { return Named(d.game_->ui(), w.first).visible(); }},
      {"text", "text <element>", T::OneWord,
       [](Driver& d, const Words& w) -> json { return Named(d.game_->ui(), w.first).text(); }},
      {"fill", "fill <element>", T::OneWord,
       [](Driver& d, const Words& w) -> json { return static_cast<double>(Named(d.game_->ui(), w.first).fill()); }},
      {"picture", "picture <element>", T::OneWord,
       [](Driver& d, const Words& w) -> json {
         const auto& p = Named(d.game_->ui(), w.first).picture();
         return p ? json(*p) : json(nullptr);
       }},
      {"icon", "icon <list> <row>", T::TwoWords, [](Driver& d, const Words& w) { return rowPart(d, w, true); }},
      {"rows", "rows <element>", T::OneWord,
       [](Driver& d, const Words& w) -> json { return Named(d.game_->ui(), w.first).childCount(); }},
      {"rowtext", "rowtext <list> <row>", T::TwoWords, [](Driver& d, const Words& w) { return rowPart(d, w, false); }},
      {"get", "get <field>", T::OneWord, [](Driver& d, const Words& w) { return d.Get(w.first); }},
      {"pref", "pref <key>", T::OneWord,
       [](Driver& d, const Words& w) -> json {
         auto value = d.store_->Peek(w.first);
         // Null means the key is not stored. A stored number answers as a JSON number and a stored
         // text as a string, so 1 and "1" can be told apart.
         if (!value) return nullptr;
         if (const int* i = std::get_if<int>(&*value)) return *i;
         return std::get<std::string>(*value);
       }},
      {"log", "log", T::Nothing, [](Driver& d, const Words&) { return Drain(d.logLines_); }},
      // Only the number of clicks is ever asked for: the clips are counted, not kept.
      {"clicks", "clicks", T::Nothing,
       [](Driver& d, const Words&) -> json { return d.clicks_ + d.world_.audio.oneShots.size(); }},
      {"opened", "opened", T::Nothing, [](Driver& d, const Words&) { return Drain(d.world_.opener.opened); }},
      {"shares", "shares", T::Nothing,
       [](Driver& d, const Words&) -> json {
         json out = json::array();
         for (const auto& s : d.world_.shares.shares) {
           out.push_back({{"subject", s.subject}, {"text", s.text}, {"title", s.title}});
         }
         d.world_.shares.shares.clear();
         return out;
       }},
      {"adcalls", "adcalls", T::Nothing,
       [](Driver& d, const Words&) {
         // Calls saved from before a restart are already in adCalls_, so appending the running
         // SDK's calls keeps them in order.
         for (auto& call : d.world_.ads().TakeCalls()) d.adCalls_.push_back(std::move(call));
         return Drain(d.adCalls_);
       }},
      {"key", "key <name>", T::OneWord,
       [](Driver& d, const Words& w) -> json {
         const auto key = KeyNamed(w.first);
         if (!key) return Error("no key named \"" + w.first + "\"; the keys are " + KeyNames());
         d.game_->keys().Handle(*key);
         // A space typed into an input arrives as text as well, as the window's keyboard gives it.
         if (*key == Key::Space) d.game_->keys().Type(" ");
         return "ok";
       }},
      {"focus", "focus", T::Nothing,
       [](Driver& d, const Words&) -> json {
         const Element* f = d.game_->keys().focused();
         // Null covers three cases: no focus, focus on something other than a button, such as an
         // input, and a button with no binding.
         if (!f || f->kind() != platform::ui::Kind::Button || !f->binding()) return nullptr;
         return f->binding()->Describe();
       }},
      {"buttons", "buttons", T::Nothing,
       [](Driver& d, const Words&) -> json {
         json out = json::array();
         for (Element* b : d.game_->ui().ClickableButtons()) out.push_back(b->binding()->Describe());
         return out;
       }},
      {"children", "children <element>", T::OneWord,
       [](Driver& d, const Words& w) -> json { return Named(d.game_->ui(), w.first).childCount(); }},
      {"rect", "rect <element> | rect <Handler> [arg]", T::FirstWord,
       [](Driver& d, const Words& w) -> json {
         // A single word is tried as an element first, so an element hides a handler of the same
         // name. With an argument it can only be a handler.
         Element* e = w.second.empty() ? d.game_->ui().Find(w.first) : nullptr;
         if (!e) {
           if (!d.game_->bindings().Find(w.first)) return Error("no element or handler named " + w.first);
           // FindButton prefers a clickable button among several with the same binding, so this is
           // the one `press` would use.
           e = d.game_->FindButton(w.first, w.second);
           if (!e) return Error("no button is bound to " + Trim(w.first + " " + w.second));
         }
         const auto r = e->rect();
         const float k = d.options_.pixelScale;
         // With a pixelScale of 1.5, an x of 10 answers 15 and a width of 25 answers 37.5.
         return json::array({Number(r.x * k), Number(r.y * k), Number(r.w * k), Number(r.h * k)});
       }},
  };
  return commands;
}

std::string Driver::Usage() {
  std::string text;
  // Built from the table that Execute searches, so a command added there is listed here too.
  for (const Command& c : Commands()) text += std::string(c.usage) + "\n";
  return text;
}

json Driver::Execute(const std::string& name, const std::string& restRaw) {
  const auto& commands = Commands();
  const auto command = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return name == c.name; });
  if (command == commands.end()) return Error("unknown command: " + name);
  Words w;
  w.raw = restRaw;
  w.rest = Trim(restRaw);
  std::tie(w.first, w.second) = FirstWord(w.rest);
  // Everything after the first word lands in second, not just one word: "video opened x" gives
  // "video" and "opened x". Trimming removes the extra spaces left when more than one separated
  // them.
  w.second = Trim(w.second);
  bool fits = false;
  // OneWord refuses a further word because it would show up in second. TwoWords means at least
  // two, and FirstWord leaves second optional for the command or the game to judge.
  switch (command->takes) {
    case Command::Takes::Nothing: fits = w.rest.empty(); break;
    case Command::Takes::OneWord: fits = !w.first.empty() && w.second.empty(); break;
    case Command::Takes::FirstWord: fits = !w.first.empty(); break;
    case Command::Takes::TwoWords: fits = !w.first.empty() && !w.second.empty(); break;
    case Command::Takes::Text: fits = !w.rest.empty(); break;
  }
  if (!fits) throw std::runtime_error(std::string("usage: ") + command->usage);
  return command->run(*this, w);
}

json Driver::Get(const std::string& path) {
  const auto& bindings = game_->bindings();
  // The full path is tried as a name first, so brackets are read as an index only when no field
  // has that exact name. Calling the field yields its present value.
  if (const auto* field = bindings.FindField(path)) return (*field)();
  // An array entry: the field followed by [index].
  const auto open = path.rfind('[');
  if (open != std::string::npos && path.back() == ']') {
    const std::string base = path.substr(0, open);
    // For "items[12]", open is 5 and the length 9, so 2 characters from position 6 give "12". The
    // closing bracket comes after open, so the count cannot drop below zero; "items[]" gives an
    // empty text, which ParseIndex refuses.
    const std::string indexText = path.substr(open + 1, path.size() - open - 2);
    const auto* field = bindings.FindField(base);
    if (!field) return Error("no field named " + base);
    json value = (*field)();
    if (!value.is_array()) return Error(base + " is not an array");
    std::size_t index = 0;
    if (!ParseIndex(indexText, index)) return Error("an index is a number from 0, not \"" + indexText + "\"");
    // Checked before indexing, because a non-const json array grows with nulls when indexed past
    // its end, and a missing entry would then answer null.
    if (index >= value.size()) {
      return Error(base + " has " + std::to_string(value.size()) + " entries; there is no entry " + indexText);
    }
    return value[index];
  }
  return Error("no field named " + path);
}

}  // namespace app
