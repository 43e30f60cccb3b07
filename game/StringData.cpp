/*
 * Builds the player-facing lists of what each job requires and hands them to the bindings. Start
 * puts every text together through Needs, which translates the heading and the items on the spot,
 * and stores the finished strings. They therefore stay in the language in force when Start ran,
 * and a change of language shows only after Start runs again. Before Start both lists are empty.
 */
#include "game/StringData.h"

#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/words.h"

namespace game {

namespace {

// A requirement text: what a job needs, one item a line, under a heading,
// in the player's language.
std::string Needs(std::initializer_list<const char*> names) {
  // An item goes on a line of its own and the text ends with a line break: where the words stay
  // untranslated, Needs({"Shoes"}) gives "You need\nShoes\n".
  std::string text = platform::words::Tr("You need");
  for (const char* name : names) text += "\n" + platform::words::TrText(name);
  return text + "\n";
}

}  // namespace

void StringData::Start() {
  // Position decides which job a text belongs to, so entries must stay in job order. Office job 1
  // needs nothing; its empty text holds place 0 so that job 2 finds "Shoes" at index 1.
  jobRequirements = {
      std::string(),
      Needs({"Shoes"}),
      Needs({"Shoes", "Rent Basement", "Basic Mathematics"}),
      Needs({"Shoes", "Bicycle", "Rent Basement", "Basic Mathematics"}),
      Needs({"Shoes", "Car", "Rent Basement", "Basic Mathematics", "Driving License"}),
      Needs({"Shoes", "Car", "Rent Basement", "Study at School", "Driving License"}),
      Needs({"Shoes", "Car", "Rent Apartment", "Vocational Training", "Driving License"}),
      Needs({"Shoes", "Car", "Rent Apartment", "Study at College", "Driving License", "Learn Management"}),
      Needs({"Shoes", "Truck", "House", "Study at College", "Driving License", "Liquor License"}),
      Needs({"Shoes", "Truck", "House", "Study at College", "Driving License", "Liquor License", "Learn Accounting"}),
      Needs({"Shoes", "Sports Car", "Luxury Apartment", "Study at University", "Driving License", "Learn Laws", "Learn Business"}),
      Needs({"Shoes", "Airplane", "Mansion", "Study at University", "Driving License", "Learn Management", "Learn Laws", "Learn Business"}),
  };
  // No empty first entry here: criminal job 1 already has requirements, at index 0.
  criminalJobRequirements = {
      Needs({"Shoes", "Knife", "Pickpocket - Thief Skills"}),
      Needs({"Shoes", "Rent Basement", "Gun", "Pickpocket - Thief Skills", "Novice - Weapon Skills"}),
      Needs({"Shoes", "Gun", "Pickpocket - Thief Skills", "Novice - Weapon Skills", "Driving License"}),
      Needs({"Shoes", "Gun", "Rent Apartment", "Pickpocket - Thief Skills", "Mobster - Weapon Skills"}),
      Needs({"Shoes", "Gun", "Rent Apartment", "Burglar - Thief Skills", "Mobster - Weapon Skills"}),
      Needs({"Shoes", "Car", "Gun", "House", "Burglar - Thief Skills", "Mobster - Weapon Skills", "Driving License"}),
      Needs({"Shoes", "House", "Assault Rifle", "Bulletproof Vest", "Hitman - Weapon Skills", "Master Thief - Thief Skills"}),
      Needs({"Shoes", "Truck", "House", "Assault Rifle", "Bulletproof Vest", "Explosives", "Hitman - Weapon Skills", "Master Thief - Thief Skills", "Driving License"}),
  };
}

void StringData::Bind(platform::Bindings& b) {
  // The getters capture this object and return a copy of the list as it is when called, so the
  // object must outlive their use.
  b.Field("StringData.jobRequirements", [this] { return jobRequirements; });
  b.Field("StringData.criminalJobRequirements", [this] { return criminalJobRequirements; });
}

}  // namespace game
