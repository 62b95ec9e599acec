#pragma once

namespace platform::system {

// How the user finished with a mail draft. The raw values are the phone system's own.
enum class MailComposeResult : int {
    cancelled = 0,
    saved = 1,
    sent = 2,
    failed = 3,
};

}  // namespace platform::system
