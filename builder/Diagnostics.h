#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The builder's complaints about a manifest. Each names the manifest file, the line, the
// table and the field, so that one look at the message finds the problem:
//
//   manifest.toml:12: [files.docs] destination: unknown destination "sytem" (expected ...)
//   manifest.toml:20: warning: [files.docs] source: "docs\..." is 271 characters long ...
//
// All problems are collected and printed together, in the order of the manifest's lines.
// An error stops the build: nothing is written while any exist. A warning is printed and
// the build goes on, unless warnings are made errors (`quox build --strict`).
struct Diagnostic {
    std::string file;
    int line = 0;          // 0 when the problem belongs to no single line
    std::string table;     // "[files.docs]", "[[associations]] #2", or empty
    std::string field;     // the key, or empty
    std::string message;
    bool warning = false;

    std::string Text() const;
};

class Diagnostics {
public:
    void Add(Diagnostic diagnostic) { m_items.push_back(std::move(diagnostic)); }
    void Warn(Diagnostic diagnostic)
    {
        diagnostic.warning = true;
        m_items.push_back(std::move(diagnostic));
    }
    bool Empty() const { return m_items.empty(); }
    const std::vector<Diagnostic>& Items() const { return m_items; }
    size_t ErrorCount() const;
    size_t WarningCount() const { return m_items.size() - ErrorCount(); }
    // Every warning becomes an error.
    void WarningsAsErrors();
    // Every message, one per line: the files in the order they were first named, each
    // file's messages by line, those about no one line after the others.
    std::string Text() const;

private:
    std::vector<Diagnostic> m_items;
};
