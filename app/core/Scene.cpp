#include "app/core/Scene.h"

#include "screens/JobLocks.h"
#include "screens/JobTable.h"
#include "platform/words.h"
#include "shell/Keyboard.h"

namespace app {

using platform::ui::Binding;
using platform::ui::Element;
using platform::ui::Kind;
using platform::ui::Rect;
using platform::ui::Tree;
namespace words = platform::words;

namespace {

// Short names for the screen's size. Widths and right-hand columns are worked out from W and
// bottom edges from H, but many columns are plain numbers, so a change of screen size means
// checking those by hand.
constexpr float W = kScreenWidth;
constexpr float H = kScreenHeight;
constexpr float kTop = 56;          // height of the top bar
constexpr float kBottom = 64;       // height of the bottom bar
// The gap at the screen's edges and between columns. Two columns are each (W - 3 * kMargin) / 2
// wide; the first ends at W / 2 - kMargin / 2 and the second starts at W / 2 + kMargin / 2, which
// leaves exactly one margin between them and one at the right edge.
constexpr float kMargin = 16;

// A small builder that keeps the scene's code short.
class Builder {
 public:
  explicit Builder(Tree& ui) : ui_(ui) {}

  Element& Panel(Element& parent, const std::string& name, Rect r, const std::string& style = "", bool shown = true) {
    Element& e = ui_.Add(parent, name, Kind::Panel, r);
    e.SetStyle(style);
    if (!shown) e.Hide();
    return e;
  }
  Element& Label(Element& parent, const std::string& name, Rect r, const std::string& text,
                 const std::string& style = "") {
    Element& e = ui_.Add(parent, name, Kind::Label, r);
    // Every text of the scene is shown in the player's language.
    e.SetText(words::TrText(text));
    e.SetStyle(style);
    return e;
  }
  Element& Image(Element& parent, const std::string& name, Rect r, std::optional<std::string> picture,
                 const std::string& style = "") {
    Element& e = ui_.Add(parent, name, Kind::Image, r);
    e.SetPicture(std::move(picture));
    e.SetStyle(style);
    return e;
  }
  Element& Button(Element& parent, const std::string& name, Rect r, const std::string& text,
                  const std::string& handler, std::optional<std::string> arg = std::nullopt,
                  const std::string& style = "button") {
    Element& e = ui_.Add(parent, name, Kind::Button, r);
    e.SetText(words::TrText(text));
    e.SetStyle(style);
    e.Bind(Binding{handler, std::move(arg)});
    return e;
  }
  Element& Input(Element& parent, const std::string& name, Rect r, const std::string& style = "input") {
    Element& e = ui_.Add(parent, name, Kind::Input, r);
    e.SetStyle(style);
    return e;
  }
  Element& Bar(Element& parent, const std::string& name, Rect r, const std::string& style) {
    Element& e = Image(parent, name, r, std::nullopt, style);
    e.SetFill(1.0f);
    return e;
  }

  // A readout group: cash and bank labels, and for a full group the two bars
  // and texts. The captions' column holds a caption half as long again as
  // the English one at its full size.
  void Readout(Element& parent, const std::string& group, float y, bool full, bool needsShown = true) {
    constexpr float kCaption = 88;
    constexpr float kBarWidth = 250 - 4 - kMargin - kCaption;
    Label(parent, group + ".cashCaption", {kMargin, y, kCaption, 22}, N_("Cash"), "caption");
    Label(parent, group + ".cashText", {kMargin + kCaption, y, 190 - kMargin - kCaption, 22}, "0", "money");
    Label(parent, group + ".bankCaption", {190, y, 64, 22}, N_("Bank"), "caption");
    Label(parent, group + ".bankCashText", {254, y, 90, 22}, "0", "money");
    if (!full) return;
    Element& hungerCaption =
        Label(parent, group + ".hungerCaption", {kMargin, y + 28, kCaption, 20}, N_("Hunger"), "caption");
    Element& hungerBar = Bar(parent, group + ".hungerProgress", {kMargin + kCaption, y + 30, kBarWidth, 16}, "bar.hunger");
    Element& hungerText = Label(parent, group + ".hungerText", {250, y + 28, 94, 20}, "150 / 150", "value");
    Element& healthCaption =
        Label(parent, group + ".healthCaption", {kMargin, y + 54, kCaption, 20}, N_("Health"), "caption");
    Element& healthBar = Bar(parent, group + ".healthProgress", {kMargin + kCaption, y + 56, kBarWidth, 16}, "bar.health");
    Element& healthText = Label(parent, group + ".healthText", {250, y + 54, 94, 20}, "150 / 150", "value");
    if (!needsShown) {
      for (Element* e : {&hungerCaption, &hungerBar, &hungerText, &healthCaption, &healthBar, &healthText}) e->Hide();
    }
  }

  // A sub-panel over the whole screen with its title and back button, and
  // beside that button the place of the feedback line, where a press's line
  // covers no readout, title or control.
  Element& SubPanel(Element& root, const std::string& name, const std::string& title, const std::string& backHandler,
                    bool feedback = true) {
    Element& p = Panel(root, name, {0, 0, W, H}, "subpanel", false);
    Label(p, name + ".title", {kMargin, 8, W - 2 * kMargin, 36}, title, "title");
    Button(p, name + ".back", {kMargin, H - 52, 120, 40}, N_("Back"), backHandler, name, "button.back");
    if (feedback) FeedbackPlace(p, name, {kMargin + 128, H - 50, W - 2 * kMargin - 128, 36});
    return p;
  }
  // The feedback line's place on a screen of the bottom bar: just above the bar.
  void ScreenFeedbackPlace(Element& screen) {
    FeedbackPlace(screen, screen.name(), {kMargin, H - kBottom - 32, W - 2 * kMargin, 28});
  }
  void FeedbackPlace(Element& parent, const std::string& screen, Rect r) {
    Panel(parent, screen + ".feedbackPlace", r, "place.feedback");
  }

  // A list of rows: each row a button whose children are the name label,
  // the price label and the status icon, in that order.
  void List(Element& parent, const std::string& name, float y, const std::vector<std::string>& names,
            const std::vector<int>& prices, const std::string& handler, const std::string& rowPrefix,
            bool markCurrent, const std::vector<std::string>* terms) {
    const float rowHeight = 54;
    Element& list = Panel(parent, name, {0, y, W, rowHeight * static_cast<float>(names.size())}, "list");
    for (std::size_t i = 0; i < names.size(); ++i) {
      const float ry = y + rowHeight * static_cast<float>(i);
      const std::string row = rowPrefix + std::to_string(i);
      Element& r = Button(list, row, {kMargin, ry + 3, W - 2 * kMargin, rowHeight - 6}, "", handler, std::to_string(i),
                          "row");
      // A rented lodging says how long its rent lasts, under its name.
      const std::string term = terms && i < terms->size() && !(*terms)[i].empty() ? words::TrText((*terms)[i]) : "";
      Label(r, row + ".name", term.empty() ? Rect{kMargin + 12, ry + 8, 200, 38} : Rect{kMargin + 12, ry + 4, 200, 26},
            words::TrText(names[i]), "row.name");
      const std::string priceText = words::Money(prices[i]);
      const Rect price = markCurrent ? Rect{230, ry + 4, 70, 30} : Rect{230, ry + 8, 70, 38};
      Label(r, row + ".price", price, priceText, "row.price");
      Image(r, row + ".icon", {306, ry + 14, 26, 26}, "cross", "row.icon");
      // The lodging lived in and the transport in use say so; the shop sets it.
      if (markCurrent) Label(r, row + ".current", {230, ry + 34, 70, 14}, N_("current"), "row.current").Hide();
      if (!term.empty()) Label(r, row + ".term", {kMargin + 12, ry + 30, 200, 16}, priceText + " " + term, "caption");
    }
  }

 private:
  Tree& ui_;
};

// A gain or a loss with its sign: "+20", "\u22124" (a true minus sign, as the feedback line writes it).
std::string Signed(long long v) {
  const long long size = v < 0 ? -v : v;
  return (v < 0 ? "\xE2\x88\x92" : "+") + words::Number(size);
}

void CharacterCreation(Builder& b, Element& root) {
  Element& p = b.Panel(root, "playerInfoPanel", {0, 0, W, H}, "screen", false);
  b.Label(p, "playerInfoPanel.title", {kMargin, 16, W - 2 * kMargin, 40}, N_("Create your character"), "title");
  b.Label(p, "playerInfoPanel.nameCaption", {kMargin, 70, 80, 36}, N_("Name"), "caption");
  // Return in the name field presses N_("Start Life").
  b.Input(p, "nameText", {100, 70, W - 100 - kMargin, 36}).Bind(Binding{"GameManager.OnClickProceed", std::nullopt});
  b.Label(p, "playerInfoPanel.genderCaption", {kMargin, 118, 80, 36}, N_("Gender"), "caption");
  b.Label(p, "genderText", {100, 118, 120, 36}, N_("Male"), "value");
  b.Button(p, "genderButton", {230, 118, W - 230 - kMargin, 36}, N_("Switch"), "GameManager.OnClickGenderChange");
  b.Label(p, "playerInfoPanel.portraitCaption", {kMargin, 166, W - 2 * kMargin, 24}, N_("Choose a portrait"), "caption");
  Element& male = b.Panel(p, "maleProfiles", {0, 194, W, 80}, "profiles");
  Element& female = b.Panel(p, "femaleProfiles", {0, 194, W, 80}, "profiles", false);
  for (int n = 1; n <= 8; ++n) {
    Element& group = n <= 4 ? male : female;
    const float x = kMargin + static_cast<float>((n - 1) % 4) * 84;
    Element& button = b.Button(group, "profileButton" + std::to_string(n), {x, 198, 76, 76}, "",
                               "GameManager.OnClickChooseAvatar", std::to_string(n), "portrait");
    button.SetPicture("Profile" + std::to_string(n));
  }
  b.Image(p, "avatarImageInfo", {W / 2 - 64, 300, 128, 128}, std::nullopt, "avatar");
  b.Button(p, "proceedButton", {kMargin, H - 80, W - 2 * kMargin, 52}, N_("Start Life"), "GameManager.OnClickProceed",
           std::nullopt, "button.primary");
}

void MainScreen(Builder& b, Element& root, const core::Content& c) {
  Element& p = b.Panel(root, "mainPanel", {0, kTop, W, H - kTop - kBottom}, "screen", false);
  b.Image(p, "avatarImage", {kMargin, kTop + 10, 88, 88}, std::nullopt, "avatar");
  // Who the character is, beside the portrait; the summary's rows below it
  // have the screen's width, so that every value keeps one type size.
  b.Label(p, "playerNameText", {116, kTop + 36, W - 116 - kMargin, 36}, "", "value.name");
  const char* captions[] = {N_("Age"), N_("Education"), N_("Transport"), N_("Lodging"), N_("Rent")};
  const char* names[] = {"ageText", "educationText", "transportText", "lodgingText", "rentText"};
  for (int i = 0; i < 5; ++i) {
    const float y = kTop + 104 + static_cast<float>(i) * 24;
    Element& caption = b.Label(p, std::string("mainPanel.") + names[i] + "Caption", {kMargin, y, 96, 24}, captions[i],
                               "caption");
    Element& value = b.Label(p, names[i], {kMargin + 100, y, W - 2 * kMargin - 100, 24}, "", "value.line");
    // The rent row shows only while a rent runs; the summary sets it.
    if (i == 4) {
      caption.Hide();
      value.Hide();
    }
  }
  b.Readout(p, "mainPanelInfo", kTop + 230, true);
  b.Button(p, "eatButton", {kMargin, kTop + 312, (W - 3 * kMargin) / 2, 48}, N_("Eat"), "MainPanelScript.OnClickHunger",
           std::nullopt, "button.primary");
  b.Button(p, "healButton", {W / 2 + kMargin / 2, kTop + 312, (W - 3 * kMargin) / 2, 48}, N_("Heal"),
           "MainPanelScript.OnClickHealth", std::nullopt, "button.primary");

  b.Button(p, "lifeButton", {kMargin, kTop + 368, W - 2 * kMargin, 48}, N_("Your Life"), "LifePanelScript.OnClickLife",
           std::nullopt, "button.big");
  // The next step toward a better job; the main screen writes it each time it shows.
  Element& goal = b.Panel(p, "nextGoalCard", {kMargin, kTop + 422, W - 2 * kMargin, 62}, "card");
  b.Label(goal, "nextGoalText", {kMargin + 12, kTop + 425, W - 2 * kMargin - 24, 56}, "", "note");
  b.ScreenFeedbackPlace(p);
  // The rows of the life's story are made by the view itself, a page at a time.
  Element& life = b.SubPanel(root, "lifePanel", N_("Your Life"), "LifePanelScript.OnClickBack", false);
  b.Label(life, "lifePanel.page", {kMargin, 52, W - 2 * kMargin, 28}, "", "caption");
  b.Panel(life, "lifeContent", {0, 84, W, 460}, "list");
  b.Button(life, "lifePanel.newer", {150, H - 52, 92, 40}, N_("Newer"), "LifePanelScript.OnClickNewer", std::nullopt,
           "button.small");
  b.Button(life, "lifePanel.older", {252, H - 52, 92, 40}, N_("Older"), "LifePanelScript.OnClickOlder", std::nullopt,
           "button.small");

  Element& food = b.SubPanel(root, "hungerPanel", N_("Food"), "MainPanelScript.OnClickBack");
  b.Readout(food, "hungerPanelInfo", 52, true);
  for (std::size_t i = 0; i < c.foods.size(); ++i) {
    const auto& f = c.foods[i];
    b.Button(food, "foodRow" + std::to_string(i), {kMargin, 140 + 58 * static_cast<float>(i), W - 2 * kMargin, 52},
             words::TrText(f.name) + "\n" +
                 words::Format(words::Tr("Hunger %1$s  Health %2$s  %3$s"),
                               {Signed(f.hungerGain), Signed(-static_cast<long long>(f.healthLost)), words::Money(f.price)}),
             "MainPanelScript.OnClickBuyFood", std::to_string(i), "row");
  }
  Element& medicine = b.SubPanel(root, "healthPanel", N_("Medicine"), "MainPanelScript.OnClickBack");
  b.Readout(medicine, "healthPanelInfo", 52, true);
  for (std::size_t i = 0; i < c.medicines.size(); ++i) {
    const auto& m = c.medicines[i];
    b.Button(medicine, "medicineRow" + std::to_string(i),
             {kMargin, 140 + 58 * static_cast<float>(i), W - 2 * kMargin, 52},
             words::TrText(m.name) + "\n" +
                 words::Format(words::Tr("Health %1$s  Hunger %2$s  %3$s"),
                               {Signed(m.healthGain), Signed(-static_cast<long long>(m.hungerLost)), words::Money(m.price)}),
             "MainPanelScript.OnClickBuyMedicine", std::to_string(i), "row");
  }
}

template <std::size_t N>
void JobButtons(Builder& b, Element& panel, const std::string& prefix, const std::string& handler,
                const std::array<screens::JobRow, N>& jobs, const std::vector<std::string>& titles, float y0) {
  const float height = (H - 60 - y0) / static_cast<float>(N);
  for (std::size_t i = 0; i < N; ++i) {
    const auto& job = jobs[i];
    const std::string n = std::to_string(i + 1);
    const float y = y0 + height * static_cast<float>(i);
    Element& row = b.Button(panel, prefix + n, {kMargin, y, W - 2 * kMargin, height - 4},
                            words::TrText(titles[i]) + "\n" + screens::PaysText(job), handler + n, std::nullopt, "row.job");
    // Shown while the job cannot be worked; the job screen sets it each time it opens.
    const float side = std::min(18.0f, height - 12);
    b.Image(row, prefix + n + "Lock", {W - kMargin - side - 10, y + (height - 4 - side) / 2, side, side}, "lock",
            "row.lock")
        .Hide();
  }
}

// Eat and Heal at the foot of a job list open the shops over it, one press
// away from work; the shop's back button comes back to the list.
void ShopsFromJobList(Builder& b, Element& list) {
  const std::string name = list.name();
  // Eat and Heal share the back button's row and the jobs fill the screen
  // down to it, so the feedback line has the right of the title's band: the
  // title keeps the left, with all its words.
  if (Element* title = list.child(0)) title->SetRect({kMargin, 8, 168, 36});
  b.FeedbackPlace(list, name, {kMargin + 176, 4, W - 2 * kMargin - 176, 42});
  b.Button(list, name + ".eat", {150, H - 52, 92, 40}, N_("Eat"), "MainPanelScript.OnClickEatFrom", name, "button.small");
  b.Button(list, name + ".heal", {252, H - 52, 92, 40}, N_("Heal"), "MainPanelScript.OnClickHealFrom", name,
           "button.small");
}

void JobScreen(Builder& b, Element& root, const core::Content& c) {
  Element& p = b.Panel(root, "jobsPanel", {0, kTop, W, H - kTop - kBottom}, "screen", false);
  b.Label(p, "jobsPanel.title", {kMargin, kTop + 8, W - 2 * kMargin, 36}, N_("Work"), "title");
  b.Button(p, "officeJobsButton", {kMargin, kTop + 60, W - 2 * kMargin, 64}, N_("Office Jobs"), "JobsPanelScript.OnClickJobs",
           std::nullopt, "button.big");
  b.Button(p, "criminalJobsButton", {kMargin, kTop + 136, W - 2 * kMargin, 64}, N_("Criminal Jobs"),
           "JobsPanelScript.OnClickCriminalJobs", std::nullopt, "button.big");
  b.Button(p, "bankButton", {kMargin, kTop + 212, W - 2 * kMargin, 64}, N_("Bank"), "JobsPanelScript.OnClickBank",
           std::nullopt, "button.big");
  b.ScreenFeedbackPlace(p);

  Element& office = b.SubPanel(root, "officeJobsPanel", N_("Office Jobs"), "JobsPanelScript.OnClickBack", false);
  // The readouts start below the title band's shadow, as on the shops.
  b.Readout(office, "officeJobsPanelInfo", 52, true);
  JobButtons(b, office, "officeJob", "JobsPanelScript.OnClickJob", screens::OfficeJobs(), c.officeJobTitles, 128);
  ShopsFromJobList(b, office);
  Element& criminal = b.SubPanel(root, "criminalJobsPanel", N_("Criminal Jobs"), "JobsPanelScript.OnClickBack", false);
  b.Readout(criminal, "criminalJobsPanelInfo", 52, true);
  JobButtons(b, criminal, "criminalJob", "JobsPanelScript.OnClickCriminalJob", screens::CriminalJobs(),
             c.criminalJobTitles, 128);
  ShopsFromJobList(b, criminal);

  Element& bank = b.SubPanel(root, "bankPanel", N_("Bank"), "JobsPanelScript.OnClickBack");
  // The bank shows money only: its hunger and health readouts are never written.
  b.Readout(bank, "bankPanelInfo", 56, true, false);
  b.Label(bank, "bankPanel.amountCaption", {kMargin, 100, W - 2 * kMargin, 24}, N_("Amount"), "caption");
  b.Input(bank, "inputFieldText", {kMargin, 128, W - 2 * kMargin, 44});
  b.Button(bank, "depositButton", {kMargin, 188, (W - 3 * kMargin) / 2, 52}, N_("Deposit"), "JobsPanelScript.OnClickDeposit",
           std::nullopt, "button.primary");
  b.Button(bank, "withdrawButton", {W / 2 + kMargin / 2, 188, (W - 3 * kMargin) / 2, 52}, N_("Withdraw"),
           "JobsPanelScript.OnClickWithdraw", std::nullopt, "button.primary");
}

struct ShopSpec {
  const char* panel;
  const char* title;
  const char* group;
  const char* list;
  const char* rowPrefix;
  const char* handler;
  const std::vector<std::string>* names;
  const std::vector<int>* prices;
  bool markCurrent = false;
  const std::vector<std::string>* terms = nullptr;  // a rent's term by row, for the rented lodgings
};

void ShopScreen(Builder& b, Element& root, const std::string& screen, const std::string& title, const std::string& script,
                const std::vector<std::pair<std::string, std::string>>& openers, const std::vector<ShopSpec>& shops) {
  Element& p = b.Panel(root, screen, {0, kTop, W, H - kTop - kBottom}, "screen", false);
  b.Label(p, screen + ".title", {kMargin, kTop + 8, W - 2 * kMargin, 36}, title, "title");
  for (std::size_t i = 0; i < openers.size(); ++i) {
    b.Button(p, screen + ".open" + std::to_string(i), {kMargin, kTop + 60 + 76 * static_cast<float>(i), W - 2 * kMargin, 64},
             openers[i].first, script + "." + openers[i].second, std::nullopt, "button.big");
  }
  b.ScreenFeedbackPlace(p);
  for (const auto& s : shops) {
    Element& sub = b.SubPanel(root, s.panel, s.title, script + ".OnClickBack");
    b.Readout(sub, s.group, 52, false);
    b.List(sub, s.list, 86, *s.names, *s.prices, s.handler, s.rowPrefix, s.markCurrent, s.terms);
  }
}

void SettingsScreen(Builder& b, Element& root, const core::Content& c, Controls controls) {
  const bool developer = controls == Controls::Developer;
  const bool promotions = developer || !c.settings.promotionTitles.empty();
  Element& p = b.Panel(root, "settingsPanel", {0, kTop, W, H - kTop - kBottom}, "screen", false);
  b.Label(p, "settingsPanel.title", {kMargin, kTop + 8, W - 2 * kMargin, 32}, N_("Settings"), "title");
  const float bw = (W - 3 * kMargin) / 2;
  const float left = kMargin, right = W / 2 + kMargin / 2;
  // A player's screen closes up the places of the buttons it leaves out:
  // the coin store, and N_("Rate in Store"), which on a desktop opens the very
  // page N_("Rate") does.
  const float soundY = kTop + 48, rateY = kTop + 100;
  const Rect share = developer ? Rect{left, kTop + 152, bw, 44} : Rect{right, kTop + 48, bw, 44};
  const float policyY = developer ? kTop + 204 : kTop + 152;
  Element& sound = b.Button(p, "soundButton", {left, soundY, bw, 44}, N_("Sound"), "SettingsPanelScript.OnClickSound");
  b.Image(sound, "soundImage", {left + 8, soundY + 8, 28, 28}, std::nullopt, "icon");
  Element& store = b.Button(p, "storeButton", {right, kTop + 48, bw, 44}, N_("Coin Store"), "SettingsPanelScript.OnClikcStore");
  b.Button(p, "rateButton", {left, rateY, bw, 44}, N_("Rate"), "SettingsPanelScript.OnClickRate");
  b.Button(p, "moreAppsButton", {right, rateY, bw, 44}, N_("More Apps"), "SettingsPanelScript.OnClickMoreApps");
  b.Button(p, "shareButton", share, N_("Share"), "ShareAndRate.OnAndroidTextSharingClick");
  Element& rateUs = b.Button(p, "rateUsButton", {right, kTop + 152, bw, 44}, N_("Rate in Store"), "ShareAndRate.RateUs");
  b.Button(p, "policyButton", {left, policyY, bw, 40}, N_("Privacy Policy"), "SettingsPanelScript.Policy");
  b.Button(p, "languageButton", {right, policyY, bw, 40}, "Language: System", "SettingsPanelScript.OnClickLanguage");

  const float promoY = policyY + 48;
  Element& promo = b.Panel(p, "promoPanel", {0, promoY, W, 128}, "promo", promotions);
  b.Label(promo, "promoPanel.title", {kMargin, promoY, W - 100, 24}, N_("More games"), "caption");
  b.Button(promo, "promoClose", {W - kMargin - 70, promoY, 70, 24}, N_("Close"), "Ads.close", std::nullopt, "button.small");
  const float pw = (W - 4 * kMargin) / 3;
  for (int i = 0; i < 6; ++i) {
    const float x = kMargin + static_cast<float>(i % 3) * (pw + kMargin);
    const float y = promoY + 30 + static_cast<float>(i / 3) * 48;
    const auto& titles = c.settings.promotionTitles;
    const std::string caption =
        static_cast<std::size_t>(i) < titles.size() ? titles[static_cast<std::size_t>(i)] : words::Format(words::Tr("Game %1$s"), {std::to_string(i + 1)});
    b.Button(promo, "promoButton" + std::to_string(i + 1), {x, y, pw, 40}, caption,
             "Ads.openPromo" + std::to_string(i + 1), std::nullopt, "button.small");
  }
  const float dy = kTop + 388;
  Element& caption = b.Label(p, "settingsPanel.debugCaption", {kMargin, dy, W - 2 * kMargin, 20}, N_("Advert tests"), "caption");
  const float dw = (W - 4 * kMargin) / 3;
  Element& testVideo = b.Button(p, "testVideoButton", {kMargin, dy + 24, dw, 36}, N_("Interstitial"), "testing.showvideo",
                                std::nullopt, "button.small");
  Element& testBanner = b.Button(p, "testBannerButton", {kMargin * 2 + dw, dy + 24, dw, 36}, N_("Show Banner"),
                                 "testing.showbanner", std::nullopt, "button.small");
  Element& requestBanner = b.Button(p, "requestBannerButton", {kMargin * 3 + 2 * dw, dy + 24, dw, 36}, N_("Load Banner"),
                                    "AdMob.RequestBanner", std::nullopt, "button.small");
  if (!developer) {
    for (Element* e : {&store, &rateUs, &caption, &testVideo, &testBanner, &requestBanner}) e->Hide();
  }
  b.ScreenFeedbackPlace(p);

  Element& iap = b.Panel(root, "iapPanel", {0, 0, W, H}, "subpanel", false);
  b.Label(iap, "iapPanel.title", {kMargin, 8, W - 2 * kMargin, 36}, N_("Coin Store"), "title");
  for (std::size_t i = 0; i < c.settings.coinPacks.size(); ++i) {
    const int coins = c.settings.coinPacks[i];
    b.Button(iap, "coinPack" + std::to_string(i), {kMargin, 60 + 70 * static_cast<float>(i), W - 2 * kMargin, 60},
             words::Format(words::TrN("%1$s coin", "%1$s coins", coins), {words::Number(coins)}), "GameManager.PurchaseCoins", std::to_string(coins), "row");
  }
  b.Button(iap, "iapPanel.close", {kMargin, H - 52, 120, 40}, N_("Close"), "SettingsPanelScript.OnClickCloseStore",
           std::nullopt, "button.back");
}

void Bars(Builder& b, Element& root) {
  Element& top = b.Panel(root, "topPanel", {0, 0, W, kTop}, "topbar", false);
  // The top bar leaves room on the left for the log overlay's button, and
  // shows a dash until its first refresh rather than a number that is not the
  // player's. A caption as long as "Dinero" keeps a space before its number.
  b.Label(top, "topPanelInfo.cashCaption", {72, 17, 52, 22}, N_("Cash"), "caption");
  b.Label(top, "topPanelInfo.cashText", {124, 17, 86, 22}, "\u2014", "money");
  b.Label(top, "topPanelInfo.bankCaption", {214, 17, 52, 22}, N_("Bank"), "caption");
  b.Label(top, "topPanelInfo.bankCashText", {266, 17, 82, 22}, "\u2014", "money");
  Element& bottom = b.Panel(root, "bottomPanel", {0, H - kBottom, W, kBottom}, "bottombar", false);
  const char* words[] = {N_("Main"), N_("Jobs"), N_("Education"), N_("Items"), N_("Settings")};
  const char* handlers[] = {"OnClickMain", "OnClickJobs", "OnClickEducation", "OnClickItems", "OnClickSettings"};
  // The style names the screen a tab opens, so the window can highlight the current one.
  const char* panels[] = {"mainPanel", "jobsPanel", "skillsPanel", "itemsPanel", "settingsPanel"};
  const float tw = W / 5;
  for (int i = 0; i < 5; ++i) {
    Element& tab = b.Button(bottom, std::string("tab") + words[i], {tw * static_cast<float>(i), H - kBottom, tw, kBottom},
                            words[i], std::string("GameManager.") + handlers[i], std::nullopt,
                            std::string("tab:") + panels[i]);
    tab.SetPicture(std::string("icon") + words[i]);
  }
}

// The on-screen keyboard over the lower half of the screen, with a line
// above its keys that shows what the input holds.
void OnScreenKeyboard(Builder& b, Element& root) {
  Element& panel = b.Panel(root, "keyboardPanel", {0, 0, W, H}, "overlay", false);
  panel.SetBlocksInput(true);
  // The keys and the line lie on the card, so the theme colours them for it.
  Element& card = b.Panel(panel, "keyboardPanel.card", {8, 292, W - 16, 340}, "dialog");
  b.Label(card, "keyboardText", {24, 304, W - 48, 36}, "", "value");
  const auto& keys = shell::Keyboard::Keys();
  const float kw = (W - 32) / 10;
  // Four rows of ten small keys, then the space, delete and Done across the bottom.
  const float bottom = 348 + 4 * 48;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const float row = static_cast<float>(i / 10), column = static_cast<float>(i % 10);
    Rect r{16 + column * kw, 348 + row * 48, kw - 4, 42};
    if (keys[i] == shell::Keyboard::kSpace) r = {16, bottom, 130, 44};
    if (keys[i] == shell::Keyboard::kDelete) r = {150, bottom, 76, 44};
    b.Button(card, "keyboardKey" + std::to_string(i), r, keys[i], "Keyboard.OnClickKey", std::to_string(i),
             "button.small");
  }
  b.Button(card, "keyboardDone", {230, bottom, W - 230 - 16, 44}, N_("Done"), "Keyboard.OnClickDone", std::nullopt,
           "button.primary");
}

void Overlays(Builder& b, Element& root, const core::Content& c, bool logOverlay) {
  // Above every screen, beside the message box rather than over it; shown in
  // the place the screen of each press keeps for it.
  b.Label(root, "feedbackText", {kMargin, H - kBottom - 32, W - 2 * kMargin, 28}, "", "feedback").Hide();

  Element& tutorial = b.Panel(root, "tutorialPanel", {0, 0, W, H}, "overlay", false);
  tutorial.SetBlocksInput(true);
  for (std::size_t i = 0; i < c.tutorialPages.size(); ++i) {
    Element& page = b.Button(tutorial, "tutorialPage" + std::to_string(i), {0, 0, W, H}, c.tutorialPages[i],
                             "Tutorial.OnClick", std::nullopt, "tutorial.page");
    if (i > 0) page.Hide();
  }

  Element& die = b.Panel(root, "diePanel", {0, 0, W, H}, "overlay", false);
  die.SetBlocksInput(true);
  b.Label(die, "diePanel.title", {kMargin, 112, W - 2 * kMargin, 48}, N_("Game Over"), "title.big");
  b.Label(die, "dieReasonText", {kMargin, 166, W - 2 * kMargin, 60}, "", "value.big");
  // Each way on says plainly what it keeps and what it loses.
  b.Button(die, "restartButton", {kMargin, 248, W - 2 * kMargin, 52}, N_("Start a New Life"), "GameManager.RestartLife",
           std::nullopt, "button.primary");
  b.Label(die, "diePanel.restartNote", {kMargin, 304, W - 2 * kMargin, 48},
          N_("Begin again with a new character. This life is over: its money, belongings and skills are gone."), "note");
  b.Button(die, "watchVideoButton", {kMargin, 372, W - 2 * kMargin, 52}, N_("Watch a Video to Revive"),
           "GameManager.WatchVide", std::nullopt, "button.primary");
  b.Label(die, "diePanel.videoNote", {kMargin, 428, W - 2 * kMargin, 64},
          N_("Keep your name, portrait and gender and play on. Age, money, belongings and skills start over, with "
             "up to 50 more health and hunger."),
          "note");
  // What became of a press on the video button, said in the note's place for
  // a moment rather than over the buttons.
  b.Label(die, "dieNoticeText", {kMargin, 428, W - 2 * kMargin, 64}, "", "note.notice").Hide();
  // The life that ended, summed up before the record forgets it.
  b.Label(die, "dieSummaryText", {kMargin, 498, W - 2 * kMargin, 74}, "", "summary");

  OnScreenKeyboard(b, root);

  // The message box lies above every overlay of the game, so no message is
  // ever hidden behind the tutorial or the death panel. It takes the taps
  // that land on it: a tap closes it early and reaches nothing beneath.
  Element& info = b.Button(root, "infoPanel", {28, 200, W - 56, 240}, "", "GameManager.OnClickInfo", std::nullopt,
                           "info");
  info.Hide();
  b.Label(info, "infoPanelText", {40, 212, W - 80, 216}, "", "info.text");

  Element& advert = b.Panel(root, "advertPanel", {0, 0, W, H}, "advert", false);
  advert.SetBlocksInput(true);

  if (!logOverlay) return;
  Element& log = b.Panel(root, "logPanel", {0, 0, W, H}, "log");
  b.Label(log, "logText", {0, 0, W, H}, "\n\n", "log.text");
  b.Button(log, "logClearButton", {10, 10, 50, 30}, N_("Clear"), "Log.Clear", std::nullopt, "log.button");
}

}  // namespace

void BuildScene(Tree& ui, const core::Content& c, bool logOverlay, Controls controls) {
  Builder b(ui);
  Element& root = ui.root();
  CharacterCreation(b, root);
  MainScreen(b, root, c);
  JobScreen(b, root, c);
  ShopScreen(b, root, "itemsPanel", N_("Items"), "ItemsPanelScript",
             {{N_("Lodging"), "OnClickLodging"}, {N_("Transport"), "OnClickTransport"}, {N_("Weapons"), "OnClickWeapons"}},
             {{"lodgingPanel", N_("Lodging"), "lodgingPanelInfo", "lodgingContent", "lodgingRow",
               "ItemsPanelScript.OnClickBuyLodging", &c.lodgingNames, &c.catalogue.lodgingPrices, true,
               &c.lodgingRentTerms},
              {"transportPanel", N_("Transport"), "transportPanelInfo", "transportContent", "transportRow",
               "ItemsPanelScript.OnClickBuyTransport", &c.transportNames, &c.catalogue.transportPrices, true},
              {"weaponsPanel", N_("Weapons"), "weaponPanelInfo", "weaponContent", "weaponRow",
               "ItemsPanelScript.OnClickBuyWeapon", &c.weaponNames, &c.catalogue.weaponPrices}});
  ShopScreen(b, root, "skillsPanel", N_("Education"), "SkillsPanelScript",
             {{N_("Education"), "OnClickEducation"},
              {N_("Criminal Skills"), "OnClickCriminalSkills"},
              {N_("Special Skills"), "OnClickSpecialSkills"}},
             {{"educationPanel", N_("Education"), "educationPanelInfo", "educationContent", "educationRow",
               "SkillsPanelScript.OnClickUnlockEducationSkills", &c.educationNames, &c.catalogue.educationSkillsPrice},
              {"criminalSkillsPanel", N_("Criminal Skills"), "criminalSkillsPanelInfo", "crimminalSkillsContent",
               "criminalSkillRow", "SkillsPanelScript.OnClickUnlockCriminalSkills", &c.criminalSkillNames,
               &c.catalogue.criminalSkillsPrice},
              {"specialSkillsPanel", N_("Special Skills"), "specialSkillsPanelInfo", "specialSkillsContent",
               "specialSkillRow", "SkillsPanelScript.OnClickUnlockSpecialSkills", &c.specialSkillNames,
               &c.catalogue.specialSkillsPrice}});
  SettingsScreen(b, root, c, controls);
  Bars(b, root);
  Overlays(b, root, c, logOverlay);
}

}  // namespace app
