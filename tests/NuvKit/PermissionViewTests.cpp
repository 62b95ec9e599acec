// The permission-required screen: its texts and icon by kind, looked up in the main bundle, the
// rocking icon, the button that spans the width and opens the system settings only when it can.
#include "NuvKit/PermissionView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/system/ScriptedApplication.h"
#include "platform/ui/TapText.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"
#include "tests/support/TestCatalog.h"

namespace NuvKit {
namespace {

namespace ui = platform::ui;
namespace sys = platform::system;
using Call = sys::ScriptedApplication::Call;

class PermissionViewTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::MainQueue::adoptCurrentThread();
        platform::Bundle::setMainName("NuvKitGallery");
        sys::Application::install(application);
    }
    void TearDown() override {
        sys::Application::install(nullptr);
        platform::Bundle::setMainName("TallyraWidget");
    }

    // The images of a laid-out tree by name, front to back.
    static std::vector<const ui::LaidOutView*> symbols(const ui::LaidOutView& tree) {
        return tree.findAll([](const ui::LaidOutView& view) {
            return view.kind == ui::ViewKind::image && view.view.node().systemSymbol;
        });
    }
    static double rotation(const ui::LaidOutView& icon) {
        return icon.layersOf(ui::Modifier::Kind::rotationEffect)
            .front()
            ->modifier.get<ui::Modifier::RotationEffect>()
            ->degrees;
    }
    void tapText(ui::ViewHost& host, const std::string& text) {
        ASSERT_TRUE(ui::tapText(host, text)) << text;
    }

    ui::ManualFrameClock clock;
    std::shared_ptr<sys::ScriptedApplication> application =
        std::make_shared<sys::ScriptedApplication>();
};

TEST_F(PermissionViewTest, eachKindShowsItsSymbolTitleAndMessage) {
    struct Case {
        PermissionType type;
        const char* symbol;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {PermissionType::location, "location.fill", "Location Access Required",
         "Please allow location access to use this feature"},
        {PermissionType::localNetwork, "network", "Local Network Access Required",
         "Please allow local network access to use this feature"},
    };
    for (const Case& c : cases) {
        ui::ViewHost host(PermissionView(c.type), {}, clock);
        host.update();
        const ui::LaidOutView& tree = host.presentedTree();
        ASSERT_EQ(symbols(tree).size(), 1u) << c.title;
        EXPECT_EQ(symbols(tree).front()->view.node().imageName, c.symbol);
        const ui::LaidOutView* title = tree.findText(c.title);
        const ui::LaidOutView* message = tree.findText(c.message);
        ASSERT_NE(title, nullptr) << c.title;
        ASSERT_NE(message, nullptr) << c.message;
        EXPECT_EQ(title->text->fontSize, 22);
        EXPECT_EQ(title->text->weight, ui::FontWeight::bold);
        EXPECT_EQ(message->text->fontSize, 17);
        EXPECT_NE(tree.findText("Open Settings"), nullptr);
        // The icon stands above the title, the title above the message, the message above the
        // button.
        EXPECT_LT(symbols(tree).front()->frame.maxY(), title->frame.y);
        EXPECT_LT(title->frame.maxY(), message->frame.y);
        EXPECT_LT(message->frame.maxY(), tree.findText("Open Settings")->frame.y);
    }
}

TEST_F(PermissionViewTest, textsAreLookedUpAndAMissingTranslationShowsTheEnglishKey) {
    const char* before = std::getenv("TALLYRA_RESOURCES");
    const std::string savedRoot = before != nullptr ? before : "";
    const std::filesystem::path root =
        std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "permission-view-resources";
    testsupport::writeCatalog(root / "PermissionFixture/en/LC_MESSAGES/Localizable.mo",
                              {{"Location Access Required", "Standortzugriff erforderlich"},
                               {"Open Settings", "Einstellungen öffnen"}});
    std::ofstream(root / "PermissionFixture/colors.json") << R"({"main": "#F3F5F9"})";
    ::setenv("TALLYRA_RESOURCES", root.c_str(), 1);
    platform::Bundle::setMainName("PermissionFixture");

    ui::ViewHost host(PermissionView(PermissionType::location), {}, clock);
    host.update();
    EXPECT_NE(host.presentedTree().findText("Standortzugriff erforderlich"), nullptr);
    EXPECT_NE(host.presentedTree().findText("Einstellungen öffnen"), nullptr);
    EXPECT_NE(host.presentedTree().findText("Please allow location access to use this feature"),
              nullptr);
    ::setenv("TALLYRA_RESOURCES", savedRoot.c_str(), 1);
}

TEST_F(PermissionViewTest, theIconStandsUprightUntilItAppearsThenRocksWithoutEnd) {
    ui::ViewHost host(PermissionView(PermissionType::location), {}, clock);
    host.update();
    auto degrees = [&host] { return rotation(*symbols(host.presentedTree()).front()); };
    EXPECT_DOUBLE_EQ(degrees(), 0);
    const struct {
        double advance;
        double degrees;
    } swing[] = {{1, 5}, {1, 10}, {1, 5}, {1, 0}, {2, 10}, {11, 5}};
    for (const auto& step : swing) {
        clock.advance(step.advance);
        EXPECT_NEAR(degrees(), step.degrees, 1e-6) << "at " << clock.now();
    }
    EXPECT_TRUE(host.isAnimating());
}

TEST_F(PermissionViewTest, theButtonSpansTheWidthAndTheBackgroundFillsTheWholeScreen) {
    ui::ViewHost host(PermissionView(PermissionType::localNetwork), {}, clock);
    host.update();
    const ui::LaidOutView& tree = host.presentedTree();
    // 390 points, less 30 + 20 on each side of the column and 30 on each side of the button.
    const ui::LaidOutView* label = tree.findText("Open Settings");
    const auto backgrounds = label->layersOf(ui::Modifier::Kind::background);
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_DOUBLE_EQ(backgrounds.front()->outer.x, 80);
    EXPECT_DOUBLE_EQ(backgrounds.front()->outer.width, 230);
    EXPECT_DOUBLE_EQ(backgrounds.front()->outer.height, label->contentFrame.height + 32);

    // The "main" colour of the gallery's catalogue (#F3F5F9) from edge to edge, safe areas too.
    ui::ViewHost::Configuration configuration;
    configuration.scale = 1;
    ui::ViewHost plain(PermissionView(PermissionType::localNetwork), configuration, clock);
    const auto image = plain.render();
    ASSERT_TRUE(image.ok());
    for (const int y : {1, 420, 842}) {
        const auto pixel = image.value().pixel(2, y);
        EXPECT_EQ(pixel.red, 0xF3) << "row " << y;
        EXPECT_EQ(pixel.green, 0xF5) << "row " << y;
        EXPECT_EQ(pixel.blue, 0xF9) << "row " << y;
    }
}

TEST_F(PermissionViewTest, theButtonOpensTheSettingsOnlyWhenTheApplicationCan) {
    struct Case {
        const char* name;
        bool canOpen;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"can open",
         true,
         {{Call::Kind::canOpenURL, "app-settings:"}, {Call::Kind::open, "app-settings:"}}},
        {"cannot open", false, {{Call::Kind::canOpenURL, "app-settings:"}}},
    };
    for (const Case& c : cases) {
        application = std::make_shared<sys::ScriptedApplication>();
        application->answerCanOpen("app-settings:", c.canOpen);
        sys::Application::install(application);
        ui::ViewHost host(PermissionView(PermissionType::location), {}, clock);
        host.update();
        const ui::Rect before = host.presentedTree().findText("Open Settings")->frame;
        tapText(host, "Open Settings");
        EXPECT_EQ(application->calls(), c.calls) << c.name;
        // The screen stays as it was.
        EXPECT_TRUE(host.presentations().empty()) << c.name;
        EXPECT_EQ(host.presentedTree().findText("Open Settings")->frame, before) << c.name;
        platform::MainQueue::runUntilIdle(std::chrono::seconds(10));
    }
}

}  // namespace
}  // namespace NuvKit
