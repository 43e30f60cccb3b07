#pragma once
// What this build of the game was made with, from the build's options.
namespace platform {

// Whether the game may start threads of its own (LIFESIM_THREADS, on by
// default). Without them, the window's start-up work runs in turn on the
// window's thread and the stand-in advert network runs on timers that the
// window's loop runs: a browser's page has one thread (the browser's build
// says LIFESIM_NO_THREADS).
#if (defined(LIFESIM_THREADS) && !LIFESIM_THREADS) || defined(LIFESIM_NO_THREADS)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

// Whether this is the game built for a browser's page (emscripten): the
// page gives the window its canvas and its size.
#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kBrowser = false;
#endif

// Whether the rules between threads are checked where they can break (who
// holds the fonts now): in debug builds, and in the builds that run the
// tests (LIFESIM_CHECK_OWNERS).
#if !defined(NDEBUG) || (defined(LIFESIM_CHECK_OWNERS) && LIFESIM_CHECK_OWNERS)
inline constexpr bool kCheckOwners = true;
#else
inline constexpr bool kCheckOwners = false;
#endif

}  // namespace platform
