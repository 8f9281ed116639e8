/*
 * Converts between Windows-1252 bytes and Unicode: bytes 0x80 to 0x9F go through a 32-entry table,
 * and every other byte is the code point of the same value. The UTF-8 forms of the 128 high bytes
 * are built from that same mapping at compile time, so utf8Of is a lookup that agrees with
 * toUnicode.
 */
#include "windows1252.h"

#include <array>

namespace {

// The characters of the bytes 0x80 to 0x9F; 0xA0 to 0xFF are the code points of the same value.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr Windows1252::Utf8Form utf8Form(char16_t c)
{
    // Only two- and three-byte forms are made: byte 0xE9 gives code point 0xE9, which becomes 0xC3
    // 0xA9.
    if (c < 0x800)
        return {2, {static_cast<unsigned char>(0xC0 | (c >> 6)), static_cast<unsigned char>(0x80 | (c & 0x3F)), 0}};
    return {3,
            {static_cast<unsigned char>(0xE0 | (c >> 12)), static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)),
             static_cast<unsigned char>(0x80 | (c & 0x3F))}};
}

constexpr std::array<Windows1252::Utf8Form, 128> makeUtf8Forms()
{
    std::array<Windows1252::Utf8Form, 128> forms{};
    for (int i = 0; i < 128; ++i)
        forms[i] = utf8Form(i < 32 ? HighControls[i] : char16_t(0x80 + i));
    return forms;
}

constexpr std::array<Windows1252::Utf8Form, 128> Utf8Forms = makeUtf8Forms();

} // namespace

namespace Windows1252 {

const Utf8Form &utf8Of(unsigned char byte)
{
    // The index runs from 0 to 127, so the byte must be at least 0x80.
    return Utf8Forms[byte - 0x80];
}

char16_t toUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : char16_t(byte);
}

int fromUnicode(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (HighControls[i] == codePoint)
            return 0x80 + i;
    }
    return -1;
}

} // namespace Windows1252
