#pragma once
// UTF-8 decoding for displayed text (level ids such as "×2" and "÷4").

#include <string>
#include <string_view>

namespace platform {

/// Code points of `text`. A malformed sequence (bad lead or continuation byte, overlong form,
/// surrogate, beyond U+10FFFF, cut off at the end) becomes one U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view text);

/// `text` with every '-' written as U+2212 MINUS SIGN, which is as wide as '+': how a sum is
/// drawn, while the text itself keeps the ASCII sign.
std::string WithRealMinus(std::string_view text);

}  // namespace platform
