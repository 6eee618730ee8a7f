#include "imaging/WorkerThread.h"

#include <future>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

namespace tavolet {

int CurrentProcessor() {
#ifdef __linux__
    return sched_getcpu();
#else
    return -1;
#endif
}

void MoveOffProcessor(int parentProcessor) {
#ifdef __linux__
    cpu_set_t allowed;
    if (parentProcessor < 0 || parentProcessor >= CPU_SETSIZE) return;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    if (!CPU_ISSET(parentProcessor, &allowed) || CPU_COUNT(&allowed) < 2) return;
    cpu_set_t others = allowed;
    CPU_CLR(parentProcessor, &others);
    // Leaving the parent's processor moves the thread at once; the whole set
    // again lets the system balance later.
    if (sched_setaffinity(0, sizeof others, &others) == 0) sched_setaffinity(0, sizeof allowed, &allowed);
#else
    (void)parentProcessor;
#endif
}

void InTwoBands(int count, bool split, const std::function<void(int first, int end)>& band) {
    if (!kWorkerThreads || !split || count < 2) {
        band(0, count);
        return;
    }
    const int half = count / 2;
    std::future<void> lower;
    try {
        lower = std::async(std::launch::async, [&band, half, count, parent = CurrentProcessor()] {
            MoveOffProcessor(parent);
            band(half, count);
        });
    } catch (const std::system_error&) {
        band(0, count);  // no thread to be had: one band
        return;
    }
    band(0, half);
    lower.get();
}

}  // namespace tavolet
