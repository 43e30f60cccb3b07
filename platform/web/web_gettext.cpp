// The catalogues' lookup of the browser's build. Emscripten's C library has
// gettext's functions, but reading a catalogue there fails (its mapping of
// the file), so the browser's build brings its own in their place: the
// catalogue of the language that LANGUAGE names first, read whole from
// <folder>/<language>/LC_MESSAGES/<domain>.mo of the folder bound to the
// domain, with the plural rule of the catalogue's header. The texts are
// UTF-8, as the catalogues are written.
#include <libintl.h>

#include <clocale>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>

// The C library's evaluator of a catalogue's plural rule ("n != 1").
extern "C" unsigned long __pleval(const char* rule, unsigned long n);

namespace {

struct Catalogue {
  std::string file;  // what it was read from; empty: none
  std::unordered_map<std::string, std::string> texts;  // msgid -> its forms, each ended by a NUL
  std::string rule = "n!=1;";
};

std::map<std::string, std::string>& Folders() {
  static std::map<std::string, std::string> folders;
  return folders;
}

std::uint32_t Word(const std::string& data, std::size_t at, bool swapped) {
  if (at + 4 > data.size()) return 0;
  std::uint32_t w = 0;
  std::memcpy(&w, data.data() + at, 4);
  return swapped ? __builtin_bswap32(w) : w;
}

// The string at a table's entry `i`, or false when the file is too short for it.
bool Entry(const std::string& data, std::uint32_t table, std::uint32_t i, bool swapped, std::string& out) {
  const std::uint32_t length = Word(data, table + 8 * std::size_t{i}, swapped);
  const std::uint32_t offset = Word(data, table + 8 * std::size_t{i} + 4, swapped);
  if (std::size_t{offset} + length > data.size()) return false;
  out.assign(data, offset, length);
  return true;
}

void Read(Catalogue& c, const std::string& file) {
  c = Catalogue{};
  c.file = file;
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::uint32_t magic = Word(data, 0, false);
  const bool swapped = magic == 0xde120495u;
  if (!swapped && magic != 0x950412deu) return;
  const std::uint32_t count = Word(data, 8, swapped);
  const std::uint32_t originals = Word(data, 12, swapped);
  const std::uint32_t translations = Word(data, 16, swapped);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string original, translation;
    if (!Entry(data, originals, i, swapped, original) || !Entry(data, translations, i, swapped, translation)) return;
    // "one\0many" for a text with plural forms: looked up by its first.
    original.resize(std::strlen(original.c_str()));
    c.texts[original] = translation + '\0';
  }
  const auto header = c.texts.find("");
  if (header == c.texts.end()) return;
  const std::size_t at = header->second.find("plural=");
  if (at == std::string::npos) return;
  const std::size_t end = header->second.find_first_of(";\n", at);
  c.rule = header->second.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7) + ";";
}

// The catalogue of the domain in the language in use, read when either changed.
const Catalogue* Current(const char* domain) {
  static std::unordered_map<std::string, Catalogue> catalogues;
  if (!domain) return nullptr;
  const auto folder = Folders().find(domain);
  const char* languages = std::getenv("LANGUAGE");
  if (folder == Folders().end() || !languages || !*languages) return nullptr;
  const std::string language(languages, std::strcspn(languages, ":"));
  const std::string file = folder->second + "/" + language + "/LC_MESSAGES/" + domain + ".mo";
  Catalogue& c = catalogues[domain];
  if (c.file != file) Read(c, file);
  return &c;
}

// The n-th of the forms, each ended by a NUL; the last one when there are fewer.
char* Form(const std::string& forms, unsigned long n) {
  std::size_t at = 0;
  for (unsigned long i = 0; i < n; ++i) {
    const std::size_t next = forms.find('\0', at) + 1;
    if (next >= forms.size()) break;
    at = next;
  }
  return const_cast<char*>(forms.c_str() + at);
}

}  // namespace

extern "C" {

char* bindtextdomain(const char* domain, const char* folder) {
  if (!domain) return nullptr;
  if (folder) Folders()[domain] = folder;
  const auto at = Folders().find(domain);
  return at == Folders().end() ? nullptr : const_cast<char*>(at->second.c_str());
}

char* bind_textdomain_codeset(const char*, const char* codeset) { return const_cast<char*>(codeset); }

char* dcngettext(const char* domain, const char* one, const char* many, unsigned long n, int) {
  const char* untranslated = n == 1 ? one : many;
  const Catalogue* c = Current(domain);
  if (!c || !one) return const_cast<char*>(untranslated);
  const auto found = c->texts.find(one);
  if (found == c->texts.end() || found->second.size() <= 1) return const_cast<char*>(untranslated);
  return Form(found->second, many ? __pleval(c->rule.c_str(), n) : 0);
}

char* dcgettext(const char* domain, const char* text, int category) {
  return dcngettext(domain, text, nullptr, 1, category);
}

char* dngettext(const char* domain, const char* one, const char* many, unsigned long n) {
  return dcngettext(domain, one, many, n, LC_MESSAGES);
}

char* dgettext(const char* domain, const char* text) { return dcngettext(domain, text, nullptr, 1, LC_MESSAGES); }

}
