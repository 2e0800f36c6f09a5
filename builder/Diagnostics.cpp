/*
 * Renders each collected diagnostic as one line and orders the whole collection for printing. Text
 * builds "file:line: warning: table field: message", leaving out each part that is absent;
 * Diagnostics::Text sorts by file, first seen first, then by line, and joins the lines.
 */
#include "builder/Diagnostics.h"
#include <algorithm>
#include <climits>
#include <map>

std::string Diagnostic::Text() const
{
    std::string text = file;
    if (line > 0) {
        text += ':';
        text += std::to_string(line);
    }
    text += ": ";
    if (warning)
        text += "warning: ";
    if (!table.empty()) {
        text += table;
        text += ' ';
    }
    if (!field.empty()) {
        text += field;
        text += ": ";
    }
    text += message;
    return text;
}

size_t Diagnostics::ErrorCount() const
{
    return static_cast<size_t>(
        std::count_if(m_items.begin(), m_items.end(), [](const Diagnostic& item) { return !item.warning; }));
}

void Diagnostics::WarningsAsErrors()
{
    for (Diagnostic& item : m_items)
        item.warning = false;
}

std::string Diagnostics::Text() const
{
    // The tables are read in a fixed order, not the order they are written in; a reader
    // of the messages goes through the manifest from the top.
    std::map<std::string, size_t> fileOrder;
    // emplace never overwrites, so each file keeps the index of its first message; the size is
    // read before the insert, so the first file gets 0.
    for (const Diagnostic& item : m_items)
        fileOrder.emplace(item.file, fileOrder.size());
    std::vector<const Diagnostic*> sorted;
    for (const Diagnostic& item : m_items)
        sorted.push_back(&item);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Diagnostic* a, const Diagnostic* b) {
        size_t fileA = fileOrder[a->file];
        size_t fileB = fileOrder[b->file];
        if (fileA != fileB)
            return fileA < fileB;
        return (a->line > 0 ? a->line : INT_MAX) < (b->line > 0 ? b->line : INT_MAX);
    });
    std::string text;
    for (const Diagnostic* item : sorted)
        text += item->Text() + "\n";
    return text;
}
