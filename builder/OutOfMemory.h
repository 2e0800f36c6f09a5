#pragma once
#include <cstdio>
#include <cstdlib>

// A package is built in memory, so a machine (or a limit such as `ulimit -v`) without
// enough of it is an expected end: a message and the exit status of errors, never an
// abort. The main thread catches std::bad_alloc; a worker thread, which another thread
// may be waiting for, ends the process here instead (nothing is written before the
// work of the threads is done).

constexpr const char* kOutOfMemoryMessage =
    "quox: out of memory; a smaller package, fewer --threads or more memory may help\n";

[[noreturn]] inline void ExitOutOfMemory()
{
    fputs(kOutOfMemoryMessage, stderr);
    std::_Exit(1);
}
