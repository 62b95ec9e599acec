#pragma once

#include <string>

namespace platform::system {

// Why a draft reached no mail client, or what went wrong there, in words for a log line.
struct MailComposeError {
    std::string message;
};

}  // namespace platform::system
