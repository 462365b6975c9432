#pragma once
// Jet's LIKE wildcards, case-insensitive (Unicode simple case folding):
//   *  any run of characters      ?  one character      #  one digit 0-9
//   [abc] [a-z]  one character of the list    [!abc]  one character not in it
//   []  the empty text
// Every other character is literal, "%" and "_" included; a "[" without a
// closing "]" is a literal "[". Texts are UTF-8; a byte that is not valid
// UTF-8 counts as one character of its own.
#include <optional>
#include <string_view>

namespace quilvo {

// True when the whole of text matches pattern. A character after escape (when
// given) is literal. Runs in O(pattern × text) at worst, without recursion or
// allocation.
bool JetLikeMatch(std::string_view pattern, std::string_view text, std::optional<char32_t> escape = std::nullopt);

// The character when text is exactly one UTF-8 character, else nullopt.
std::optional<char32_t> SingleCharacter(std::string_view text);

} // namespace quilvo
