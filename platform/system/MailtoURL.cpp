#include "platform/system/MailtoURL.h"

#include <string_view>

namespace platform::system {
namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void appendEncoded(std::string& out, unsigned char c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 0x0F];
}

std::string encodeAddress(std::string_view address) {
    std::string out;
    for (const char byte : address) {
        const auto c = static_cast<unsigned char>(byte);
        if (unreserved(c) || c == '@') {
            out += byte;
        } else {
            appendEncoded(out, c);
        }
    }
    return out;
}

enum class LineBreaks { crlf, blank };

// CR LF, a lone LF and a lone CR each count as one line break.
std::string encodeField(std::string_view text, LineBreaks lineBreaks) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += lineBreaks == LineBreaks::crlf ? "%0D%0A" : "%20";
        } else if (unreserved(c)) {
            out += text[i];
        } else {
            appendEncoded(out, c);
        }
    }
    return out;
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
        url += encodeAddress(recipient);
        first = false;
    }
    char separator = '?';
    if (!draft.subject.empty()) {
        url += separator;
        url += "subject=" + encodeField(draft.subject, LineBreaks::blank);
        separator = '&';
    }
    if (!draft.body.empty()) {
        url += separator;
        url += "body=" + encodeField(draft.body, LineBreaks::crlf);
    }
    return url;
}

}  // namespace platform::system
