#include "app/window/Desktop.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "app/window/Window.h"
#include "platform/build.h"
#include "platform/sdl/png.h"

#ifdef __EMSCRIPTEN__
// The page's hidden input takes the focus, or lets it go (web/lifesim.js).
extern "C" void lifesim_keyboard(int shown);
#endif

namespace window {

namespace {

platform::ads::StandInConfig AdvertConfig(const core::Content& content, app::Controls controls) {
  try {
    auto config = platform::ads::StandInConfig::FromJson(nlohmann::json::parse(content.settings.adStandIn));
    config.displayAdverts = controls == app::Controls::Developer;
    return config;
  } catch (const std::exception& e) {
    throw WindowError(std::string("content file settings.json, entry ") + e.what());
  }
}

}  // namespace

SdlSession::~SdlSession() {
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Desktop::Desktop(const std::string& assets, const core::Content& content, app::Controls controls)
    : pictures(assets),
#ifdef __EMSCRIPTEN__
      audio(assets, log),
#else
      audio(assets, log, std::chrono::seconds(1), platform::sdl::SdlAudio::Open::Later),
#endif
      // The store app's own addresses have no handler on a desktop: they open as the store's web page.
      opener(log, {{"market://details?id=", content.settings.storeDetailsAddress}}),
      shareSheet(opener, log),
      ads(clock, AdvertConfig(content, controls)) {
#ifndef __EMSCRIPTEN__
  // A failure arrives from the thread that watched the handler; an event wakes the loop to tell the player.
  opener.OnFailure([] {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
  shareSheet.SetClipboard([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
#endif
}

void Desktop::StartSound() {
  // A browser's page opens its sound for the player's first tap or key.
#ifndef __EMSCRIPTEN__
  audio.Start();
#endif
}

void Desktop::ShowIcon(SDL_Window* window) const {
  // A browser's page shows its own icon.
  if constexpr (platform::kBrowser) return;
  std::string error;
  if (SDL_Surface* icon = platform::sdl::LoadPng(pictures.PathOf("appIcon"), error)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
}

void Desktop::ShowKeyboard(bool shown) {
#ifdef __EMSCRIPTEN__
  if (shown != keyboardShown_) lifesim_keyboard(shown ? 1 : 0);
  keyboardShown_ = shown;
#else
  (void)shown;
#endif
}

}  // namespace window
