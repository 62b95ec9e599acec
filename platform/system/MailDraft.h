#pragma once

#include <string>
#include <vector>

namespace platform::system {

// A mail to offer the user for editing and sending. Empty fields are left out.
struct MailDraft {
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;

    friend bool operator==(const MailDraft&, const MailDraft&) = default;
};

}  // namespace platform::system
