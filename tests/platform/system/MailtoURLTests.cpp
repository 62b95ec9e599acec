/*
 * Checks mailtoURL against a table of drafts and the exact URLs they must give.
 */
#include "platform/system/MailtoURL.h"

#include <gtest/gtest.h>

namespace platform::system {
namespace {

TEST(MailtoURL, percentEncodesEveryFieldAndLeavesOutEmptyOnes) {
    const struct {
        MailDraft draft;
        const char* url;
    } cases[] = {
        {{{"support@example.com"}, "App Feedback Tallyra", ""},
         "mailto:support@example.com?subject=App%20Feedback%20Tallyra"},
        {{{"support@example.com"}, "App Feedback ", ""},
         "mailto:support@example.com?subject=App%20Feedback%20"},
        {{{"a@example.com", "", "b+tag@example.com"}, "", ""},
         "mailto:a@example.com,b%2Btag@example.com"},
        {{{"odd,name@example.com"}, "", ""}, "mailto:odd%2Cname@example.com"},
        {{{}, "", "Line 1\nLine 2\r\nLine 3\rEnd"},
         "mailto:?body=Line%201%0D%0ALine%202%0D%0ALine%203%0D%0AEnd"},
        {{{"x@example.com"}, "Two\nlines", "a&b=c?d#e%f/g"},
         "mailto:x@example.com?subject=Two%20lines&body=a%26b%3Dc%3Fd%23e%25f%2Fg"},
        {{{"x@example.com"}, "Ünïcode €", "~._-"},
         "mailto:x@example.com?subject=%C3%9Cn%C3%AFcode%20%E2%82%AC&body=~._-"},
        {{{}, "", ""}, "mailto:"},
    };
    // The cases set the rules: empty addresses are dropped and the rest are joined by commas, a
    // comma or plus inside an address is encoded, any line ending in the body becomes %0D%0A while
    // a newline in the subject becomes %20, ~._- stay as they are, and an empty draft gives a bare
    // mailto:.
    for (const auto& c : cases) {
        EXPECT_EQ(mailtoURL(c.draft), c.url);
    }
}

}  // namespace
}  // namespace platform::system
