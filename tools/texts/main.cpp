// lifesim_texts: the player-visible texts of the content files, for the
// catalogue template; and the pseudo-language's filter, which makes every
// text 40% longer and puts accents on it, so that a text cut short or left
// out of the catalogue shows at a glance.
//   lifesim_texts content CONTENT_DIR   the content's texts as catalogue entries
//   lifesim_texts pseudo                one text on standard input, made pseudo
//                                       on standard output (for msgfilter)
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tools/texts/Texts.h"

namespace {

// The keys whose strings a player reads, wherever they are in a content file.
// A key's whole value is text: a string, or every string in it.
const std::set<std::string> kTextKeys{"name",           "pages",         "tips",         "officeJobs",
                                      "criminalJobs",   "nextGoal",      "purchaseMessage", "purchaseStory",
                                      "ownedName",      "rentEnded",     "movedOut",     "rentTerm",
                                      "promotionTitles"};
// The content files with texts, in the order their texts go into the template.
const std::vector<std::string> kFiles{"catalogue.json", "jobs.json", "tutorial.json", "settings.json"};

void Collect(const nlohmann::json& value, bool isText, std::vector<std::string>& out) {
  if (value.is_string()) {
    if (isText && !value.get<std::string>().empty()) out.push_back(value.get<std::string>());
  } else if (value.is_array()) {
    for (const auto& item : value) Collect(item, isText, out);
  } else if (value.is_object()) {
    for (const auto& [key, item] : value.items()) Collect(item, isText || kTextKeys.count(key) > 0, out);
  }
}

int Content(const std::string& dir) {
  // Each text once, with every file it is in.
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> files;
  for (const auto& file : kFiles) {
    std::ifstream in(dir + "/" + file);
    if (!in) {
      std::cerr << "lifesim_texts: cannot read " << dir << "/" << file << "\n";
      return 1;
    }
    std::vector<std::string> found;
    try {
      Collect(nlohmann::json::parse(in), false, found);
    } catch (const nlohmann::json::exception& e) {
      std::cerr << "lifesim_texts: " << dir << "/" << file << ": " << e.what() << "\n";
      return 1;
    }
    for (const auto& text : found) {
      auto& where = files[text];
      if (where.empty()) order.push_back(text);
      if (where.empty() || where.back() != "content/" + file) where.push_back("content/" + file);
    }
  }
  for (const auto& text : order) {
    std::cout << "\n#:";
    for (const auto& f : files[text]) std::cout << " " << f;
    std::cout << "\n" << texts::PoString("msgid", text) << texts::PoString("msgstr", "");
  }
  return 0;
}

// The two texts that are settings for numbers, not words, take the German
// ones, so that the pseudo-language shows grouped digits and an amount that
// stays on one line (a no-break space before its sign).
int Pseudo() {
  const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  const char* context = std::getenv("MSGFILTER_MSGCTXT");
  const std::string ctx = context ? context : "";
  if (ctx == "digit group separator") {
    std::cout << ".";
  } else if (ctx == "an amount of money") {
    std::cout << "%1$s\xC2\xA0$";
  } else {
    std::cout << texts::Pseudo(text);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc >= 2 ? argv[1] : "";
  if (what == "content" && argc == 3) return Content(argv[2]);
  if (what == "pseudo" && argc == 2) return Pseudo();
  std::cerr << "usage: lifesim_texts content CONTENT_DIR | lifesim_texts pseudo < TEXT\n";
  return 2;
}
