/*
 * Builds a fixed tree of elements on a 360 by 640 screen and keeps pointers to those a test may
 * want to change or look up. The constructor does all the work; Label and Button add an element to
 * ui, set its text and style and hand back a reference, and a test can call them later for more
 * rows. The pointers lead into ui, so they hold only while the scene lives. Rectangles are
 * measured from the screen's corner, not the parent's.
 */
#pragma once
// A small scene in the shape of the game's: a screen with a title, a list
// row, two bars, a bottom bar with two tabs, a sub-panel with a back button,
// an info box and a tutorial overlay. Tests of the window draw and click it.
#include "platform/ui.h"

namespace sdltest {

using platform::ui::Binding;
using platform::ui::Element;
using platform::ui::Kind;
using platform::ui::Tree;

struct SmallScene {
  Tree ui;
  Element* screen;
  Element* work;
  Element* bar;
  Element* tabMain;
  Element* tabJobs;
  Element* shop;
  Element* back;
  Element* input;
  Element* info;
  Element* infoText;
  Element* tutorial;

  SmallScene() {
    Element& root = ui.root();
    screen = &ui.Add(root, "mainPanel", Kind::Panel, {0, 56, 360, 520});
    screen->SetStyle("screen");
    Label(*screen, "mainPanel.title", {16, 64, 328, 36}, "Main", "title");
    work = &Button(*screen, "workButton", {16, 120, 160, 56}, "Work", "JobsPanelScript.OnClickJobs", "button.primary");
    bar = &ui.Add(*screen, "hungerBar", Kind::Image, {16, 200, 200, 16});
    bar->SetStyle("bar.hunger");
    input = &ui.Add(*screen, "nameText", Kind::Input, {16, 240, 328, 40});
    input->SetStyle("input");

    // Starts where the main panel ends, 56 + 520 = 576, and reaches 576 + 64 = 640; the two tabs
    // halve its width of 360.
    Element& bottom = ui.Add(root, "bottomPanel", Kind::Panel, {0, 576, 360, 64});
    bottom.SetStyle("bottombar");
    tabMain = &Button(bottom, "tabMain", {0, 576, 180, 64}, "Main", "GameManager.OnClickMain", "tab:mainPanel");
    tabMain->SetPicture("iconMain");
    tabJobs = &Button(bottom, "tabJobs", {180, 576, 180, 64}, "Jobs", "GameManager.OnClickJobs", "tab:jobsPanel");
    tabJobs->SetPicture("iconJobs");

    shop = &ui.Add(root, "hungerPanel", Kind::Panel, {0, 0, 360, 640});
    shop->SetStyle("subpanel");
    shop->Hide();
    Label(*shop, "hungerPanel.title", {16, 8, 328, 36}, "Food", "title");
    back = &Button(*shop, "hungerPanel.back", {16, 588, 120, 40}, "Back", "MainPanelScript.OnClickBack", "button.back");
    // Button has bound the handler with no second value, so it is bound again here with the name
    // of the panel to go back from.
    back->Bind(Binding{"MainPanelScript.OnClickBack", "hungerPanel"});

    info = &ui.Add(root, "infoPanel", Kind::Panel, {28, 200, 304, 240});
    info->SetStyle("info");
    info->Hide();
    // Inset by 12 on every side of the panel: 28 + 12 = 40 across, and 304 - 24 = 280 wide.
    infoText = &Label(*info, "infoPanelText", {40, 212, 280, 216}, "", "info.text");

    tutorial = &ui.Add(root, "tutorialPanel", Kind::Panel, {0, 0, 360, 640});
    tutorial->SetStyle("overlay");
    tutorial->SetBlocksInput(true);
    tutorial->Hide();
    Button(*tutorial, "tutorialPage0", {0, 0, 360, 640}, "Welcome", "Tutorial.OnClick", "tutorial.page");
  }

  Element& Label(Element& parent, const std::string& name, platform::ui::Rect r, const std::string& text,
                 const std::string& style) {
    Element& e = ui.Add(parent, name, Kind::Label, r);
    e.SetText(text);
    e.SetStyle(style);
    return e;
  }
  Element& Button(Element& parent, const std::string& name, platform::ui::Rect r, const std::string& text,
                  const std::string& handler, const std::string& style) {
    Element& e = ui.Add(parent, name, Kind::Button, r);
    e.SetText(text);
    e.SetStyle(style);
    e.Bind(Binding{handler, std::nullopt});
    return e;
  }
};

}  // namespace sdltest
