// The builder's texts: the decoding of text files, UTF-8 checks, the shipped string
// tables of the languages beside English, and message names.
#include "builder/DefaultStrings.h"
#include "builder/Diagnostics.h"
#include "builder/Manifest.h"
#include "builder/TextEncoding.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <regex>
#include <set>

namespace {

struct DecodeCase {
    const char* name;
    // The file's raw content, mark included.
    std::string bytes;
    // The expected decoded text, or nullopt when decoding must fail.
    std::optional<std::string> utf8;
    const char* problem; // when utf8 is empty
};

class TextFileDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(TextFileDecoding, DropsTheMarkAndConvertsUtf16)
{
    const DecodeCase& c = GetParam();
    std::string problem;
    std::optional<std::string> decoded = DecodeTextFile(c.bytes, problem);
    EXPECT_EQ(decoded, c.utf8);
    // The problem is compared only on failure. Rows that succeed give "" without it being checked.
    if (!c.utf8)
        EXPECT_EQ(problem, c.problem);
}

// A UTF-8 mark is dropped, and UTF-16 is converted in the byte order its mark gives. The
// lone-surrogate offset counts bytes from the file's start with the mark included: mark at 0, 'a'
// at 2, the low surrogate at 4. Bytes without a mark come back unchanged even when they are not
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Builder, TextFileDecoding,
    testing::Values(
        DecodeCase{ "PlainUtf8", "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e", "" },
        DecodeCase{ "Utf8MarkDropped", "\xEF\xBB\xBFLicence", "Licence", "" },
        DecodeCase{ "Utf16LittleEndian", std::string("\xFF\xFEG\0\xFC\0", 6), "G\xC3\xBC", "" },
        DecodeCase{ "Utf16BigEndian", std::string("\xFE\xFF\0G\0\xFC", 6), "G\xC3\xBC", "" },
        // U+1F600 as the surrogate pair D83D DE00.
        DecodeCase{ "Utf16SurrogatePair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80", "" },
        DecodeCase{ "Utf16OddLength", std::string("\xFF\xFE" "a", 3), std::nullopt,
                    "is UTF-16 (it starts with the byte-order mark) but has an odd number of bytes" },
        DecodeCase{ "Utf16LoneSurrogate", std::string("\xFF\xFE" "a\0\x00\xDC", 6), std::nullopt,
                    "is UTF-16 but holds a lone surrogate at offset 4" },
        DecodeCase{ "Latin1LeftForTheUtf8Check", "Caf\xE9", "Caf\xE9", "" }),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

struct Utf8Case {
    const char* name;
    std::string text;
    // The offset of the first byte of the first bad sequence, or npos when all of the text is
    // valid.
    size_t invalidAt;
};

class Utf8Validity : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, FindsTheFirstByteThatIsNotUtf8)
{
    // The offset is where the bad sequence starts: "a" then an overlong pair reports 1, and a
    // three-byte sequence cut short after "ab" reports 2. Overlong forms, encoded surrogates and
    // values above U+10FFFF are refused like stray bytes.
    EXPECT_EQ(InvalidUtf8At(GetParam().text), GetParam().invalidAt);
}

INSTANTIATE_TEST_SUITE_P(
    Builder, Utf8Validity,
    testing::Values(Utf8Case{ "Ascii", "plain", std::string::npos },
                    Utf8Case{ "TwoThreeAndFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", std::string::npos },
                    Utf8Case{ "Latin1Byte", "caf\xE9.txt", 3 },
                    Utf8Case{ "OverlongSlash", "a\xC0\xAF", 1 },
                    Utf8Case{ "OverlongThreeBytes", "\xE0\x80\xAF", 0 },
                    Utf8Case{ "Surrogate", "ok\xED\xA0\x80", 2 },
                    Utf8Case{ "PastU10FFFF", "\xF4\x90\x80\x80", 0 },
                    Utf8Case{ "CutShort", "ab\xE2\x82", 2 },
                    Utf8Case{ "LoneContinuation", "\x80", 0 }),
    [](const testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

TEST(TextConversion, PackageTextsComeBackAsUtf8)
{
    std::string problem;
    // Code page 1252 stores é as 0xE9 and € as 0x80, and FromCodePage turns them back into their
    // UTF-8 bytes.
    EXPECT_EQ(ToCodePage("Caf\xC3\xA9 \xE2\x82\xAC", 1252, problem), std::optional<std::string>("Caf\xE9 \x80"));
    EXPECT_EQ(FromCodePage("Caf\xE9 \x80", 1252), "Caf\xC3\xA9 \xE2\x82\xAC");
    // 0x81 is undefined in code page 1252.
    EXPECT_EQ(FromCodePage("a\x81" "b", 1252), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(FromCodePage("\xC0", 1251), "\xD0\x90"); // Cyrillic capital A
    // A byte that is not UTF-8 is written out as the four characters \xE9, and the rest is kept.
    EXPECT_EQ(PrintableName("caf\xE9.txt"), "caf\\xE9.txt");
}

// Version information is UTF-16 and may come from any program: inspect prints it as
// UTF-8, a surrogate pair as one character and a lone surrogate replaced, so that its
// JSON stays valid.
TEST(TextConversion, Utf16ComesBackAsUtf8)
{
    EXPECT_EQ(FromUtf16(u"\u00A9 2024"), "\xC2\xA9 2024");
    EXPECT_EQ(FromUtf16(u"\u20AC"), "\xE2\x82\xAC");
    EXPECT_EQ(FromUtf16(std::u16string{ 0xD83D, 0xDE00 }), "\xF0\x9F\x98\x80");
    // 0xD83D followed by 'b' forms no pair, and 0xDE00 has nothing before it. Each becomes U+FFFD
    // on its own while the letters stay.
    EXPECT_EQ(FromUtf16(std::u16string{ u'a', 0xD83D, u'b', 0xDE00 }), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// The conversions of a text ("%s", "%d", "%c"; "%%" is none), in order.
std::string Conversions(const std::string& text)
{
    std::string out;
    // The loop stops one byte before the end, so a lone trailing % adds nothing. Example: "%d of
    // %s: 100%%" gives "ds".
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (text[i + 1] != '%')
            out += text[i + 1];
        // Skips the letter after %, so the second % of "%%" is not read as the start of another
        // conversion.
        ++i;
    }
    return out;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes after each match, so only non-overlapping occurrences count: "aaaa" holds
    // "aa" twice.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class ShippedTable : public testing::TestWithParam<const char*> {};

// Every language's table is complete, formats the same values as the English one, keeps
// the product's name where English has it, and can be written in code page 1252.
TEST_P(ShippedTable, EveryMessageWithTheEnglishPlaceholders)
{
    const ShippedLanguage* language = FindShippedLanguage(GetParam());
    ASSERT_NE(language, nullptr);
    // Every message listed by Messages() must have a translation, so a new English message fails
    // here until each table has it.
    for (const MessageInfo& message : Messages()) {
        std::string english = DefaultEnglishString(message.number);
        const char* text = language->text(message.number);
        ASSERT_NE(text, nullptr) << message.number;
        // An empty English text must stay empty and a non-empty one must stay non-empty.
        EXPECT_EQ(english.empty(), std::string(text).empty()) << message.number;
        // The letters are compared in order, so swapping %s and %d fails even though the count
        // matches.
        EXPECT_EQ(Conversions(text), Conversions(english)) << message.number << ": " << text;
        EXPECT_EQ(CheckMessageConversions(message.number, text), "") << message.number;
        EXPECT_EQ(Count(text, "<product>"), Count(english, "<product>")) << message.number << ": " << text;
        // Line breaks are compared as \r\n pairs, so a translation may not add or drop lines.
        EXPECT_EQ(Count(text, "\r\n"), Count(english, "\r\n")) << message.number << ": " << text;
        std::string problem;
        // ToCodePage's result converts to true only when every character has a byte in 1252.
        EXPECT_TRUE(ToCodePage(text, 1252, problem)) << message.number << ": " << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Builder, ShippedTable,
                         testing::Values("English", "Deutsch", "Français", "Español", "Italiano", "Português"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             // gtest names allow only letters, digits and underscores, so any
                             // other byte becomes '_'. The cast keeps isalnum defined for bytes
                             // above 0x7F, such as those of the ç in "Français".
                             for (const char* c = info.param; *c; ++c)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

struct LanguageNameCase {
    const char* name;
    // The name looked up.
    const char* given;
    // The table's own name that the lookup must reach.
    const char* shipped; // null: none
};

class ShippedLanguageNames : public testing::TestWithParam<LanguageNameCase> {};

TEST_P(ShippedLanguageNames, OwnAndEnglishNamesFindTheTable)
{
    const ShippedLanguage* language = FindShippedLanguage(GetParam().given);
    if (!GetParam().shipped)
        EXPECT_EQ(language, nullptr);
    else
        EXPECT_STREQ(language ? language->name : "(none)", GetParam().shipped);
}

INSTANTIATE_TEST_SUITE_P(Builder, ShippedLanguageNames,
                         testing::Values(LanguageNameCase{ "OwnName", "Deutsch", "Deutsch" },
                                         LanguageNameCase{ "EnglishName", "German", "Deutsch" },
                                         LanguageNameCase{ "OtherCase", "deutsch", "Deutsch" },
                                         LanguageNameCase{ "Accented", "Fran\xC3\xA7" "ais", "Fran\xC3\xA7" "ais" },
                                         LanguageNameCase{ "Unaccented", "Espanol", "Espa\xC3\xB1ol" },
                                         LanguageNameCase{ "Portuguese", "Portuguese", "Portugu\xC3\xAAs" },
                                         LanguageNameCase{ "NotShipped", "Nederlands", nullptr }),
                         [](const testing::TestParamInfo<LanguageNameCase>& info) { return info.param.name; });

struct MessageNameCase {
    const char* name;
    int number;
};

class MessageNames : public testing::TestWithParam<MessageNameCase> {};

TEST_P(MessageNames, NameAndNumberGiveTheSameRow)
{
    const MessageNameCase& c = GetParam();
    const MessageInfo* byName = FindMessageByName(c.name);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->number, c.number);
    // Looking up by number must lead back to the same name, so the two lookups agree in both
    // directions.
    EXPECT_STREQ(FindMessage(c.number)->name, c.name);
}

INSTANTIATE_TEST_SUITE_P(Builder, MessageNames,
                         testing::Values(MessageNameCase{ "background_title", 0 },
                                         MessageNameCase{ "opening_question", 1 },
                                         MessageNameCase{ "corrupt_installer", 13 },
                                         MessageNameCase{ "disk_space_low", 19 },
                                         MessageNameCase{ "install_done", 42 },
                                         MessageNameCase{ "windows_version_refused", 61 },
                                         MessageNameCase{ "uninstall_progress_label", 71 }),
                         [](const testing::TestParamInfo<MessageNameCase>& info) { return info.param.name; });

TEST(MessageNames, AreUniqueAndEachIsDocumentedBesideItsNumber)
{
    // QUOX_SOURCE_DIR comes from the build. A missing file reads as empty text and stops the test
    // at the next check.
    std::ifstream in(std::string(QUOX_SOURCE_DIR) + "/docs/manifest.md");
    std::string reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(reference.empty());
    std::set<std::string> names;
    for (const MessageInfo& message : Messages()) {
        // insert's second value is false for a name already seen.
        EXPECT_TRUE(names.insert(message.name).second) << message.name;
        // Lowercase words joined by single underscores: "disk_space_low" passes, while a capital,
        // a doubled '_' or a trailing '_' fails.
        EXPECT_TRUE(std::regex_match(message.name, std::regex("[a-z]+(_[a-z]+)*"))) << message.name;
        // A row of the reference's message table: "| 1 | `opening_question` | ..."
        std::string row = "| " + std::to_string(message.number) + " | `" + message.name + "` |";
        // The number and the name must sit in adjacent cells of the same table row.
        EXPECT_NE(reference.find(row), std::string::npos) << row;
    }
}

// A package in two languages with no texts of its own: the second takes the shipped
// German texts, in the package's code page, and nothing is left to English.
TEST(ShippedDefaults, FillALanguageTheManifestDoesNotTranslate)
{
    Manifest manifest;
    Diagnostics diagnostics;
    // Only opening_question is translated for German; every other German row has to come from the
    // shipped table.
    ASSERT_TRUE(ParseManifest("[product]\nname = \"P\"\n[strings]\nlanguages = [\"English\", \"German\"]\n"
                              "[strings.German]\nopening_question = \"Los?\"\n",
                              "/nowhere/manifest.toml", manifest, diagnostics))
        << diagnostics.Text();
    EXPECT_EQ(diagnostics.Text(), "");
    const Settings& s = manifest.settings;
    // Copies the row's stored bytes by their length. Language 0 is English and 1 is German, in the
    // order the manifest lists them.
    auto at = [&](int row, int language) {
        String text = s.StringAt(row, language);
        return std::string(text.Text(), static_cast<size_t>(text.Length()));
    };
    EXPECT_EQ(at(1, 0), "This will install <product> on your computer.\r\n\r\nDo you want to continue?");
    EXPECT_EQ(at(1, 1), "Los?");
    // Row 7 comes from the shipped table with ö stored as the single byte 0xF6.
    EXPECT_EQ(at(7, 1), "M\xF6" "chten Sie <product> erneut in diesen Ordner installieren?");
    // Row 49 is filled the same way.
    EXPECT_EQ(at(49, 1), "Abbrechen");
}

TEST(ShippedDefaults, CodePageWithoutTheirCharactersIsAnError)
{
    Manifest manifest;
    Diagnostics diagnostics;
    // Code page 1251 has no ö (U+00F6), so the whole shipped table is refused, and the error names
    // the first character that fails and its message number.
    EXPECT_FALSE(ParseManifest("[package]\ncodepage = 1251\n[product]\nname = \"P\"\n[strings]\n"
                               "languages = [\"English\", \"Deutsch\"]\n",
                               "/nowhere/manifest.toml", manifest, diagnostics));
    EXPECT_NE(diagnostics.Text().find("[strings] languages: the shipped Deutsch texts cannot be used: the character "
                                      "U+00F6 cannot be written in code page 1251 (message 1)"),
              std::string::npos)
        << diagnostics.Text();
}

TEST(Diagnostics, ListedInTheOrderOfTheManifestsLines)
{
    Diagnostics diagnostics;
    // Each entry is file, line, section, key and text, added out of line order.
    diagnostics.Add({ "m.toml", 30, "[strings]", "languages", "late" });
    diagnostics.Add({ "m.toml", 0, "", "", "no line" });
    diagnostics.Warn({ "m.toml", 12, "[files.x]", "source", "middle" });
    diagnostics.Add({ "m.toml", 3, "[product]", "name", "early" });
    // The text is sorted by line, not by insertion. The line-0 entry comes last and prints only
    // the file and its text, and a warning is marked "warning:".
    EXPECT_EQ(diagnostics.Text(), "m.toml:3: [product] name: early\n"
                                  "m.toml:12: warning: [files.x] source: middle\n"
                                  "m.toml:30: [strings] languages: late\n"
                                  "m.toml: no line\n");
    // The warning is not counted until WarningsAsErrors turns it into an error.
    EXPECT_EQ(diagnostics.ErrorCount(), 3u);
    diagnostics.WarningsAsErrors();
    EXPECT_EQ(diagnostics.ErrorCount(), 4u);
}

}
