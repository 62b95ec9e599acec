// Addresses from texts, and a query replaced as a whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/URL.h"
#include "platform/foundation/URLComponents.h"

namespace platform {
namespace {

// Each text is parsed, and a text that forms an address must also round-trip, so absoluteString
// gives back the exact input. Relative paths such as "42.png" count as addresses. A blank, a
// malformed percent escape, a raw non-ASCII byte or an empty text do not.
TEST(URL, aTextFormsAnAddressOnlyWhenItSpellsOneExactly) {
    struct Case {
        const char* text;
        bool forms;
    };
    const Case cases[] = {
        {"https://apps.tallyra.app/app/6450000001", true},
        {"https://apps.tallyra.app/app/", true},
        {"x/42.png", true},
        {"42.png", true},
        {"https://apps.tallyra.app/app/64 50", false},
        {"https://apps.tallyra.app/app/%zz", false},
        {"https://apps.tallyra.app/app/\xc3\xa9", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto url = URL::fromString(c.text);
        EXPECT_EQ(url.has_value(), c.forms) << c.text;
        if (url) {
            EXPECT_EQ(url->absoluteString(), c.text);
        }
    }
    // These single checks dereference the optional directly, relying on the table's cases that
    // form addresses. host() leaves out the port, and a relative path has no host at all.
    EXPECT_TRUE(URL::fromString("https://a/b")->hasScheme());
    EXPECT_FALSE(URL::fromString("x/42.png")->hasScheme());
    EXPECT_EQ(URL::fromString("https://apps.tallyra.app:8443/app/")->host(), "apps.tallyra.app");
    EXPECT_EQ(URL::fromString("x/42.png")->host(), std::nullopt);
}

// Each case parses an address, replaces its query, and rebuilds the URL. It then reads the items
// back from the rebuilt URL, so what was set must survive both encoding and decoding.
TEST(URLComponents, settingQueryItemsReplacesTheWholeQueryAndEscapesWhatAQueryCannotHold) {
    struct Case {
        const char* address;
        std::optional<std::vector<URLComponents::QueryItem>> items;
        const char* expected;
    };
    using Items = std::vector<URLComponents::QueryItem>;
    // Existing items are dropped, not merged, and a fragment stays after the new query. A blank
    // becomes %20 and an ampersand %26, while '=' inside a value is kept. An item without a value
    // is written bare. An empty list leaves a lone '?', and no list at all removes the query.
    const Case cases[] = {
        {"https://a.app/app/42", Items{{"action", "write-review"}},
         "https://a.app/app/42?action=write-review"},
        {"https://a.app/app/42?ref=x&y=1", Items{{"action", "write-review"}},
         "https://a.app/app/42?action=write-review"},
        {"https://a.app/app/42?ref=x#top", Items{{"action", "write-review"}},
         "https://a.app/app/42?action=write-review#top"},
        {"https://a.app/p", Items{{"a b", "c&d=e"}, {"flag", std::nullopt}},
         "https://a.app/p?a%20b=c%26d=e&flag"},
        {"https://a.app/p?x=1", Items{}, "https://a.app/p?"},
        {"https://a.app/p?x=1", std::nullopt, "https://a.app/p"},
    };
    for (const Case& c : cases) {
        URLComponents components(*URL::fromString(c.address));
        components.setQueryItems(c.items);
        const auto url = components.url();
        ASSERT_TRUE(url) << c.address;
        EXPECT_EQ(url->absoluteString(), c.expected) << c.address;
        EXPECT_EQ(URLComponents(*url).queryItems(), c.items) << c.address;
    }
}

}  // namespace
}  // namespace platform
