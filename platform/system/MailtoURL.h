#pragma once

#include <string>

#include "platform/system/MailDraft.h"

namespace platform::system {

// The mailto: address of `draft`: its recipients, comma-separated, then its subject and body as
// the "subject" and "body" fields, each left out when empty. Every byte but letters, digits and
// "-._~" (and "@" in addresses) is percent-encoded; line breaks of the body become "%0D%0A", those
// of the subject (which a mail header cannot hold) blanks.
std::string mailtoURL(const MailDraft& draft);

}  // namespace platform::system
