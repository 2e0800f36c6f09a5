#pragma once
#include <filesystem>
#include <string>

// Signing an installer with the vendor's own command (osslsigncode, signtool, a script):
// quox holds no keys and knows no signing tool, it only runs the command the manifest or
// the command line gives, with {file} standing for the installer.

// The command with every {file} replaced by `path`, quoted for the shell that runs it
// (/bin/sh, or cmd on Windows).
std::string SignCommandLine(const std::string& command, const std::filesystem::path& path);

// Runs the command line through the shell. False, with `problem` saying how it ended,
// unless it ended with status 0.
bool RunSignCommand(const std::string& commandLine, std::string& problem);
