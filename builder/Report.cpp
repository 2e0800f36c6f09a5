/*
 * Holds and prints the inspection report tree. Each Report is either a scalar (text, number or
 * truth) or a group or list whose fields keep their insertion order; list items have empty keys.
 * AsText walks the tree into indented "key: value" lines with numbered list items. AsJson walks
 * the same fields into indented JSON, with spaces and hyphens in keys turned to underscores.
 */
#include "builder/Report.h"
#include <cstdio>

namespace {

void Indent(std::string& out, int indent)
{
    out.append(static_cast<size_t>(indent), ' ');
}

// Quoted, with the characters that would break the line or the quoting escaped; bytes
// above 0x7F pass as they are (the texts are UTF-8 by now).
std::string Quoted(const std::string& value, bool json)
{
    std::string out = "\"";
    for (unsigned char c : value) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            // DEL (0x7F) is escaped along with the bytes below 0x20.
            if (c < 0x20 || c == 0x7F) {
                char escape[8];
                snprintf(escape, sizeof escape, json ? "\\u%04x" : "\\x%02X", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Only spaces and hyphens change, e.g. "dpi aware" becomes "dpi_aware".
std::string JsonKey(const std::string& key)
{
    std::string out = key;
    for (char& c : out) {
        if (c == ' ' || c == '-')
            c = '_';
    }
    return out;
}

}

// Eight uppercase hex digits, zero-padded. The 16 bytes hold the ten characters and the
// terminator.
std::string Hex32(uint32_t value)
{
    char text[16];
    snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

Report Report::Text(std::string text)
{
    Report report(Kind::Text);
    report.m_text = std::move(text);
    return report;
}

Report Report::Number(int64_t number)
{
    Report report(Kind::Number);
    report.m_number = number;
    return report;
}

Report Report::Truth(bool truth)
{
    Report report(Kind::Truth);
    report.m_truth = truth;
    return report;
}

// The returned reference points into m_fields, which may reallocate on this report's next Add or
// Append. Fill a nested group before adding its next sibling.
Report& Report::Add(const std::string& key, Report value)
{
    m_fields.emplace_back(key, std::move(value));
    return m_fields.back().second;
}

Report& Report::Append(Report value)
{
    // List items get an empty key, which WriteText replaces with a number and WriteJson leaves
    // out.
    m_fields.emplace_back(std::string(), std::move(value));
    return m_fields.back().second;
}

std::string Report::ScalarText() const
{
    // Groups and lists have no scalar text; WriteText never asks them for it.
    switch (m_kind) {
    case Kind::Text: return Quoted(m_text, false);
    case Kind::Number: return std::to_string(m_number);
    case Kind::Truth: return m_truth ? "yes" : "no";
    default: return std::string();
    }
}

void Report::WriteText(std::string& out, int indent) const
{
    size_t index = 0;
    for (const auto& [key, value] : m_fields) {
        ++index;
        Indent(out, indent);
        // List items are numbered from 1 in place of their empty keys.
        out += m_kind == Kind::List ? std::to_string(index) : key;
        out += ':';
        bool nested = value.m_kind == Kind::Group || value.m_kind == Kind::List;
        if (!nested) {
            out += ' ';
            out += value.ScalarText();
            out += '\n';
        } else if (value.m_fields.empty()) {
            // An empty list prints " (none)", but an empty group prints just its key.
            out += value.m_kind == Kind::List ? " (none)\n" : "\n";
        } else {
            out += '\n';
            value.WriteText(out, indent + 2);
        }
    }
}

void Report::WriteJson(std::string& out, int indent) const
{
    switch (m_kind) {
    case Kind::Text: out += Quoted(m_text, true); return;
    case Kind::Number: out += std::to_string(m_number); return;
    case Kind::Truth: out += m_truth ? "true" : "false"; return;
    default: break;
    }
    bool list = m_kind == Kind::List;
    // Empty containers print as [] or {} on their key's line.
    if (m_fields.empty()) {
        out += list ? "[]" : "{}";
        return;
    }
    out += list ? "[\n" : "{\n";
    for (size_t i = 0; i < m_fields.size(); ++i) {
        Indent(out, indent + 2);
        if (!list)
            out += Quoted(JsonKey(m_fields[i].first), true) + ": ";
        m_fields[i].second.WriteJson(out, indent + 2);
        // Commas separate the items, with none after the last.
        out += i + 1 < m_fields.size() ? ",\n" : "\n";
    }
    Indent(out, indent);
    out += list ? "]" : "}";
}

std::string Report::AsText() const
{
    std::string out;
    WriteText(out, 0);
    return out;
}

std::string Report::AsJson() const
{
    std::string out;
    WriteJson(out, 0);
    // The JSON document ends with a newline.
    return out + "\n";
}
