#include "platform/words.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <utility>

// glibc's gettext remembers the translations it found; a change of the
// LANGUAGE variable is seen once this counter moves.
#ifdef __GLIBC__
extern "C" int _nl_msg_cat_cntr;
#endif

namespace platform::words {

namespace {

constexpr const char* kDomain = "lifesim";
constexpr const char* kMinus = "\xE2\x88\x92";

struct State {
  std::string code = "en";
  bool translated = false;
  unsigned changes = 0;
  std::string separator;  // between groups of three digits; none in English
  std::string money = "$%1$s";
  std::optional<std::string> choice;
  std::string localeLanguage, localeSeparator;
};

State& S() {
  static State state;
  return state;
}

// The language part of a locale name: "de" of "de_AT.UTF-8@euro".
std::string LanguagePart(std::string_view name) {
  const std::size_t end = name.find_first_of("_.@");
  return std::string(name.substr(0, end));
}

// gettext reads LANGUAGE only when the messages' locale is not the plain C
// one; the C locale in UTF-8 keeps English's behaviour for everything else.
void LetLanguageCount() {
  const char* now = std::setlocale(LC_MESSAGES, nullptr);
  if (now && std::strcmp(now, "C") != 0 && std::strcmp(now, "POSIX") != 0) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_MESSAGES, name)) return;
  }
}

}  // namespace

const std::vector<Language>& Shipped() {
  static const std::vector<Language> languages{{"en", "English"}, {"de", "Deutsch"}, {"es", "Espa\xC3\xB1ol"}};
  return languages;
}

bool IsShipped(std::string_view code) {
  for (const auto& l : Shipped()) {
    if (l.code == code) return true;
  }
  return false;
}

std::string FromEnvironment(const char* (*getenv)(const char*)) {
  std::vector<std::string> wanted;
  if (const char* list = getenv("LANGUAGE"); list && *list) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      wanted.push_back(LanguagePart(rest.substr(0, colon)));
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = getenv(name); value && *value) {
      wanted.push_back(LanguagePart(value));
      break;
    }
  }
  for (const auto& code : wanted) {
    if (IsShipped(code)) return code;
  }
  return "en";
}

void NoteLocale(const std::string& locale, const std::string& separator) {
  S().localeLanguage = LanguagePart(locale);
  S().localeSeparator = separator;
}

bool Use(const std::string& code, const std::filesystem::path& localeDir) {
  State& s = S();
  const bool english = code.empty() || code == "en";
  std::error_code ec;
  const bool found = !english && std::filesystem::is_regular_file(localeDir / code / "LC_MESSAGES" / "lifesim.mo", ec);
  if (found) {
    LetLanguageCount();
    ::setenv("LANGUAGE", code.c_str(), 1);
    bindtextdomain(kDomain, localeDir.c_str());
    // The texts come in UTF-8 whatever the locale's own character set.
    bind_textdomain_codeset(kDomain, "UTF-8");
  }
  s.code = found ? code : "en";
  s.translated = found;
#ifdef __GLIBC__
  ++_nl_msg_cat_cntr;
#endif
  ++s.changes;
  // What the translators chose for numbers and money; English keeps plain digits.
  // TRANSLATORS: what goes between groups of three digits, as in 1.234
  // ("." in German); "none" writes plain digits.
  const std::string separator = TrC("digit group separator", "none");
  s.separator = separator == "none" ? "" : separator;
  if (found && code == s.localeLanguage && !s.localeSeparator.empty()) s.separator = s.localeSeparator;
  // TRANSLATORS: an amount of the game's dollars; %1$s is the number.
  s.money = TrC("an amount of money", "$%1$s");
  return found || english;
}

void Choose(const std::string& code) { S().choice = code; }

std::optional<std::string> TakeChoice() { return std::exchange(S().choice, std::nullopt); }

const std::string& Current() { return S().code; }
unsigned Changes() { return S().changes; }

std::string Tr(const char* text) { return S().translated ? dgettext(kDomain, text) : text; }

std::string TrC(const char* context, const char* text) {
  if (!S().translated) return text;
  // The catalogue keeps a context and its text joined by an EOT character.
  const std::string key = std::string(context) + '\x04' + text;
  const char* found = dgettext(kDomain, key.c_str());
  return found == key.c_str() || std::strcmp(found, key.c_str()) == 0 ? text : found;
}

std::string TrN(const char* one, const char* many, long long count) {
  // The plural rule reads the size of the count; a negative one takes the form of its size.
  const unsigned long long size =
      count < 0 ? 0ULL - static_cast<unsigned long long>(count) : static_cast<unsigned long long>(count);
  if (!S().translated) return size == 1 ? one : many;
  return dngettext(kDomain, one, many, static_cast<unsigned long>(size));
}

std::string TrN(const Plural& text, long long count) { return TrN(text.one, text.many, count); }

std::string TrText(const std::string& text) { return text.empty() ? text : Tr(text.c_str()); }

std::string Format(std::string_view pattern, std::initializer_list<std::string> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    if (pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // %N$s: N from 1 to 9.
    if (i + 3 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' && pattern[i + 2] == '$' &&
        pattern[i + 3] == 's') {
      const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < args.size()) {
        out += *(args.begin() + n);
        i += 3;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string Number(long long value) {
  const State& s = S();
  if (s.separator.empty()) return std::to_string(value);
  const unsigned long long size =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  const std::string digits = std::to_string(size);
  std::string out = value < 0 ? kMinus : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += s.separator;
    out += digits[i];
  }
  return out;
}

std::string Money(long long value) { return Format(S().money, {Number(value)}); }

}  // namespace platform::words
