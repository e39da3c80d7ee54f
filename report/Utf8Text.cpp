/*
 * Copies UTF-8 text into reports with every byte outside a well-formed sequence replaced by
 * U+FFFD. SequenceLength measures the sequence at the front of the text. ForEachValid walks the
 * text with it and hands each good sequence to a callback, through which the JSON and CSV writers
 * escape or copy it.
 */
#include "report/Utf8Text.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at the start of `text`, or 0.
size_t SequenceLength(std::string_view text)
{
    // Indexing is unchecked: byte(0) relies on the caller passing non-empty text, and the size
    // test below guards the later bytes.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below
        else if (lead == 0xED)
            high = 0x9F; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF above
    } else {
        return 0;
    }
    // E.g. E0 80 80 fails here because 80 is below A0; each of its three bytes then gets its own
    // U+FFFD, since 80 is no lead byte.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// Calls `plain` for each well-formed sequence and puts U+FFFD for each bad byte.
template <typename Plain>
void ForEachValid(std::string& out, std::string_view text, Plain plain)
{
    while (!text.empty()) {
        const size_t length = SequenceLength(text);
        if (length == 0) {
            out += kReplacement;
            text.remove_prefix(1);
        } else {
            plain(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
}

constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

} // namespace

void AppendValidUtf8(std::string& out, std::string_view text)
{
    ForEachValid(out, text, [&](std::string_view sequence) { out += sequence; });
}

void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    ForEachValid(out, text, [&](std::string_view sequence) {
        // Only the lead byte is tested; leads of multi-byte sequences are 0xC2 or above, so those
        // sequences are copied whole.
        const auto c = static_cast<uint8_t>(sequence[0]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        } else {
            out += sequence;
        }
    });
    out += '"';
}

void AppendCsvField(std::string& out, std::string_view text)
{
    // Decided from the raw input, before any replacement; a"b comes out as "a""b".
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quoted)
        out += '"';
    ForEachValid(out, text, [&](std::string_view sequence) {
        if (sequence[0] == '"')
            out += '"';
        out += sequence;
    });
    if (quoted)
        out += '"';
}
