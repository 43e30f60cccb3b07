#pragma once
// What the window stands on: SDL's own objects, and the desktop's backends
// of the game (pictures and sound from the assets, the real clock, the
// desktop's opener and share sheet, and the stand-in advertising network).
#include <SDL.h>

#include <string>

#include "app/core/Game.h"
#include "core/Content.h"
#include "platform/ads/network_ads.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/desktop/desktop_share.h"
#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_pictures.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_audio.h"
#include "platform/web/web_opener.h"
#include "platform/web/web_share.h"
#endif

namespace window {

// SDL's own objects, released in the right order however the window ends.
struct SdlSession {
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SdlSession() = default;
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession();
};

struct Desktop {
  // Throws WindowError when the settings file's advert entry cannot be used.
  Desktop(const std::string& assets, const core::Content& content, app::Controls controls);
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // The window's icon, given once its first frame shows: decoding it
  // would hold the first frame back, and the desktop takes an icon at any time.
  void ShowIcon(SDL_Window* window) const;
  // The sound device, opened once the first frame shows (or for a sound
  // that comes sooner): reaching a sound system would hold the frame back.
  void StartSound();
  // Whether a text field of the game has the focus: a browser's page on a
  // phone brings up the phone's keyboard. A desktop has its keyboard.
  void ShowKeyboard(bool shown);

  platform::Logger log;
  platform::RealClock clock;
  platform::sdl::SdlPictures pictures;
#ifdef __EMSCRIPTEN__
  // A browser's page: sound from the first sound on, addresses in new tabs,
  // the browser's share sheet or the desktop's chooser.
  platform::web::WebAudio audio;
  platform::web::WebOpener opener;
  platform::web::WebShareSheet shareSheet;
#else
  platform::sdl::SdlAudio audio;
  platform::DesktopOpener opener;
  platform::DesktopShareSheet shareSheet;
#endif
  platform::ads::NetworkSdk ads;

 private:
  bool keyboardShown_ = false;
};

}  // namespace window
