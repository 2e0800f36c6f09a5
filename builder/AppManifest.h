#pragma once
#include <string>

// The installer's application manifest: the privileges Windows Vista and later start it
// with, the Windows versions it was made for, that it draws at the system's DPI itself,
// and the common controls it draws with. Windows 9x, NT 4 and 2000 never read it.

enum class ExecutionLevel { Admin, Highest, User };

// The manifest's XML (UTF-8).
std::string ApplicationManifest(ExecutionLevel level);

// What `quox inspect` says of a manifest: the execution level it asks for, how many
// Windows versions it names, whether it declares DPI awareness and whether it asks for
// the version 6 common controls.
struct ManifestSummary {
    std::string executionLevel;   // as written; empty when none is asked for
    int supportedOs = 0;
    bool dpiAware = false;
    bool commonControls6 = false;
};
ManifestSummary SummariseManifest(const std::string& xml);
