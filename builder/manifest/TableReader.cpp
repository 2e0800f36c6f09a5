/*
 * Hands out typed values from one TOML table for a ManifestReader. Each problem goes to the owner,
 * labelled with the table's label, at the key's line or at the table's own line. A missing key
 * answers nullopt quietly; a key of the wrong type or value answers nullopt after an error. Every
 * getter goes through Node, which records the key as asked for, so Finish, called after the
 * getters, can name each present key nobody asked for. With a null table, every getter answers
 * nullopt and Finish does nothing.
 */
#include "builder/manifest/TableReader.h"
#include "builder/TextEncoding.h"
#include "builder/manifest/ManifestReader.h"
#include <algorithm>

namespace {

// Plain edit distance, for "did you mean" hints.
size_t Distance(const std::string& a, const std::string& b)
{
    // This is a single-row edit distance, ignoring case; previous holds the diagonal cell of the
    // row before. For example, "colour" against "color" gives 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t previous = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t saved = row[j];
            bool same = tolower(static_cast<unsigned char>(a[i - 1])) == tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, previous + (same ? 0 : 1) });
            previous = saved;
        }
    }
    return row[b.size()];
}

// The phrase fills "found ..." in type errors.
const char* TypeName(const toml::node& node)
{
    switch (node.type()) {
    case toml::node_type::string: return "a text";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a number";
    case toml::node_type::boolean: return "true or false";
    case toml::node_type::date: return "a date";
    case toml::node_type::time: return "a time";
    case toml::node_type::date_time: return "a date and time";
    case toml::node_type::array: return "a list";
    case toml::node_type::table: return "a table";
    default: return "nothing";
    }
}

}

std::string Suggest(const std::string& name, const std::vector<std::string>& candidates)
{
    std::string best;
    // Starting at 3 allows only candidates within two edits, and ties keep the first one found.
    // For example, "codpage" is one edit from "codepage", so it is suggested.
    size_t bestDistance = 3;
    for (const std::string& candidate : candidates) {
        size_t d = Distance(name, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

std::vector<std::string> NamesOf(const std::vector<NamedValue>& table)
{
    std::vector<std::string> names;
    for (const NamedValue& entry : table)
        names.push_back(entry.name);
    return names;
}

std::string Quote(const std::string& text)
{
    return "\"" + text + "\"";
}

const toml::node* TableReader::Node(const char* key)
{
    // The key is recorded even when absent. Finish only looks at keys that are present, so that
    // does no harm.
    m_asked.insert(key);
    return m_table ? m_table->get(key) : nullptr;
}

int TableReader::LineOf(const char* key)
{
    const toml::node* node = m_table && key ? m_table->get(key) : nullptr;
    // A null key or an absent key falls back to the table's line.
    return node ? static_cast<int>(node->source().begin.line) : m_line;
}

void TableReader::Error(const char* key, const std::string& message)
{
    // A null key is reported with an empty field name.
    m_owner.Error(LineOf(key), m_label, key ? key : "", message);
}

void TableReader::Warn(const char* key, const std::string& message)
{
    m_owner.Warn(LineOf(key), m_label, key ? key : "", message);
}

std::optional<std::string> TableReader::Convert(const char* key, const std::string& utf8)
{
    if (utf8.find('\0') != std::string::npos) {
        Error(key, "contains a zero byte, which would end the text early");
        return std::nullopt;
    }
    std::string problem;
    std::optional<std::string> converted = ToCodePage(utf8, m_owner.CodePage(), problem);
    if (!converted)
        Error(key, problem);
    return converted;
}

std::optional<std::string> TableReader::Text(const char* key, bool convert)
{
    const toml::node* node = Node(key);
    if (!node)
        return std::nullopt;
    if (!node->is_string()) {
        Error(key, std::string("expected a text, found ") + TypeName(*node));
        return std::nullopt;
    }
    const std::string& text = node->as_string()->get();
    return convert ? Convert(key, text) : std::optional<std::string>(text);
}

std::optional<int64_t> TableReader::Integer(const char* key, int64_t minimum, int64_t maximum)
{
    const toml::node* node = Node(key);
    if (!node)
        return std::nullopt;
    if (!node->is_integer()) {
        Error(key, std::string("expected an integer, found ") + TypeName(*node));
        return std::nullopt;
    }
    int64_t value = node->as_integer()->get();
    // Both bounds are inclusive.
    if (value < minimum || value > maximum) {
        Error(key, std::to_string(value) + " is out of range (" + std::to_string(minimum) + " to " +
                       std::to_string(maximum) + ")");
        return std::nullopt;
    }
    return value;
}

std::optional<bool> TableReader::Bool(const char* key)
{
    const toml::node* node = Node(key);
    if (!node)
        return std::nullopt;
    if (!node->is_boolean()) {
        Error(key, std::string("expected true or false, found ") + TypeName(*node));
        return std::nullopt;
    }
    return node->as_boolean()->get();
}

std::optional<uint64_t> TableReader::Name(const char* key, const std::vector<NamedValue>& table, const char* what)
{
    // A name is matched as written, without conversion. An unknown one gets the full list of
    // names, but no hint.
    std::optional<std::string> name = Text(key, false);
    if (!name)
        return std::nullopt;
    if (const NamedValue* entry = FindNamedValue(table, *name))
        return entry->value;
    Error(key, std::string("unknown ") + what + " " + Quote(*name) + " (expected one of: " + JoinNames(table) + ")");
    return std::nullopt;
}

std::optional<std::vector<std::string>> TableReader::TextList(const char* key, bool convert)
{
    const toml::node* node = Node(key);
    if (!node)
        return std::nullopt;
    std::vector<std::string> texts;
    // A single text is taken as a list of one. Any element that is not a text rejects the whole
    // list.
    if (node->is_string()) {
        texts.push_back(node->as_string()->get());
    } else if (const toml::array* array = node->as_array()) {
        for (const toml::node& element : *array) {
            if (!element.is_string()) {
                Error(key, std::string("expected a list of texts, found ") + TypeName(element) + " in it");
                return std::nullopt;
            }
            texts.push_back(element.as_string()->get());
        }
    } else {
        Error(key, std::string("expected a text or a list of texts, found ") + TypeName(*node));
        return std::nullopt;
    }
    if (convert) {
        for (std::string& text : texts) {
            std::optional<std::string> converted = Convert(key, text);
            // A conversion failure of any entry has already been reported, and it rejects the
            // whole list.
            if (!converted)
                return std::nullopt;
            text = *converted;
        }
    }
    return texts;
}

std::optional<uint64_t> TableReader::Names(const char* key, const std::vector<NamedValue>& table, const char* what)
{
    std::optional<std::vector<std::string>> names = TextList(key, false);
    if (!names)
        return std::nullopt;
    uint64_t value = 0;
    bool ok = true;
    // Every unknown name is reported, not just the first, before nullopt is answered. Known names
    // are ORed together meanwhile.
    for (const std::string& name : *names) {
        if (const NamedValue* entry = FindNamedValue(table, name)) {
            value |= entry->value;
        } else {
            Error(key, std::string("unknown ") + what + " " + Quote(name) + Suggest(name, NamesOf(table)) +
                           " (expected any of: " + JoinNames(table) + ")");
            ok = false;
        }
    }
    return ok ? std::optional<uint64_t>(value) : std::nullopt;
}

std::optional<FileStampFields> TableReader::Stamp(const char* key)
{
    const toml::node* node = Node(key);
    if (!node)
        return std::nullopt;
    // Fields the value does not give keep their kNoFileStamp values; a date alone sets only fields
    // 0 to 2.
    FileStampFields stamp = kNoFileStamp;
    auto setDate = [&](const toml::date& d) {
        stamp[0] = d.year;
        stamp[1] = d.month;
        stamp[2] = d.day;
    };
    auto setTime = [&](const toml::time& t) {
        stamp[3] = t.hour;
        stamp[4] = t.minute;
        stamp[5] = t.second;
    };
    if (const toml::value<toml::date>* d = node->as_date()) {
        setDate(d->get());
    } else if (const toml::value<toml::time>* t = node->as_time()) {
        setTime(t->get());
    } else if (const toml::value<toml::date_time>* dt = node->as_date_time()) {
        // A date and time with an offset is refused.
        if (dt->get().offset) {
            Error(key, "give a local date and time, without a time zone");
            return std::nullopt;
        }
        setDate(dt->get().date);
        setTime(dt->get().time);
    } else {
        Error(key, std::string("expected a date, a time or both (2024-05-01T12:00:00), found ") + TypeName(*node));
        return std::nullopt;
    }
    return stamp;
}

std::optional<int32_t> TableReader::Color(const char* key)
{
    const toml::node* node = Node(key);
    if (!node)
        return std::nullopt;
    // An integer from 0 to 0xFFFFFF is taken as a COLORREF as it is. Anything else, including an
    // integer out of range, falls through to the error.
    if (node->is_integer()) {
        int64_t value = node->as_integer()->get();
        if (value >= 0 && value <= 0xFFFFFF)
            return static_cast<int32_t>(value);
    } else if (node->is_string()) {
        const std::string& text = node->as_string()->get();
        if (text.size() == 7 && text[0] == '#' && text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // The red and blue bytes are swapped: "#112233" becomes 0x00332211.
            uint32_t rgb = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
            // Stored as a Windows COLORREF: 0x00BBGGRR.
            return static_cast<int32_t>((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
        }
    }
    Error(key, "expected a colour as \"#RRGGBB\" or a COLORREF number 0x00BBGGRR");
    return std::nullopt;
}

std::optional<std::filesystem::path> TableReader::SourceFile(const char* key, const std::string& name)
{
    // The name is joined to the manifest's folder; by the rules of std::filesystem, an absolute
    // name replaces that folder.
    std::filesystem::path path = m_owner.Directory() / name;
    std::error_code error;
    // With the error_code overload, a path that cannot be checked is reported as missing instead
    // of throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        Error(key, "no such file: " + Quote(path.string()));
        return std::nullopt;
    }
    return path;
}

void TableReader::Finish(const std::vector<std::string>& subtables)
{
    if (!m_table)
        return;
    // Hints for unknown keys are drawn only from the keys this reader asked for.
    std::vector<std::string> known(m_asked.begin(), m_asked.end());
    for (auto&& [key, node] : *m_table) {
        std::string name(key.str());
        // Subtables the caller handles itself are skipped, not reported.
        if (m_asked.count(name) || std::find(subtables.begin(), subtables.end(), name) != subtables.end())
            continue;
        m_owner.Error(static_cast<int>(key.source().begin.line), m_label, name,
                      "unknown key" + Suggest(name, known));
    }
}

