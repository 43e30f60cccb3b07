#pragma once
// The words a player reads, in the player's language. Every text is written
// in the code and the content files in English, and looked up in the
// catalogue of the language in use (GNU gettext, domain "lifesim"); English
// itself is the untranslated text. A text is a whole sentence with numbered
// placeholders ("You bought %1$s coins."), so a translation can put each
// part where its language wants it; a count chooses its plural form through
// the catalogue; numbers and money are written as the language writes them,
// for display only.
//
// The language is one per process, as gettext's is: the window and the
// driver choose it once at start, and again when the player picks another
// one on the settings screen.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::words {

// Marks a text for the catalogue where it is written, without looking it
// up there (it is looked up later with Tr).
#define N_(text) text
// The same for a sentence with a count, in its English forms for one and
// for many, kept together as a Plural (looked up later with TrN).
#define NN_(one, many) one, many
struct Plural {
  const char* one;
  const char* many;
};

// A language the game ships, by its code.
struct Language {
  std::string code;  // "de"
  std::string name;  // its own name for itself: "Deutsch"
};

// English, German and Spanish, in the order the settings screen offers them.
const std::vector<Language>& Shipped();
bool IsShipped(std::string_view code);

// The shipped language the environment asks for: the first of LANGUAGE's
// list, then LC_ALL, LC_MESSAGES and LANG (the first of these three that is
// set), whose language part is shipped; English when none is. getenv is
// passed in so that tests can give any environment.
std::string FromEnvironment(const char* (*getenv)(const char*));

// The environment's locale for numbers and what it puts between groups of
// three digits: a language in use whose locale it is writes its numbers so,
// in place of its catalogue's choice.
void NoteLocale(const std::string& locale, const std::string& separator);

// Turns the catalogue of a language on: "en" (or "") shows the untranslated
// texts; any other code reads <localeDir>/<code>/LC_MESSAGES/lifesim.mo.
// Returns false, and keeps English, when that catalogue is not there.
bool Use(const std::string& code, const std::filesystem::path& localeDir);
// The player's choice on the settings screen ("" for the system's
// language), kept until the front-end takes it: the window then sets the
// game up again in that language; the driver keeps the language it was
// started in, so that its answers stay the same.
void Choose(const std::string& code);
std::optional<std::string> TakeChoice();

// The language in use ("en" when untranslated).
const std::string& Current();
// Counts every change of language, so that a front-end sees one happen.
unsigned Changes();

// The text in the language in use.
std::string Tr(const char* text);
// The same, for a text whose English alone does not say what it means: the
// context tells the two apart and is shown to translators.
std::string TrC(const char* context, const char* text);
// The form of a sentence for a count: "%1$s day" or "%1$s days" in English,
// as many forms as the language has in its catalogue.
std::string TrN(const char* one, const char* many, long long count);
std::string TrN(const Plural& text, long long count);
// A text looked up at run time (a content file's name, a stored choice).
std::string TrText(const std::string& text);

// Puts the arguments in for %1$s, %2$s, ... (and %% for a per cent sign).
// A placeholder without an argument is left as it is.
std::string Format(std::string_view pattern, std::initializer_list<std::string> args);
// An integer as the language writes it: digit groups of three with the
// language's separator (none in English, which stays as plain digits), and
// a true minus sign.
std::string Number(long long value);
// An amount of money: "$1600" in English, "1.600 $" in German.
std::string Money(long long value);

}  // namespace platform::words
