#pragma once

// The Windows-1252 character set, extended so that every byte is a character: its five
// unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value.
namespace Windows1252 {

// The UTF-8 form of the character a byte >= 0x80 stands for.
struct Utf8Form {
    unsigned char length; // 2 or 3
    unsigned char bytes[3];
};
const Utf8Form &utf8Of(unsigned char byte);

// The character a byte stands for.
char16_t toUnicode(unsigned char byte);

// The byte that stands for a character, or -1 when no byte does.
int fromUnicode(char32_t codePoint);

} // namespace Windows1252
