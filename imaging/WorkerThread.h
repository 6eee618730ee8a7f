#pragma once

#include <functional>

namespace tavolet {

// Whether a second thread can be started at all: not in a WebAssembly build
// without threads (the browser page's), where starting one never returns.
// Work meant for a worker is then done on the calling thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

// The processor the calling thread runs on; -1 where that cannot be told.
int CurrentProcessor();

// Called first in a worker thread that shares out work with the thread that
// started it, running on `parentProcessor`. A new thread starts on its
// parent's processor, and some kernels leave it there while other allowed
// processors idle, so that the two share one core: the worker moves itself
// to another allowed processor once, then may go anywhere again. Does
// nothing where the system offers no such control or only one processor is
// allowed.
void MoveOffProcessor(int parentProcessor);

// Runs band(first, end) over [0, count): the upper half on this thread and
// the lower on a worker at the same time when `split` is asked for, a worker
// can be had and there are two rows or more; else all of it here. The bands
// must not depend on each other.
void InTwoBands(int count, bool split, const std::function<void(int first, int end)>& band);

}  // namespace tavolet
