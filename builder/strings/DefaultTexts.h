#pragma once
#include <cstddef>

// A shipped string table: the text of each message number in one language, UTF-8 in the
// source, converted to the package's code page when a package takes it. Each language is
// a file of this folder; builder/DefaultStrings.cpp lists them with the names a manifest
// may call them by.
struct DefaultText {
    int number;
    const char* text;
};

struct DefaultTexts {
    const DefaultText* texts;
    size_t count;
};

DefaultTexts GermanTexts();
DefaultTexts FrenchTexts();
DefaultTexts SpanishTexts();
DefaultTexts ItalianTexts();
DefaultTexts PortugueseTexts();
