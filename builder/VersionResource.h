#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A program's version information (the version resource): the version numbers Windows
// compares, and the texts its file properties show (product name, company, description,
// copyright, original file name), in US English and Unicode.

struct VersionInfo {
    std::array<uint16_t, 4> fileVersion = {};
    std::array<uint16_t, 4> productVersion = {};
    std::vector<std::pair<std::u16string, std::u16string>> texts;   // key, value; in this order
};

// The numbers at the start of a version text: up to four, separated by points ("2.15b"
// gives 2, 15, 0, 0). A part above 65535 ends the numbers there; a text that does not
// start with a digit gives zeros.
std::array<uint16_t, 4> VersionNumbers(const std::string& text);

// The resource's bytes (VS_VERSIONINFO).
std::string VersionResourceBytes(const VersionInfo& info);

// Reads such bytes back; false when they are not a version resource this can read.
bool ReadVersionResource(const std::string& bytes, VersionInfo& info);
