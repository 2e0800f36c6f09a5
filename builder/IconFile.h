#pragma once
#include "builder/ResourceTree.h"
#include <string>
#include <vector>

// An icon file (.ico) taken apart into what a program carries: one icon resource per
// image, numbered from 1, and the icon group (resource 1) that lists them. Windows shows
// a program with the first icon group of its resources.

// The resources of `icon` (the file's bytes); false, with `problem` saying what is
// wrong, when it is not an icon file whose images all lie inside it.
bool IconResources(const std::string& icon, std::vector<Resource>& resources, std::string& problem);

// What an icon group holds, one text per image ("32x32, 32 bits"), read from a program's
// resources; empty when there is no group or it does not read.
std::vector<std::string> DescribeIconGroup(const std::vector<Resource>& resources);
