#pragma once
#include <filesystem>
#include <string>
#include <vector>

// `quox test` hands the installer to the Python program that drives Wine
// (winedrive/quoxtest.py): the same code the project's Wine test bench runs, so that a
// vendor's check and the project's own tests install the same way. Wine is found at run
// time, never linked.

// Debian's interpreter, which the Wine driver is written for.
inline constexpr char kWinePython[] = "/usr/bin/python3";

// winedrive/quoxtest.py beside the quox program (the build copies the folder there),
// else in the source tree quox was built from; empty when neither exists.
std::filesystem::path WineDriverPath(const char* argv0);

// Runs `program` with `arguments` and waits for it: its exit status, or -1 when it
// could not be started or ended by a signal.
int RunAndWait(const std::string& program, const std::vector<std::string>& arguments);

// A new empty folder under the system's temporary folder; empty on failure.
std::filesystem::path MakeTemporaryFolder(const char* stem);
