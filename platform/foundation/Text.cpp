#include "platform/foundation/Text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringoptions.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace platform {

namespace {

// Most texts the system handles (codes, service ids) are plain ASCII, where every operation below
// is byte arithmetic; ICU is only asked for the rest.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The ASCII members of the White_Space property.
bool isAsciiWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

icu::UnicodeString toUnicode(std::string_view text) {
    // fromUTF8 turns every ill-formed sequence into U+FFFD.
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

enum class Form { composed, decomposed };

const icu::Normalizer2& normalizer(Form form) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance = form == Form::composed
                                           ? icu::Normalizer2::getNFCInstance(status)
                                           : icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || instance == nullptr) {
        // Only a broken ICU data library gets here; nothing sensible can go on without it.
        std::abort();
    }
    return *instance;
}

icu::UnicodeString normalized(std::string_view text, Form form) {
    icu::UnicodeString unicode = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = normalizer(form).normalize(unicode, status);
    return U_SUCCESS(status) ? result : unicode;
}

// One character break iterator per thread: creating one costs far more than using it.
icu::BreakIterator& characterBreaks(const icu::UnicodeString& text) {
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    if (!iterator) {
        UErrorCode status = U_ZERO_ERROR;
        iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !iterator) {
            std::abort();
        }
    }
    iterator->setText(text);
    return *iterator;
}

bool isLetter(UChar32 c) {
    return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0;
}

// Whether `text` is well-formed UTF-8: no stray or truncated sequence, no encoded surrogate.
bool isWellFormedUtf8(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t index = 0;
    while (index < length) {
        UChar32 c;
        U8_NEXT(bytes, index, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

// Capitalises `text` in place from `from`, the start of a word, while it holds only ASCII, in one
// pass. Gives the offset of the first byte beyond ASCII, where it stopped, or npos when the whole
// text is done.
std::size_t asciiCapitalizeInPlace(std::string& text, std::size_t from = 0) {
    bool letterSeen = false;
    for (std::size_t index = from; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (byte >= 0x80) {
            return index;
        }
        if (isAsciiWhiteSpace(text[index])) {
            letterSeen = false;
            continue;
        }
        // Setting bit 5 lower-cases a letter; only letters land in a-z that way.
        const auto lower = static_cast<unsigned char>(byte | 0x20);
        if (lower >= 'a' && lower <= 'z') {
            text[index] = static_cast<char>(letterSeen ? lower : lower - 0x20);
            letterSeen = true;
        }
    }
    return std::string::npos;
}

// Capitalises one run of text between ASCII white space through ICU and appends it to `out`. The
// run may still hold white space beyond ASCII, which splits it into words of its own.
void appendCapitalizedWithIcu(std::string_view run, std::string& out) {
    const icu::UnicodeString unicode = toUnicode(run);
    const int32_t length = unicode.length();
    icu::UnicodeString capitalized;
    int32_t index = 0;
    while (index < length) {
        const UChar32 c = unicode.char32At(index);
        if (u_isUWhiteSpace(c)) {
            capitalized.append(c);
            index += U16_LENGTH(c);
            continue;
        }
        int32_t wordEnd = index;
        int32_t firstLetter = -1;
        while (wordEnd < length) {
            const UChar32 w = unicode.char32At(wordEnd);
            if (u_isUWhiteSpace(w)) {
                break;
            }
            if (firstLetter < 0 && isLetter(w)) {
                firstLetter = wordEnd;
            }
            wordEnd += U16_LENGTH(w);
        }
        if (firstLetter < 0) {
            capitalized.append(unicode, index, wordEnd - index);
        } else {
            capitalized.append(unicode, index, firstLetter - index);
            // The whole rest of the word as one unit: its first character title-cased, the others
            // lower-cased with their context (a closing sigma becomes final).
            icu::UnicodeString rest(unicode, firstLetter, wordEnd - firstLetter);
            rest.toTitle(nullptr, icu::Locale::getRoot(),
                         U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT);
            capitalized.append(rest);
        }
        index = wordEnd;
    }
    // toUTF8String appends.
    capitalized.toUTF8String(out);
}

struct CaseMapCloser {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// One title-casing map per thread (root locale, each text one word taken as it is): opening one
// costs more than using it.
UCaseMap& wordTitleCaseMap() {
    thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map;
    if (!map) {
        UErrorCode status = U_ZERO_ERROR;
        map.reset(
            ucasemap_open("", U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT, &status));
        if (U_FAILURE(status) || !map) {
            std::abort();
        }
    }
    return *map;
}

// Appends `word`, well-formed UTF-8 starting with a letter, with that letter title-cased and the
// rest lower-cased with their context, as appendCapitalizedWithIcu does, on the UTF-8 bytes.
void appendTitledWord(std::string_view word, std::string& out) {
    const std::size_t at = out.size();
    const auto length = static_cast<int32_t>(word.size());
    // A character's title or lower case takes at most three times its bytes.
    int32_t capacity = length * 3;
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.resize(at + static_cast<std::size_t>(capacity));
        UErrorCode status = U_ZERO_ERROR;
        const int32_t written = ucasemap_utf8ToTitle(&wordTitleCaseMap(), out.data() + at, capacity,
                                                     word.data(), length, &status);
        if (U_SUCCESS(status)) {
            out.resize(at + static_cast<std::size_t>(written));
            return;
        }
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            break;
        }
        capacity = written;
    }
    out.resize(at);
    appendCapitalizedWithIcu(word, out);
}

// Capitalises one well-formed run between ASCII white space and appends it to `out`: the same as
// appendCapitalizedWithIcu, without the way through UTF-16.
void appendCapitalizedUtf8(std::string_view run, std::string& out) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(run.data());
    const auto length = static_cast<int32_t>(run.size());
    int32_t index = 0;
    while (index < length) {
        int32_t wordEnd = index;
        int32_t firstLetter = -1;
        while (wordEnd < length) {
            int32_t next = wordEnd;
            UChar32 c;
            U8_NEXT(bytes, next, length, c);
            if (u_isUWhiteSpace(c)) {
                break;
            }
            if (firstLetter < 0 && isLetter(c)) {
                firstLetter = wordEnd;
            }
            wordEnd = next;
        }
        if (firstLetter < 0) {
            out.append(run.substr(index, wordEnd - index));
        } else {
            out.append(run.substr(index, firstLetter - index));
            appendTitledWord(run.substr(firstLetter, wordEnd - firstLetter), out);
        }
        // The white space after the word, kept as it is.
        index = wordEnd;
        while (index < length) {
            int32_t next = index;
            UChar32 c;
            U8_NEXT(bytes, next, length, c);
            if (!u_isUWhiteSpace(c)) {
                break;
            }
            out.append(run.substr(index, next - index));
            index = next;
        }
    }
}

// The decomposed form of the last needle searched for on this thread: a search tests one needle
// against every currency of the list.
const icu::UnicodeString& decomposedNeedle(std::string_view needle) {
    thread_local std::string lastNeedle;
    thread_local icu::UnicodeString lastDecomposed;
    thread_local bool cached = false;
    if (!cached || needle != lastNeedle) {
        lastDecomposed = normalized(needle, Form::decomposed);
        lastNeedle.assign(needle);
        cached = true;
    }
    return lastDecomposed;
}

bool hasNonAscii(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); ++i) {
        if (text.charAt(i) >= 0x80) {
            return true;
        }
    }
    return false;
}

// In a text that holds only ASCII, "\r\n" is the one character made of two code points.
bool splitsCrLf(std::string_view text, std::size_t offset) {
    return offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n';
}

}  // namespace

std::string Text::nfc(std::string_view text) {
    if (isAscii(text)) {
        return std::string(text);
    }
    // Texts from the service come composed already; asking ICU costs no conversion to UTF-16.
    // Ill-formed bytes must still become U+FFFD, so only well-formed texts take this way.
    UErrorCode status = U_ZERO_ERROR;
    if (isWellFormedUtf8(text) &&
        normalizer(Form::composed)
            .isNormalizedUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())),
                              status) &&
        U_SUCCESS(status)) {
        return std::string(text);
    }
    return toUtf8(normalized(text, Form::composed));
}

std::strong_ordering Text::compare(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        return a <=> b;
    }
    // UTF-8 byte order is the order of the scalar values (std::string compares bytes unsigned).
    return nfc(a) <=> nfc(b);
}

bool Text::canonicallyEqual(std::string_view a, std::string_view b) {
    return compare(a, b) == std::strong_ordering::equal;
}

std::string Text::lowercased(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(), asciiLower);
        return out;
    }
    return toUtf8(toUnicode(text).toLower(icu::Locale::getRoot()));
}

std::string Text::uppercased(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(), asciiUpper);
        return out;
    }
    return toUtf8(toUnicode(text).toUpper(icu::Locale::getRoot()));
}

std::string Text::capitalized(std::string_view text) {
    std::string out(text);
    const std::size_t stop = asciiCapitalizeInPlace(out);
    if (stop == std::string::npos) {
        return out;
    }
    // Words never span ASCII white space and ICU reads no bad sequence across an ASCII byte, so the
    // text can be taken run by run between ASCII white space: only the runs beyond ASCII need ICU.
    // The run holding the stop starts again from its original bytes.
    std::size_t index = stop;
    while (index > 0 && !isAsciiWhiteSpace(text[index - 1])) {
        --index;
    }
    out.resize(index);
    while (index < text.size()) {
        std::size_t runEnd = index;
        bool ascii = true;
        while (runEnd < text.size() && !isAsciiWhiteSpace(text[runEnd])) {
            ascii = ascii && static_cast<unsigned char>(text[runEnd]) < 0x80;
            ++runEnd;
        }
        const std::string_view run = text.substr(index, runEnd - index);
        if (ascii) {
            const std::size_t wordStart = out.size();
            out.append(run);
            asciiCapitalizeInPlace(out, wordStart);
        } else if (isWellFormedUtf8(run)) {
            appendCapitalizedUtf8(run, out);
        } else {
            // Bad sequences become U+FFFD on the way through UTF-16.
            appendCapitalizedWithIcu(run, out);
        }
        index = runEnd;
        while (index < text.size() && isAsciiWhiteSpace(text[index])) {
            out.push_back(text[index]);
            ++index;
        }
    }
    return out;
}

std::optional<double> Text::decimalNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string_view Text::trimmingNonAlphanumerics(std::string_view text) {
    auto alphanumeric = [](UChar32 c) {
        return c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
    };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    // The first alphanumeric character's start, and the end of the last one.
    std::int32_t start = 0;
    std::int32_t end = 0;
    bool found = false;
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t begin = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (alphanumeric(c)) {
            if (!found) {
                start = begin;
                found = true;
            }
            end = at;
        }
    }
    return found
               ? text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))
               : std::string_view{};
}

std::size_t Text::characterCount(std::string_view text) {
    if (isAscii(text)) {
        std::size_t count = text.size();
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (splitsCrLf(text, i)) {
                --count;
            }
        }
        return count;
    }
    const icu::UnicodeString unicode = toUnicode(text);
    icu::BreakIterator& breaks = characterBreaks(unicode);
    std::size_t count = 0;
    breaks.first();
    while (breaks.next() != icu::BreakIterator::DONE) {
        ++count;
    }
    return count;
}

bool Text::containsCanonical(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) {
        return true;
    }
    if (isAscii(haystack) && isAscii(needle)) {
        for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
             at = haystack.find(needle, at + 1)) {
            if (!splitsCrLf(haystack, at) && !splitsCrLf(haystack, at + needle.size())) {
                return true;
            }
        }
        return false;
    }
    // Decomposed and canonically ordered, equivalent sequences are equal code unit for code unit;
    // the character boundaries then keep a match from taking part of a base and its marks.
    const icu::UnicodeString& decomposed = decomposedNeedle(needle);
    const int32_t needleLength = decomposed.length();
    if (needleLength == 0) {
        return true;
    }
    // An ASCII text is its own decomposed form: it holds nothing beyond ASCII to match.
    if (isAscii(haystack) && hasNonAscii(decomposed)) {
        return false;
    }
    const icu::UnicodeString decomposedHaystack = normalized(haystack, Form::decomposed);
    icu::BreakIterator& breaks = characterBreaks(decomposedHaystack);
    for (int32_t at = decomposedHaystack.indexOf(decomposed); at >= 0;
         at = decomposedHaystack.indexOf(decomposed, at + 1)) {
        if (breaks.isBoundary(at) && breaks.isBoundary(at + needleLength)) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
