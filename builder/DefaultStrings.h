#pragma once
#include <string>
#include <vector>

// The string tables that every package starts from. A manifest states only the texts it
// changes; every message the installer and the uninstaller show has a sound text here, in
// English and in each language shipped beside it (builder/strings/). "<product>" and
// "<os>" are replaced by the installer (product name, Windows directory) when it fetches
// a text.

// One past the highest number the installer uses; a package's table has at least this
// many rows.
constexpr int kDefaultStringRows = 72;

// A message of the installer: its number, the name a manifest may give it by instead,
// and the printf conversions it is formatted with, in order ('s' text, 'd' number, 'c'
// one character, a drive letter); null when the text is shown as it is.
struct MessageInfo {
    int number;
    const char* name;
    const char* arguments;
};

// Every message the installer uses, by number.
const std::vector<MessageInfo>& Messages();
const MessageInfo* FindMessage(int number);
const MessageInfo* FindMessageByName(const std::string& name);

// The English text of `number`, or null when the installer uses no such number.
const char* DefaultEnglishString(int number);

// The conversions of `number` (MessageInfo::arguments), or null.
const char* MessageArguments(int number);

// Checks a text for `number` against the arguments the installer passes with it: only
// %s, %d, %c and %% are allowed, and the conversions must be the expected ones in order
// (fewer is fine). Answers an empty string, or what is wrong.
std::string CheckMessageConversions(int number, const std::string& text);

// A language whose texts are shipped: its name in the language itself (as the language
// dialog shows it), the other names a manifest may call it by, and its texts (UTF-8;
// null for a number the installer does not use). Their characters are all in code page
// 1252.
struct ShippedLanguage {
    const char* name;
    std::vector<const char*> aliases;
    const char* (*text)(int number);
};

const std::vector<ShippedLanguage>& ShippedLanguages();
// The shipped language a manifest's language name stands for, by its own name or an
// alias, without regard to the case of ASCII letters; null when none is shipped.
const ShippedLanguage* FindShippedLanguage(const std::string& name);
