// [strings] and [strings.<language>]: the languages and the texts of the string table.
#include "builder/ByteText.h"
#include "builder/DefaultStrings.h"
#include "builder/TextEncoding.h"
#include "builder/manifest/ManifestReader.h"
#include "builder/manifest/Tables.h"
#include "payload/PayloadLayout.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

namespace {

// A text that reads the same in every language: nothing but "<product>", "<os>",
// conversions and punctuation (the background title, a caption, a shortcut's name).
bool LanguageNeutral(const char* text)
{
    // Every "<product>" and "<os>" is removed first. For example, "<product> - %s" becomes " -
    // %s", which holds no letter outside a conversion and so is neutral.
    std::string rest = text;
    for (const char* token : { "<product>", "<os>" }) {
        for (size_t at; (at = rest.find(token)) != std::string::npos;)
            rest.erase(at, strlen(token));
    }
    for (size_t i = 0; i < rest.size(); ++i) {
        // A '%' skips the character after it, so a conversion letter such as the s of "%s" does
        // not count as words.
        if (rest[i] == '%') {
            ++i;
            continue;
        }
        if (isalpha(static_cast<unsigned char>(rest[i])))
            return false;
    }
    return true;
}

// "1-19, 21, 65-71"
std::string NumberRanges(const std::vector<int>& numbers)
{
    std::string text;
    // The loop expects ascending numbers; j runs on while each next number is one more. For
    // example, {1, 2, 3, 5} gives "1-3, 5".
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(numbers[i]);
        if (j > i)
            text += "-" + std::to_string(numbers[j]);
        i = j + 1;
    }
    return text;
}

// The message a key of [strings.<language>] stands for: a number, or a message's name.
// Answers -1 after reporting a key that is neither.
int MessageOfKey(ManifestReader& reader, const std::string& key, int line, const std::string& label)
{
    // Up to four digits are read as a number, which keeps stoi within int. Longer digit strings go
    // on to the name lookup and fail there.
    if (!key.empty() && key.size() <= 4 && key.find_first_not_of("0123456789") == std::string::npos)
        return std::stoi(key);
    if (const MessageInfo* message = FindMessageByName(key))
        return message->number;
    std::vector<std::string> names;
    for (const MessageInfo& message : Messages())
        names.push_back(message.name);
    // Only keys made of digits that missed both lookups count as numbers here. Names alone get a
    // "did you mean" hint.
    bool looksLikeNumber = !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
    reader.Error(line, label, key,
                 std::string(looksLikeNumber ? "unknown string number" : "unknown message name") +
                     (looksLikeNumber ? "" : Suggest(key, names)) + ": keys are message numbers 0 to " +
                     std::to_string(kMaxRecords - 1) + " or message names (docs/manifest.md lists them)");
    return -1;
}

}

// Works in four steps: it reads the language list, then each [strings.<language>] table into one
// map per language, then it warns about languages left in English. Last, it lays out s.strings as
// a grid of rows by languages, filling every gap from shipped texts.
void ReadStringsTables(ManifestReader& reader, const toml::table& root)
{
    Settings& s = reader.Result().settings;
    TableReader t = reader.Table(root, "strings");
    // The names as written (UTF-8) find the language tables; the converted names are stored.
    std::vector<std::string> languages = { "English" };
    // Without a usable list, the package has the single language English.
    if (std::optional<std::vector<std::string>> names = t.TextList("languages", false)) {
        if (names->empty() || static_cast<int>(names->size()) > kMaxLanguages)
            t.Error("languages", std::to_string(names->size()) + " languages; a package holds 1 to " +
                                     std::to_string(kMaxLanguages));
        else
            languages = *names;
    }
    std::set<std::string> seen;
    // Empty, duplicate or unconvertible names are reported but still appended (unconvertible ones
    // as written). So s.languages keeps one entry per listed name, matching the columns of given
    // and of the grid.
    for (const std::string& name : languages) {
        if (name.empty())
            t.Error("languages", "a language name must not be empty");
        else if (!seen.insert(name).second)
            t.Error("languages", Quote(name) + " is named twice");
        std::string problem;
        std::optional<std::string> converted = ToCodePage(name, reader.CodePage(), problem);
        if (!converted)
            t.Error("languages", Quote(name) + ": " + problem);
        s.languages.Append(ToString(converted.value_or(name)));
    }

    // number -> text, one map per language.
    std::vector<std::map<int, std::string>> given(languages.size());
    // rows starts at kDefaultStringRows and grows to the highest message given plus one. Giving
    // message 120 in a table makes at least 121 rows.
    int rows = kDefaultStringRows;
    std::vector<std::string> tables;
    const toml::node* stringsNode = root.get("strings");
    const toml::table* strings = stringsNode ? stringsNode->as_table() : nullptr;
    // The empty static table lets the loop run when [strings] is missing or is not a table.
    static const toml::table kNoStrings;
    for (auto&& [key, node] : strings ? *strings : kNoStrings) {
        std::string language(key.str());
        // "languages" is the list itself, not a language table.
        if (language == "languages")
            continue;
        // Every other key is recorded as a subtable before it is checked, so Finish never calls it
        // unknown, even when it is rejected below.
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
        // A language's column is its position in the list, the same index used for given and for
        // the grid.
        std::map<int, std::string>& texts = given[found - languages.begin()];
        std::map<int, std::string> keyOf; // the key each message was given by, for a second one
        TableReader table(reader, node.as_table(), label, keyLine);
        for (auto&& [messageKey, value] : *node.as_table()) {
            std::string name(messageKey.str());
            int line = static_cast<int>(messageKey.source().begin.line);
            table.Node(name.c_str());
            // -1 means the key was neither a number nor a name and has already been reported.
            int n = MessageOfKey(reader, name, line, label);
            if (n < 0)
                continue;
            std::optional<std::string> text = table.Text(name.c_str());
            if (!text)
                continue;
            // The number is claimed only after the text was read. For example, if "5" and a name
            // that stands for message 5 both appear, the second is reported and dropped.
            if (!keyOf.emplace(n, name).second) {
                reader.Error(line, label, name,
                             "message " + std::to_string(n) + " is given twice (as " + keyOf[n] + " and as " + name + ")");
                continue;
            }
            // A conversion problem is reported, but the text is still kept.
            std::string problem = CheckMessageConversions(n, *text);
            if (!problem.empty())
                reader.Error(line, label, name, problem);
            texts[n] = *text;
            rows = std::max(rows, n + 1);
        }
    }
    // The language tables are passed as subtables, so only other stray keys of [strings] are
    // reported.
    t.Finish(tables);

    // A language takes the texts it does not give from its shipped table, or from the
    // English one, so that no message of the installer is ever blank.
    std::vector<const ShippedLanguage*> shipped;
    // A language without shipped texts falls back to the English ones. Its warning lists the
    // messages it leaves in English, skipping those it gives, those with an empty default, and
    // language-neutral ones.
    for (size_t column = 0; column < languages.size(); ++column) {
        const ShippedLanguage* language = FindShippedLanguage(languages[column]);
        shipped.push_back(language ? language : FindShippedLanguage("English"));
        if (language)
            continue;
        std::vector<int> left;
        for (const MessageInfo& message : Messages()) {
            const char* english = DefaultEnglishString(message.number);
            if (!given[column].count(message.number) && english && *english && !LanguageNeutral(english))
                left.push_back(message.number);
        }
        if (!left.empty())
            t.Warn("languages", Quote(languages[column]) + " has no shipped texts, and " + std::to_string(left.size()) +
                                    " of its messages are left in English: " + NumberRanges(left) +
                                    "; give them in [strings." + languages[column] + "]");
    }
    // Each column reports a failed conversion of shipped texts at most once.
    std::vector<bool> reported(languages.size(), false);
    s.stringRows = rows;
    s.strings.Clear();
    // The grid is stored row by row: all languages' texts for row 0, then row 1, and so on. With 2
    // languages and 3 rows, row 1's second language is entry 3.
    for (int row = 0; row < rows; ++row) {
        for (size_t column = 0; column < languages.size(); ++column) {
            auto found = given[column].find(row);
            if (found != given[column].end()) {
                // Given texts were already converted to the code page when they were read.
                s.strings.Append(ToString(found->second));
                continue;
            }
            // A missing shipped text counts as empty. A text that cannot be converted stores an
            // empty string, so the grid stays complete.
            const char* text = shipped[column]->text(row);
            std::string problem;
            std::optional<std::string> converted = ToCodePage(text ? text : "", reader.CodePage(), problem);
            if (!converted && !reported[column]) {
                reported[column] = true;
                t.Error("languages", "the shipped " + std::string(shipped[column]->name) + " texts cannot be used: " +
                                         problem + " (message " + std::to_string(row) + "); give the texts in [strings." +
                                         languages[column] + "] or use code page 1252");
            }
            s.strings.Append(ToString(converted.value_or(std::string())));
        }
    }
}
