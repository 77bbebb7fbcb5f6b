// Shift-JIS text as Windows writes it (code page 932), converted with the
// game's own tables (cp932_table.inc, made from iconv's "CP932"), so that
// every system, with or without iconv, turns the same text into the same bytes.
// No SDL here: the story tools and the web build use it as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The character at text[0..len): its length (1 or 2) with its code point, or 0
// when the bytes there are no CP932 character.
int DecodeCp932(const unsigned char* text, size_t len, uint32_t* codePoint);
// The CP932 bytes of a code point, the lead byte in the high half of a two-byte
// character (0x82A0 for あ, 0x41 for A); -1 when CP932 has no such character.
int EncodeCp932(uint32_t codePoint);

// One UTF-8 sequence at text[0..len): its length (1..4) with its code point, or
// 0 when malformed (overlong, a surrogate, past U+10FFFF, cut short).
int DecodeUtf8(const unsigned char* text, size_t len, uint32_t* codePoint);
void AppendUtf8(std::string* out, uint32_t codePoint);

// How many bytes of text[0..len) are the longest start of whole characters
// that fits in `room` bytes: UTF-8 characters when utf8 (a byte that starts
// none counts as one), else Shift-JIS ones by their lead bytes (a lead byte
// with nothing after it is left out).
size_t WholeCharacterBytes(const char* text, size_t len, size_t room, bool utf8);
// A zero-terminated text in a field of `size` bytes, converted in place from
// Shift-JIS to UTF-8 (toUtf8) or back, and cut to the whole characters that
// fit before the field's last byte; the rest of the field is zeroed.
void ConvertTextField(char* text, size_t size, bool toUtf8);

// Whole texts. Each byte that is not part of a character becomes '?'.
std::string Cp932ToUtf8(const char* text, size_t len);
// Each malformed byte, and each character CP932 has no form for, becomes '?'.
std::string Utf8ToCp932(const char* text, size_t len);
