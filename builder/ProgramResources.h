#pragma once
#include "builder/Manifest.h"
#include "builder/ResourceTree.h"
#include <string>
#include <vector>

// The resources the builder gives an installer beside the stub's dialogs: the
// application manifest, the icon when the manifest names one, and the version
// information (product name and version, publisher, "<product> Setup", copyright and
// the installer's file name).

// `fileName` is the installer's file name (UTF-8). False, with `problem`, when a text
// cannot be written in Unicode.
bool ProgramResources(const Manifest& manifest, const std::string& fileName, std::vector<Resource>& resources,
                      std::string& problem);

class Report;

// What `quox inspect` shows of a program's resources and signature, added to `out` as its
// group "program": the manifest's execution level and contents, the icon's images, the
// version information, and whether a certificate table (a signature) follows the program.
// The signature is not verified here.
void DescribeProgram(const std::string& image, Report& out);
