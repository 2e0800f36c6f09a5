#include "builder/TextEncoding.h"
#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace {

class Converter {
public:
    explicit Converter(int codePage) : Converter(("CP" + std::to_string(codePage)).c_str(), "UTF-8") {}
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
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

// Decodes the UTF-8 character at `at` for the message; U+FFFD when it is not valid.
std::string DescribeCharacter(const std::string& text, size_t at)
{
    unsigned char c = static_cast<unsigned char>(text[at]);
    unsigned value = 0xFFFD;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra && at + extra < text.size()) {
        value = c & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i)
            value = value << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    char buffer[16];
    snprintf(buffer, sizeof buffer, "U+%04X", value);
    return buffer;
}

// Converts `text` whole into `out`, which must be large enough; on failure `failedAt`
// is the offset of the first byte that did not convert.
bool Convert(const Converter& converter, const std::string& text, std::string& out, size_t& failedAt)
{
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

}

bool IsSupportedCodePage(int codePage)
{
    return codePage > 0 && Converter(codePage).Valid();
}

std::optional<std::string> ToCodePage(const std::string& utf8, int codePage, std::string& problem)
{
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return utf8;
    Converter converter(codePage);
    if (!converter.Valid()) {
        problem = "code page " + std::to_string(codePage) + " is not known";
        return std::nullopt;
    }
    std::string out(utf8.size() * 2 + 8, '\0');
    size_t at = 0;
    if (!Convert(converter, utf8, out, at)) {
        if (errno == EILSEQ && at < utf8.size() && static_cast<unsigned char>(utf8[at]) >= 0xC0)
            problem = "the character " + DescribeCharacter(utf8, at) + " cannot be written in code page " +
                      std::to_string(codePage);
        else
            problem = "the text is not valid UTF-8 (at byte " + std::to_string(at) + ")";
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
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        wide += static_cast<char16_t>(static_cast<unsigned char>(out[i]) | static_cast<unsigned char>(out[i + 1]) << 8);
    return wide;
}
