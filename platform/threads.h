#pragma once
// Where the game's own threads run.
#include <thread>

namespace platform {

// Lets `thread` run on every processor the game may use but the one the
// calling thread is on now, when the game may use two or more; otherwise
// changes nothing. Some systems' schedulers (a virtual machine's among
// them) put a thread just made, or woken from sleep, on the processor of
// the thread that made or woke it: it then waits there until that thread
// sleeps, or takes the processor from it, and the work meant to be done
// beside the window's thread is done after it instead. Kept off that
// processor, it runs beside it from the start.
void KeepOffCallersProcessor(std::thread& thread);

}  // namespace platform
