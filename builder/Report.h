#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A document of named values - texts, numbers, truth values, nested groups and lists -
// that `quox inspect` fills once and prints either as indented lines for a person or as
// one JSON document for a script, so that both always say the same.
class Report {
public:
    enum class Kind { Text, Number, Truth, Group, List };

    static Report Text(std::string text);
    static Report Number(int64_t number);
    static Report Truth(bool truth);
    static Report Group() { return Report(Kind::Group); }
    static Report List() { return Report(Kind::List); }

    // A group's next field; keys are words ("product name"), written with underscores in
    // JSON ("product_name"). Answers the field's value, for filling a nested group.
    Report& Add(const std::string& key, Report value);
    // A list's next item.
    Report& Append(Report value);

    Kind GetKind() const { return m_kind; }
    size_t Count() const { return m_fields.size(); }

    // Lines of "key: value", nested groups indented by two spaces under their key, list
    // items numbered; texts quoted with control characters escaped.
    std::string AsText() const;
    std::string AsJson() const;

private:
    explicit Report(Kind kind) : m_kind(kind) {}
    void WriteText(std::string& out, int indent) const;
    void WriteJson(std::string& out, int indent) const;
    std::string ScalarText() const;

    Kind m_kind;
    std::string m_text;
    int64_t m_number = 0;
    bool m_truth = false;
    std::vector<std::pair<std::string, Report>> m_fields; // a list's items have empty keys
};

// "0x0012ABCD"
std::string Hex32(uint32_t value);
