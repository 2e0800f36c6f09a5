// [[deletions]]: the rules of files removed before installing.
#include "builder/ByteText.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "payload/PayloadLayout.h"
#include <algorithm>
#include <cstdio>

// The first mask of a deletion path that ends in " /s", which elsewhere asks a file search
// to look in subfolders too. The installer never does for a deletion rule: a rule that
// could reach every folder below the install directory is one mistake from deleting the
// person's own files.
static std::optional<std::string> SubfolderMask(const std::string& path)
{
    // Masks are separated by ';', CR or LF. The loop runs while start <= size, so the final mask
    // is visited even when the path ends in a separator.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(";\r\n", start);
        if (end == std::string::npos)
            end = path.size();
        std::string mask = path.substr(start, end - start);
        while (!mask.empty() && (mask.back() == ' ' || mask.back() == '\t'))
            mask.pop_back();
        // Leading blanks are trimmed after trailing ones. The min clamps npos to the length for a
        // mask with no non-blank character.
        mask.erase(0, std::min(mask.find_first_not_of(" \t"), mask.size()));
        // For "a; *.tmp /S" the second mask trims to "*.tmp /S". It ends in space, slash and 's'
        // (either case), so it is returned whole for the message.
        if (mask.size() >= 3 && mask[mask.size() - 3] == ' ' && mask[mask.size() - 2] == '/' &&
            (mask.back() == 's' || mask.back() == 'S'))
            return mask;
        // After the last mask, end is the size, so start passes it and the loop stops.
        start = end + 1;
    }
    return std::nullopt;
}

// Reads each [[deletions]] table into a FileDeletion and appends it to the settings' deletions.
// This list is capped at kMaxDeletionRecords rather than kMaxRecords.
void ReadDeletionsList(ManifestReader& reader, const toml::table& root)
{
    int line = 0;
    const toml::array* list = reader.ArrayOfTables(root, "deletions", line);
    if (!list)
        return;
    if (static_cast<int>(list->size()) > kMaxDeletionRecords) {
        reader.Error(line, "", "[[deletions]]", std::to_string(list->size()) + " rules; a package holds at most " +
                                             std::to_string(kMaxDeletionRecords));
        return;
    }
    int index = 0;
    for (const toml::node& node : *list) {
        ++index;
        TableReader t(reader, node.as_table(), "[[deletions]] #" + std::to_string(index),
                      static_cast<int>(node.source().begin.line));
        FileDeletion deletion;
        // Only one problem with the path is reported, tested in this order. The path is stored
        // only when none of them applies.
        std::optional<std::string> path = t.Text("path");
        if (!path || path->empty())
            t.Error(path ? "path" : nullptr, path ? "must not be empty" : "path: missing");
        else if (*path == kDeletionListEnd)
            t.Error("path", Quote(*path) + " ends the rule list in the package and cannot be a rule");
        else if (std::optional<std::string> mask = SubfolderMask(*path))
            t.Error("path", Quote(*mask) + " asks for subfolders with \" /s\", which deletion rules never search: "
                            "name the files of each folder");
        else
            deletion.path = ToString(*path);
        // The condition defaults to 0, which the messages call "always". It is narrowed to a byte
        // when stored.
        uint64_t condition = t.Name("when", DeletionConditionNames(), "condition").value_or(0);
        deletion.condition = static_cast<uint8_t>(condition);
        std::optional<FileStampFields> date = t.Stamp("date");
        std::optional<int64_t> size = t.Integer("size", 0, INT64_MAX);
        // Conditions 1 to 3 take a date, and 4 and above take a size. Each branch also reports the
        // key that belongs to the other kind.
        if (condition >= 1 && condition <= 3) {
            // A stamp whose field 1 is 0 is treated as giving no usable date.
            if (!date || (*date)[1] == 0) {
                t.Error("date", "this condition compares with a date: give date = 2024-05-01 or 2024-05-01T12:00:00");
            } else {
                char text[32];
                // A negative field 3 means the stamp has no time of day, so only "2024-05-01" is
                // written. With a time it reads "2024-05-01 12:00:00".
                if ((*date)[3] < 0)
                    snprintf(text, sizeof text, "%04d-%02d-%02d", (*date)[0], (*date)[1], (*date)[2]);
                else
                    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", (*date)[0], (*date)[1], (*date)[2],
                             (*date)[3], (*date)[4], (*date)[5]);
                deletion.value = text;
            }
            if (size)
                t.Error("size", "this condition compares dates, not sizes");
        } else if (condition >= 4) {
            if (!size)
                t.Error("size", "this condition compares with a size: give size = <bytes>");
            else
                deletion.value = String(static_cast<int64_t>(*size));
            if (date)
                t.Error("date", "this condition compares sizes, not dates");
        } else if (date || size) {
            t.Error(date ? "date" : "size", "the condition \"always\" compares with nothing");
        }
        // When at_restart is true, the flags are set to kDeletionAtRestart. Otherwise they stay as
        // constructed.
        if (t.Bool("at_restart").value_or(false))
            deletion.flags = kDeletionAtRestart;
        t.Finish();
        reader.Result().settings.deletions.Append(deletion);
    }
}
