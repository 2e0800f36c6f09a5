#pragma once
#include <cstdint>

// The orderly end of the program for broken invariants and exhausted memory. None of
// these routines return: each hands the text to the application's fatal stop, which
// shows one "FATAL ERROR" box and ends the process (exit code 1 unless the package asked
// for standard exit codes).

// Set just before the fatal box is shown; part of the installer's process state.
extern bool FatalShown;

// "Internal Fatal Error\r\nModule: %s\r\nLine: %d". Module "core" is used by the
// container templates, "Core" by the compiled library (String, numeric helpers).
[[noreturn]] void InternalFatal(const char* module, int line);

// Formats like printf (at most 65,535 characters) and stops with the result.
[[noreturn]] void FatalMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

[[noreturn]] void FatalStop(const char* text);

// Called by the allocator when a request of `requestedSize` bytes cannot be met: reports
// the size and a dump of 80 stack words that begins with the markers 11223344 55667788.
// Formally returns 0 ("give up"), but the process ends before that.
int OutOfMemoryHandler(uint32_t requestedSize);

// What the application lends the fatal path: its own fatal stop, which shows the text
// in front of its windows (or, for a run nobody watches, reports it where the caller
// looks), shuts the application down and ends the process with its exit code. Without
// it the box has no owner and the process simply exits with code 1.
struct FatalHooks {
    // Must not return. (Not marked [[noreturn]]: clang refuses the attribute on a
    // pointer; FatalStop ends the process itself should it return.)
    void (*stop)(const char* text) = nullptr;
};
void SetFatalHooks(const FatalHooks& hooks);
