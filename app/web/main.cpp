// lifesim in a browser: the game's data preloaded under /data, the save in
// /save, which the page fills from IndexedDB before the game starts. The
// window is the desktop's, one step of it for each frame the browser asks for.
#include <SDL.h>
#include <emscripten.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "app/window/Window.h"
#include "platform/sdl/png.h"

extern "C" {
// The page copies the save to IndexedDB, and keeps the copy (web/lifesim.js).
void lifesim_save_committed();
int lifesim_save_attach(const char* folder);
}

namespace {

constexpr const char* kSaveFolder = "/save";

window::WindowSession* theSession = nullptr;
std::string answer;  // the last answer to the page, kept until it asks again

void Frame() {
  static bool shown = false;
  if (!theSession) return;  // the game is still starting, behind its first frame
  if (!theSession->Step(window::WindowSession::Wait::No)) {
    emscripten_cancel_main_loop();
    return;
  }
  if (!shown) {
    shown = true;
    EM_ASM({ if (Module.lifesimShown) Module.lifesimShown(); });
  }
}

// The page's size in CSS pixels: the window takes it, and SDL gives the
// canvas the device's pixels for it and follows it when it changes.
std::pair<int, int> PageSize() {
  const int w = EM_ASM_INT({ return window.innerWidth; });
  const int h = EM_ASM_INT({ return window.innerHeight; });
  if (w <= 0 || h <= 0) return {window::kDefaultWindowWidth, window::kDefaultWindowHeight};
  return {w, h};
}

// The browser's languages, first the player's own, as gettext's LANGUAGE
// lists them ("de_DE:de:en"): the game plays in the first it has.
void TakeTheBrowsersLanguages() {
  const int size = EM_ASM_INT({
    Module.lifesimLanguages = (navigator.languages && navigator.languages.length ? navigator.languages
                                                                                 : [navigator.language || 'en'])
      .map(function (l) { return String(l).replace(/-/g, '_'); }).join(':');
    return lengthBytesUTF8(Module.lifesimLanguages) + 1;
  });
  if (size <= 1 || size > 4096) return;
  std::string languages(static_cast<std::size_t>(size), '\0');
  EM_ASM({ stringToUTF8(Module.lifesimLanguages, $0, $1); }, languages.data(), size);
  languages.resize(std::strlen(languages.c_str()));
  setenv("LANGUAGE", languages.c_str(), 1);
}

// A moment of the start, marked for the page's figures.
void Stamp(const char* what) {
  EM_ASM({ if (Module.lifesimStamp) Module.lifesimStamp(UTF8ToString($0)); }, what);
}

// The window, made before the rest of the game, and its first frame: the
// page's colour and the game's icon, as a phone shows an app that starts.
// Nothing when the browser cannot make it: the game's own start then says why.
struct Splash {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

Splash OpenSplash(std::pair<int, int> size, const std::string& icon) {
  Splash s;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return s;
  s.window = SDL_CreateWindow("lifesim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.first, size.second,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (s.window) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!s.renderer) {
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    return s;
  }
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(s.window, &ww, &wh);
  SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
  SDL_SetRenderDrawColor(s.renderer, 0x17, 0x15, 0x2b, 0xff);  // the page's and the manifest's background
  SDL_RenderClear(s.renderer);
  std::string error;
  if (SDL_Surface* surface = platform::sdl::LoadPng(icon, error)) {
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(s.renderer, surface)) {
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      const float perPoint = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
      const int side = static_cast<int>(96 * perPoint);
      const SDL_Rect at{(ow - side) / 2, (oh - side) / 2, side, side};
      SDL_RenderCopy(s.renderer, texture, nullptr, &at);
      SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
  }
  SDL_RenderPresent(s.renderer);
  Stamp("window made");
  return s;
}

window::WindowOptions theOptions;

// The rest of the start, once the first frame is on its way to the screen.
void StartTheGame(void*) {
  try {
    // Kept for the page's life: the browser calls it each frame.
    theSession = window::WindowSession::Open(theOptions).release();
    Stamp("game set up");
  } catch (const window::WindowError& e) {
    std::cerr << "lifesim: " << e.what() << "\n";
    EM_ASM({ if (Module.lifesimFailed) Module.lifesimFailed(UTF8ToString($0)); }, e.what());
    emscripten_cancel_main_loop();
  }
}

// Each frame the browser asks for. The first is the splash, presented when
// this returns, and the game starts in the task after it (or, with no
// splash, the game's own).
void FirstFrame() {
  static bool drawn = false;
  const bool first = !drawn;
  drawn = true;
  if (!first || theSession) Frame();
  if (!first) return;
  EM_ASM({ if (Module.lifesimFirstFrame) Module.lifesimFirstFrame(); });
  if (!theSession) emscripten_async_call(StartTheGame, nullptr, 0);
}

}  // namespace

extern "C" {

// Text typed on a phone's keyboard into the page's hidden input, handed to
// the game as the desktop's typing is: SDL's text events, a piece at a time.
EMSCRIPTEN_KEEPALIVE void lifesim_type(const char* utf8) {
  const std::size_t length = std::strlen(utf8);
  constexpr std::size_t kPiece = sizeof(SDL_TextInputEvent::text) - 1;
  for (std::size_t at = 0; at < length;) {
    std::size_t n = length - at < kPiece ? length - at : kPiece;
    // A piece ends on a whole character.
    while (n > 0 && at + n < length && (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80) --n;
    if (n == 0) break;
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::memcpy(ev.text.text, utf8 + at, n);
    SDL_PushEvent(&ev);
    at += n;
  }
}

// A key of the phone's keyboard that types nothing: Backspace or Return.
EMSCRIPTEN_KEEPALIVE void lifesim_key(int backspace) {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.sym = backspace ? SDLK_BACKSPACE : SDLK_RETURN;
    ev.key.keysym.scancode = backspace ? SDL_SCANCODE_BACKSPACE : SDL_SCANCODE_RETURN;
    SDL_PushEvent(&ev);
  }
}

// What a test of the page asks of the game, as JSON text: read only.
EMSCRIPTEN_KEEPALIVE const char* lifesim_where(const char* what) {
  nlohmann::json where;
  if (theSession) {
    if (const auto r = theSession->Where(what)) where = {{"x", r->x}, {"y", r->y}, {"w", r->w}, {"h", r->h}};
    if (const auto text = theSession->Text(what)) where["text"] = *text;
  }
  answer = where.dump();
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lifesim_field(const char* name) {
  answer = theSession ? theSession->Field(name).dump() : "null";
  return answer.c_str();
}

// How far the game's memory reaches: its code's data, its stack and the
// heap's top, for the figures beside the smallest SDL program's.
EMSCRIPTEN_KEEPALIVE std::uintptr_t lifesim_memory_top() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

}

int main() {
  Stamp("code runs");
  window::WindowOptions& options = theOptions;
  options.storePath = std::string(kSaveFolder) + "/lifesim.db";
  options.contentDir = "/data/content";
  options.assetsDir = "/data/assets";
  options.localeDir = "/data/locale";
  TakeTheBrowsersLanguages();
  options.size = PageSize();
  // Each committed event is copied to the browser's storage.
  options.committed = [] { lifesim_save_committed(); };
  if (!lifesim_save_attach(kSaveFolder)) {
    std::cerr << "[Warning] the browser's storage cannot be used: this life lasts only as long as the page\n";
  }
  const Splash splash = OpenSplash(*options.size, options.assetsDir + "/appIcon.png");
  options.window = splash.window;
  options.renderer = splash.renderer;
  if (!splash.window) {
    // No first frame of its own: the game's start says what is wrong, or shows the game.
    StartTheGame(nullptr);
    if (!theSession) return 1;
  }
  emscripten_set_main_loop(FirstFrame, 0, 0);
  return 0;
}
