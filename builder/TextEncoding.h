#pragma once
#include <optional>
#include <string>

// The installer works in the Windows ANSI code page; manifests and text files are UTF-8.
// Every text that goes into a package is converted to the package's code page here, and
// `quox inspect` converts the package's texts back.

// True when the code page can be converted to (iconv knows "CP<n>").
bool IsSupportedCodePage(int codePage);

// The text in `codePage`, or nothing; `problem` then says why (invalid UTF-8, or the
// first character the code page cannot hold).
std::optional<std::string> ToCodePage(const std::string& utf8, int codePage, std::string& problem);

// The text of a package, in `codePage`, as UTF-8. A byte the code page does not define
// becomes U+FFFD.
std::string FromCodePage(const std::string& text, int codePage);

// The offset of the first byte that does not belong to a valid UTF-8 sequence (overlong
// forms, surrogates and values above U+10FFFF included), or npos when there is none.
size_t InvalidUtf8At(const std::string& text);

// Says where `text` stops being UTF-8: "is not valid UTF-8 (byte 0xE9 at offset 3; ...)".
std::string InvalidUtf8Problem(const std::string& text, size_t at);

// A name for messages: bytes that are not UTF-8 written as \xNN, so that a terminal shows
// what is there instead of a replacement character.
std::string PrintableName(const std::string& bytes);

// The content of a text file as UTF-8: a UTF-8 byte-order mark is dropped, a UTF-16 file
// (little- or big-endian, with its mark) is converted. Anything else is returned as it
// is, for the caller's UTF-8 check. Nothing, with `problem` set, when a UTF-16 file is
// broken (an odd length or a lone surrogate).
std::optional<std::string> DecodeTextFile(const std::string& bytes, std::string& problem);

// A text in UTF-16, as a program's version information holds it, from an encoding iconv
// knows by that name ("CP1252", "UTF-8"); nothing when the name is not known or the text
// is not valid in it.
std::optional<std::u16string> ToUtf16(const std::string& text, const char* encoding);

// UTF-16 (a program's version information) as UTF-8, for printing; a lone surrogate
// becomes U+FFFD, so that what is printed is always valid UTF-8.
std::string FromUtf16(const std::u16string& text);
