#include "platform/threads.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace platform {

void KeepOffCallersProcessor(std::thread& thread) {
#ifdef __linux__
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  const int here = sched_getcpu();
  if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &allowed) || CPU_COUNT(&allowed) < 2) return;
  CPU_CLR(here, &allowed);
  // Where it runs is only a matter of speed: a refusal leaves it where it was.
  pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
#else
  (void)thread;
#endif
}

}  // namespace platform
