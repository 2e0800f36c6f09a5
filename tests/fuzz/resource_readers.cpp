// What `quox inspect` reads of a program besides its payload, fed any bytes: the
// resource directory of a PE image, and the resources it describes (icon group, version
// information, manifest), as well as an icon file as the builder takes one in. The first
// input byte chooses:
//   0: the rest is a program file: its resources, then each one read as what its type says;
//   1: the rest is an icon file;
//   2: the rest is a version resource.
// Nothing may crash or read out of bounds, and every program whose resources read must
// take them back unchanged when they are written anew.
#include "builder/AppManifest.h"
#include "builder/IconFile.h"
#include "builder/ResourceTree.h"
#include "builder/VersionResource.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void ReadEach(const std::vector<Resource>& resources)
{
    DescribeIconGroup(resources);
    VersionInfo info;
    for (const Resource& r : resources) {
        if (r.type.id == kResourceTypeVersion)
            ReadVersionResource(r.data, info);
        else if (r.type.id == kResourceTypeManifest)
            SummariseManifest(r.data);
    }
}

bool Same(const Resource& a, const Resource& b)
{
    return a.type == b.type && a.name == b.name && a.language == b.language && a.data == b.data;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 22))
        return 0;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<Resource> resources;
    std::string problem;
    switch (data[0] % 3) {
    case 0:
        if (ReadResources(rest, resources, problem)) {
            ReadEach(resources);
            // Written again into the same image, they read back the same (as a set:
            // the directory's order is the writer's).
            std::string image = rest;
            std::vector<Resource> again;
            if (ReplaceResources(image, {}, problem) && ReadResources(image, again, problem)) {
                if (again.size() != resources.size())
                    abort();
                for (const Resource& r : resources) {
                    bool found = false;
                    for (const Resource& a : again)
                        found = found || Same(r, a);
                    if (!found)
                        abort();
                }
            }
        }
        break;
    case 1:
        if (IconResources(rest, resources, problem))
            DescribeIconGroup(resources);
        break;
    default: {
        VersionInfo info;
        if (ReadVersionResource(rest, info)) {
            std::string written = VersionResourceBytes(info);
            // Lengths are 16-bit: only what fits can read back.
            if (written.size() < 0x8000 && !ReadVersionResource(written, info))
                abort();
        }
        break;
    }
    }
    return 0;
}
