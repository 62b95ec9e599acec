// The widget bundle and the widget definition: identity, gallery texts, families, content, and the
// refresh that the bundle schedules.
#include "widget/TickerWidget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Bundle.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/TestCatalog.h"
#include "tests/widget/WidgetViewFixtures.h"
#include "widget/Provider.h"
#include "widget/WidgetTallyraBundle.h"
#include "widget/rates/CurrencyManager.h"

namespace tallyra {
namespace {

namespace fs = std::filesystem;
using namespace tallyra::testing;
using testsupport::writeCatalog;

constexpr const char* kDescription = "Track exchange rates for up to 3 currencies";

// A bundle folder for this test alone, inside the test process's configuration folder.
fs::path fixtureFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder =
        fs::path(std::getenv("XDG_CONFIG_HOME")) / "bundles" / test->name() / "Widget";
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The gallery's texts are pinned with the other texts a user reads (UserVisibleTexts).
TEST(TickerWidget, identityAndFamiliesAreFixed) {
    const TickerWidget::Configuration configuration = TickerWidget().body();
    EXPECT_EQ(configuration.kind(), "WidgetTallyra");
    EXPECT_EQ(configuration.displayName().table, std::nullopt);
    EXPECT_EQ(configuration.families(),
              (std::vector<WidgetFamily>{WidgetFamily::systemSmall, WidgetFamily::systemMedium}));
    EXPECT_TRUE(configuration.hasContentMarginsDisabled());
}

TEST(TickerWidget, descriptionIsLookedUpWhenTheBodyIsBuilt) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> table;
        std::string expected;
    };
    const Case cases[] = {
        {"no table at all", {}, kDescription},
        {"a table without the key", {{"Tallyra", "Tallyra"}}, kDescription},
        {"a table that translates it",
         {{kDescription, "Follow up to three currencies"}},
         "Follow up to three currencies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = fixtureFolder();
        if (!c.table.empty()) {
            writeCatalog(folder / "en/LC_MESSAGES/Localizable.mo", c.table);
        }
        const platform::Bundle strings(folder);
        EXPECT_EQ(TickerWidget().body(strings).description(), c.expected);
    }
}

TEST(TickerWidget, contentIsTheViewForTheFamilyOnTheTertiaryFill) {
    const TickerWidget::Configuration configuration = TickerWidget().body();
    const SimpleEntry placeholder = Provider().placeholder({});
    for (const WidgetFamily family : kFamilies) {
        SCOPED_TRACE(nameOf(family));
        const ui::View content = configuration.content(placeholder, family);
        ASSERT_FALSE(content.modifiers().empty());
        const auto* container = content.modifiers().back().get<ui::Modifier::ContainerBackground>();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->style, ui::Color::tertiaryFill());
        EXPECT_EQ(container->placement, ui::ContainerBackgroundPlacement::widget);

        // The family reaches the view: the card labels take that family's size.
        const ui::LaidOutView root =
            ui::layoutView(content, platform::displaySize(family), environmentFor(family));
        const auto cards = cardsOf(root);
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_EQ(textsOf(*cards[0]).at(0)->text->fontSize,
                  family == WidgetFamily::systemSmall ? 16 : 18);
    }
}

TEST(WidgetTallyraBundle, eachCreationSchedulesOneRefreshOnTheMainQueue) {
    // Refreshes aim at a closed port and fail at once.
    ::setenv("TALLYRA_SERVICE_ORIGIN", "https://127.0.0.1:1", 1);
    CurrencyManager& manager = CurrencyManager::shared();
    // What earlier tests left on the main queue is done first.
    testsupport::settleAndCollectConsoleLines();
    const std::size_t before = manager.fetchCount();

    const WidgetTallyraBundle first;
    const WidgetTallyraBundle second;
    // Made and returned; nothing has started yet.
    EXPECT_EQ(manager.fetchCount(), before);

    // Each of the two refreshes fails and says so in one console line.
    const auto lines = testsupport::settleAndCollectConsoleLines();
    EXPECT_EQ(manager.fetchCount(), before + 2);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("Error: transport error (curl 7): ", 0), 0u) << line;
    }

    // Reading the bodies, as the host does, starts nothing more.
    for (const WidgetTallyraBundle* bundle : {&first, &second}) {
        static_cast<void>(bundle->body().body());
    }
    EXPECT_EQ(manager.fetchCount(), before + 2);
    ::unsetenv("TALLYRA_SERVICE_ORIGIN");
}

}  // namespace
}  // namespace tallyra
