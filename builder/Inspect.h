#pragma once
#include "builder/PackageReader.h"
#include "builder/Report.h"

// What `quox inspect` prints: the header, every decoded setting and the file list, as
// one report that is printed as text or as JSON. The package's texts are converted from
// `codePage` (the package does not record its own) to UTF-8. With `strings` false the
// string table is summarised instead of listed.
Report DescribePackage(const Package& package, bool strings, int codePage = 1252);
