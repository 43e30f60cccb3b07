#pragma once
// The fonts of the browser build: files that come with the game, preloaded
// into the page's file system, rather than fonts found on the system.
namespace platform::web {

// The folder the game's fonts are preloaded into.
inline constexpr const char* kFontDir = "/data/fonts";

}  // namespace platform::web
