#pragma once
// When the window draws: at once when it opens, after every event, and
// otherwise only when something on the screen changes by itself. In between
// it sleeps, so an idle window costs next to nothing.
namespace window {

// What may change the screen without any input.
struct Pending {
  bool endOfFrameSteps = false;  // steps waiting for the end of a frame
  double nextDue = -1;           // the clock's time of the next timed step; negative: none
  bool caretShown = false;       // an input has the focus, so its caret blinks
  double countdownLeft = 0;      // seconds left on an advert's countdown; 0: none
};

// Whether the caret shows at this time: for the first 0.55 s of every second.
bool CaretShown(double now);

// Seconds from `now` until the screen next changes by itself (0: at once),
// or a negative value when nothing will change until an event comes.
double SecondsUntilNextChange(double now, const Pending& pending);

// The same as a timeout for SDL_WaitEventTimeout: milliseconds, a
// millisecond late rather than early so that what is due has come; -1 to
// wait for an event however long it takes.
int WaitTimeoutMs(double seconds);

}  // namespace window
