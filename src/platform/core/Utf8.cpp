/*
 * Turns UTF-8 bytes into code points, and separately swaps ASCII minus signs byte by byte without
 * decoding.
 */
#include "platform/core/Utf8.h"

namespace platform {

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        // Smallest code point that needs this length: C0 80 yields 0, below 0x80, so the overlong
        // form is rejected.
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        int taken = 1;
        while (taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            // Each continuation byte adds six bits: E2 88 92 gives 0x2, 0x88, then 0x2212.
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        const bool valid =
            taken == length && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : REPLACEMENT);
        // Skips only the bytes accepted, so the byte that broke a sequence is read again as a
        // lead: E2 41 gives U+FFFD, then 'A'.
        i += taken;
    }
    return out;
}

std::string WithRealMinus(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Comparing single bytes is enough, since no byte of a multi-byte UTF-8 character equals
        // an ASCII one.
        if (c == '-') {
            out += "\u2212";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace platform
