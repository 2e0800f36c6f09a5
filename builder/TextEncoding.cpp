/*
 * Converts text between UTF-8, UTF-16 and Windows code pages, the code pages through iconv under
 * the names "CP<n>". One rule, SequenceLength, decides what is valid UTF-8 for InvalidUtf8At,
 * PrintableName and ToCodePage; DecodeAt and AppendUtf8 turn a sequence into a code point and
 * back. A Converter holds an iconv handle for the length of one call, and Convert runs it over a
 * whole text. ASCII-only text is returned without opening iconv in both code-page directions.
 */
#include "builder/TextEncoding.h"
#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace {

// Owns one iconv handle: iconv_open signals failure with (iconv_t)-1, which Valid tests and the
// destructor then does not close; copying is deleted so the handle is closed once.
class Converter {
public:
    Converter(const std::string& to, const std::string& from) { m_handle = iconv_open(to.c_str(), from.c_str()); }
    ~Converter()
    {
        if (Valid())
            iconv_close(m_handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return m_handle; }

private:
    iconv_t m_handle;
};

std::string CodePageName(int codePage)
{
    // 1252 gives "CP1252"; whether that name is known is up to the iconv in use.
    return "CP" + std::to_string(codePage);
}

// The length of the valid UTF-8 sequence at `at`, or 0 when it is not one.
size_t SequenceLength(const std::string& text, size_t at)
{
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x80)
        return 1;
    // Lead bytes C0, C1 and F5 to FF give 0: C0 and C1 only begin overlong two-byte forms, F5 and
    // up values past U+10FFFF. "é" is C3 A9, length 2.
    size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // A sequence cut off by the end of the text is invalid.
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    }
    unsigned char second = static_cast<unsigned char>(text[at + 1]);
    // Overlong three- and four-byte forms, UTF-16 surrogates, and values past U+10FFFF.
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

unsigned DecodeAt(const std::string& text, size_t at, size_t length)
{
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return c;
    // The lead byte keeps 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes; C3 A9 gives 3 << 6 | 0x29 =
    // 0xE9.
    unsigned value = c & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i)
        value = value << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return value;
}

// Converts `text` whole into `out`, which must be large enough; on failure `failedAt`
// is the offset of the first byte that did not convert.
bool Convert(const Converter& converter, const std::string& text, std::string& out, size_t& failedAt)
{
    // iconv takes the input as char** though it only reads it; it advances both pointers and
    // lowers both counts, so the bytes consumed are size minus inLeft, and on success `out` is cut
    // to what was written.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPointer = out.data();
    size_t outLeft = out.size();
    if (iconv(converter.Handle(), &in, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1)) {
        failedAt = text.size() - inLeft;
        return false;
    }
    out.resize(out.size() - outLeft);
    return true;
}

void AppendUtf8(std::string& out, unsigned value)
{
    // The caller passes at most U+10FFFF; 0xE9 gives C3 A9, 0xFFFD gives EF BF BD.
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | value >> 6);
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | value >> 12);
        out += static_cast<char>(0x80 | (value >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | value >> 18);
        out += static_cast<char>(0x80 | (value >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (value >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

}

bool IsSupportedCodePage(int codePage)
{
    // Codes of 0 or less are refused before iconv is asked; the temporary converter is opened and
    // closed only to test the name.
    return codePage > 0 && Converter(CodePageName(codePage), "UTF-8").Valid();
}

size_t InvalidUtf8At(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        size_t length = SequenceLength(text, at);
        if (length == 0)
            return at;
        // Each step skips a whole sequence, so a continuation byte is only ever checked inside
        // one.
        at += length;
    }
    return std::string::npos;
}

std::string InvalidUtf8Problem(const std::string& text, size_t at)
{
    char byte[8];
    snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[at]));
    return "is not valid UTF-8 (byte " + std::string(byte) + " at offset " + std::to_string(at) +
           "; was it written in another encoding, such as Latin-1? Save it as UTF-8)";
}

std::string PrintableName(const std::string& bytes)
{
    std::string out;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = SequenceLength(bytes, at);
        // Only the bad byte is escaped and skipped, so valid text after it shows normally: Latin-1
        // "café" (63 61 66 E9) prints as caf\xE9.
        if (length == 0) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(bytes[at]));
            out += escape;
            ++at;
        } else {
            out.append(bytes, at, length);
            at += length;
        }
    }
    return out;
}

std::optional<std::string> ToCodePage(const std::string& utf8, int codePage, std::string& problem)
{
    size_t invalid = InvalidUtf8At(utf8);
    if (invalid != std::string::npos) {
        problem = "the text " + InvalidUtf8Problem(utf8, invalid);
        return std::nullopt;
    }
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // ASCII text is returned as it is, even for a code page iconv does not know.
    if (ascii)
        return utf8;
    Converter converter(CodePageName(codePage), "UTF-8");
    if (!converter.Valid()) {
        problem = "code page " + std::to_string(codePage) + " is not known";
        return std::nullopt;
    }
    // Convert shrinks the buffer to the bytes written.
    std::string out(utf8.size() * 2 + 8, '\0');
    size_t at = 0;
    if (!Convert(converter, utf8, out, at)) {
        // The text is valid UTF-8, so the character at the stop is one the code page lacks.
        size_t length = at < utf8.size() ? SequenceLength(utf8, at) : 0;
        // When no character can be read at the stop, the message shows "?"; otherwise, for
        // example, "€" (E2 82 AC) is reported as U+20AC.
        char character[16] = "?";
        if (length)
            snprintf(character, sizeof character, "U+%04X", DecodeAt(utf8, at, length));
        problem = "the character " + std::string(character) + " cannot be written in code page " +
                  std::to_string(codePage);
        return std::nullopt;
    }
    return out;
}

std::optional<std::u16string> ToUtf16(const std::string& text, const char* encoding)
{
    Converter converter("UTF-16LE", encoding);
    if (!converter.Valid())
        return std::nullopt;
    // A byte of a single-byte code page is at most one UTF-16 unit; a double-byte
    // character at most two.
    std::string out(text.size() * 4 + 8, '\0');
    size_t failedAt = 0;
    if (!Convert(converter, text, out, failedAt))
        return std::nullopt;
    std::u16string wide;
    // Byte pairs are read little-endian: 41 00 gives u'A'.
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        wide += static_cast<char16_t>(static_cast<unsigned char>(out[i]) | static_cast<unsigned char>(out[i + 1]) << 8);
    return wide;
}

std::string FromCodePage(const std::string& text, int codePage)
{
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return text;
    Converter converter("UTF-8", CodePageName(codePage));
    std::string out;
    out.reserve(text.size() * 2);
    // One byte at a time: a single-byte code page maps each byte on its own, and a byte it
    // leaves undefined becomes U+FFFD instead of ending the conversion.
    for (size_t at = 0; at < text.size(); ++at) {
        unsigned char c = static_cast<unsigned char>(text[at]);
        // Without a converter, for a code page iconv does not know, every byte from 0x80 up
        // becomes U+FFFD.
        if (c < 0x80 || !converter.Valid()) {
            if (c < 0x80)
                out += static_cast<char>(c);
            else
                AppendUtf8(out, 0xFFFD);
            continue;
        }
        char inByte = static_cast<char>(c);
        char* in = &inByte;
        size_t inLeft = 1;
        char buffer[8];
        char* outPointer = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(converter.Handle(), &in, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1)) {
            // Called with null arguments, iconv returns to its initial state, so the next byte
            // starts clean.
            iconv(converter.Handle(), nullptr, nullptr, nullptr, nullptr);
            AppendUtf8(out, 0xFFFD);
        } else {
            out.append(buffer, sizeof buffer - outLeft);
        }
    }
    return out;
}

std::optional<std::string> DecodeTextFile(const std::string& bytes, std::string& problem)
{
    auto starts = [&](const char* mark, size_t length) { return bytes.compare(0, length, mark, length) == 0; };
    // Only the mark is removed; the rest is left for the caller's UTF-8 check.
    if (starts("\xEF\xBB\xBF", 3))
        return bytes.substr(3);
    bool little = starts("\xFF\xFE", 2);
    if (!little && !starts("\xFE\xFF", 2))
        return bytes;
    // The two-byte mark is counted too, so an odd total means half a unit at the end.
    if (bytes.size() % 2 != 0) {
        problem = "is UTF-16 (it starts with the byte-order mark) but has an odd number of bytes";
        return std::nullopt;
    }
    auto unit = [&](size_t at) -> unsigned {
        unsigned char a = static_cast<unsigned char>(bytes[at]);
        unsigned char b = static_cast<unsigned char>(bytes[at + 1]);
        return little ? (a | b << 8) : (a << 8 | b);
    };
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 2; at < bytes.size(); at += 2) {
        unsigned value = unit(at);
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and both units are
        // consumed.
        if (value >= 0xD800 && value <= 0xDBFF && at + 2 < bytes.size() && unit(at + 2) >= 0xDC00 &&
            unit(at + 2) <= 0xDFFF) {
            value = 0x10000 + ((value - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (value >= 0xD800 && value <= 0xDFFF) {
            problem = "is UTF-16 but holds a lone surrogate at offset " + std::to_string(at);
            return std::nullopt;
        }
        AppendUtf8(out, value);
    }
    return out;
}

std::string FromUtf16(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned value = text[i];
        bool high = value >= 0xD800 && value <= 0xDBFF;
        // Pairs units as DecodeTextFile does, but replaces a lone surrogate instead of failing;
        // ++i consumes the low unit.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            value = 0x10000 + ((value - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (value >= 0xD800 && value <= 0xDFFF)
            value = 0xFFFD;
        AppendUtf8(out, value);
    }
    return out;
}
