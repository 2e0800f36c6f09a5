// [strings] and [strings.<language>]: the languages and the texts of the string table.
#include "builder/ByteText.h"
#include "builder/DefaultStrings.h"
#include "builder/TextEncoding.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "payload/PayloadLayout.h"
#include <algorithm>
#include <map>
#include <set>

void ReadStringsTables(ManifestReader& reader, const toml::table& root)
{
    Settings& s = reader.Result().settings;
    TableReader t = reader.Table(root, "strings");
    // The names as written (UTF-8) find the language tables; the converted names are stored.
    std::vector<std::string> languages = { "English" };
    if (std::optional<std::vector<std::string>> names = t.TextList("languages", false)) {
        if (names->empty() || static_cast<int>(names->size()) > kMaxLanguages)
            t.Error("languages", std::to_string(names->size()) + " languages; a package holds 1 to " +
                                     std::to_string(kMaxLanguages));
        else
            languages = *names;
    }
    std::set<std::string> seen;
    for (const std::string& name : languages) {
        if (name.empty())
            t.Error("languages", "a language name must not be empty");
        else if (!seen.insert(name).second)
            t.Error("languages", Quote(name) + " is named twice");
        std::string problem;
        std::optional<std::string> converted = ToCodePage(name, reader.CodePage(), problem);
        if (!converted)
            t.Error("languages", problem);
        s.languages.Append(ToString(converted.value_or(name)));
    }

    // number -> text, one map per language.
    std::vector<std::map<int, std::string>> given(languages.size());
    int rows = kDefaultStringRows;
    std::vector<std::string> tables;
    const toml::node* stringsNode = root.get("strings");
    const toml::table* strings = stringsNode ? stringsNode->as_table() : nullptr;
    static const toml::table kNoStrings;
    for (auto&& [key, node] : strings ? *strings : kNoStrings) {
        std::string language(key.str());
        if (language == "languages")
            continue;
        tables.push_back(language);
        int keyLine = static_cast<int>(key.source().begin.line);
        std::string label = "[strings." + language + "]";
        auto found = std::find(languages.begin(), languages.end(), language);
        if (!node.is_table()) {
            reader.Error(keyLine, "[strings]", language, "expected a table [strings." + language + "] of numbered texts");
            continue;
        }
        if (found == languages.end()) {
            std::string list;
            for (const std::string& name : languages)
                list += (list.empty() ? "" : ", ") + name;
            reader.Error(keyLine, "[strings]", language,
                  "not one of the package's languages (" + list + "); list it in [strings] languages");
            continue;
        }
        std::map<int, std::string>& texts = given[found - languages.begin()];
        TableReader table(reader, node.as_table(), label, keyLine);
        for (auto&& [numberKey, value] : *node.as_table()) {
            std::string number(numberKey.str());
            int numberLine = static_cast<int>(numberKey.source().begin.line);
            table.Node(number.c_str());
            if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string::npos) {
                reader.Error(numberLine, label, number,
                      "unknown string number: keys are message numbers 0 to " + std::to_string(kMaxRecords - 1));
                continue;
            }
            std::optional<std::string> text = table.Text(number.c_str());
            if (!text)
                continue;
            int n = std::stoi(number);
            std::string problem = CheckMessageConversions(n, *text);
            if (!problem.empty())
                reader.Error(numberLine, label, number, problem);
            texts[n] = *text;
            rows = std::max(rows, n + 1);
        }
    }
    t.Finish(tables);

    s.stringRows = rows;
    s.strings.Clear();
    for (int row = 0; row < rows; ++row) {
        for (size_t column = 0; column < languages.size(); ++column) {
            auto found = given[column].find(row);
            if (found != given[column].end()) {
                s.strings.Append(ToString(found->second));
            } else {
                // A language that does not give a text gets the English one, so that no
                // message of the installer is ever blank.
                const char* text = DefaultEnglishString(row);
                s.strings.Append(text ? String(text) : String());
            }
        }
    }
}
