#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Unicode text operations on UTF-8, the same on every machine: no locale takes part. Pure
// functions, safe on any thread. Ill-formed UTF-8 is read as if each bad sequence were U+FFFD, so
// every result is well-formed UTF-8.
class Text {
  public:
    Text() = delete;

    // The canonically composed form (normalization form C).
    static std::string nfc(std::string_view text);

    // Orders by the Unicode scalar values of the composed forms, the shorter text first on a common
    // prefix. No case folding: every capital A-Z orders before every small a-z.
    static std::strong_ordering compare(std::string_view a, std::string_view b);
    static bool canonicallyEqual(std::string_view a, std::string_view b);

    // Full default case mappings (the root locale): "ß" upper-cases to "SS".
    static std::string lowercased(std::string_view text);
    static std::string uppercased(std::string_view text);

    // In every word (a run between white space) the first letter is title-cased and every letter
    // after it lower-cased; what comes before the first letter and the white space stay as they
    // are.
    static std::string capitalized(std::string_view text);

    // The text without the characters at either end that are not alphanumeric in the Unicode
    // sense (letters, marks and digits of any script); characters in the middle stay.
    static std::string_view trimmingNonAlphanumerics(std::string_view text);

    // The finite number that the whole of `text` writes in decimal ("2", "0.35", "-1e3"); none for
    // anything else, a blank or a sign alone included.
    static std::optional<double> decimalNumber(std::string_view text);

    // User-perceived characters (extended grapheme clusters).
    static std::size_t characterCount(std::string_view text);

    // Whether `needle` occurs in `haystack`, canonically equivalent sequences counting as equal. A
    // match starts and ends on character boundaries, so "e" is not found inside "e" + U+0301. The
    // empty needle is found in every text.
    static bool containsCanonical(std::string_view haystack, std::string_view needle);
};

}  // namespace platform
