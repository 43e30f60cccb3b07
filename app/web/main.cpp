// lifesim in a browser: the game's data preloaded under /data, the save in
// /save, which the page fills from IndexedDB before the game starts.
#include <SDL.h>
#include <emscripten.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "app/web/WebWindow.h"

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

// How far the game's memory reaches: its code's data, its stack and the
// heap's top, for the figures beside the smallest SDL program's.
EMSCRIPTEN_KEEPALIVE std::uintptr_t lifesim_memory_top() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

}

int main() {
  const bool started = web::StartWebWindow({"/save/lifesim.db", "/data/content", "/data/assets"});
  return started ? 0 : 1;
}
