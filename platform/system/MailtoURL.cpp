/*
 * Builds a mailto URL from a draft: the non-empty recipients percent-encoded and joined by commas,
 * then optional subject and body query fields, each encoded after its line breaks are normalized.
 */
#include "platform/system/MailtoURL.h"

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <string_view>

namespace platform::system {
namespace {

// `text` with each line break (CR LF, a lone LF, a lone CR) as `lineBreak`.
std::string withLineBreaks(std::string_view text, std::string_view lineBreak) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // CR followed by LF counts as one break: "a\r\nb" with a space gives "a b", not "a
            // b".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += lineBreak;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string encoded(std::string_view text) {
    return boost::urls::encode(text, boost::urls::unreserved_chars);
}

}  // namespace

std::string mailtoURL(const MailDraft& draft) {
    std::string url = "mailto:";
    bool first = true;
    for (const auto& recipient : draft.toRecipients) {
        if (recipient.empty()) {
            continue;
        }
        url += first ? "" : ",";
        // '@' stays literal; commas and anything else outside the unreserved set are escaped, so a
        // bare comma only ever separates recipients.
        url += boost::urls::encode(recipient, boost::urls::unreserved_chars + '@');
        first = false;
    }
    char separator = '?';
    if (!draft.subject.empty()) {
        url += separator;
        // A mail header holds no line break.
        url += "subject=" + encoded(withLineBreaks(draft.subject, " "));
        separator = '&';
    }
    if (!draft.body.empty()) {
        url += separator;
        // Body breaks become CR LF before encoding, so "a\nb" ends up as body=a%0D%0Ab.
        url += "body=" + encoded(withLineBreaks(draft.body, "\r\n"));
    }
    return url;
}

}  // namespace platform::system
