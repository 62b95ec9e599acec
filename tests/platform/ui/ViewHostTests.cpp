// The host: taps reach what is drawn, and only what can take them; presentations; pixel edges.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"

namespace platform::ui {
namespace {

const Color kRed(ColorValue{1, 0, 0, 1});
const Color kWhite(ColorValue{1, 1, 1, 1});

class ViewHostTest : public testing::Test {
  protected:
    ViewHost::Configuration plain(Size size) {
        ViewHost::Configuration configuration;
        configuration.size = size;
        configuration.safeAreaInsets = {};
        configuration.scale = 1;
        return configuration;
    }
    void tap(ViewHost& host, Point point) {
        host.press(point);
        host.release(point);
        host.update();
    }

    ManualFrameClock clock;
    std::vector<std::string> log;
};

TEST_F(ViewHostTest, aViewMovedByAnOffsetIsTappedWhereItIsDrawn) {
    // A 40-point square laid out at the top leading corner and drawn 100 points to the right.
    const View root =
        vstack(Alignment::leading, 0,
               {color(kRed)
                    .frame(40, 40)
                    .onTapGesture([this] { log.push_back("tapped"); })
                    .offset(100, 0),
                spacer()})
            .frame(Frame{
                .maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
    ViewHost host(root, plain({200, 100}), clock);
    tap(host, {20, 20});
    EXPECT_TRUE(log.empty()) << "where it was laid out";
    tap(host, {120, 20});
    EXPECT_EQ(log, std::vector<std::string>{"tapped"});
}

TEST_F(ViewHostTest, viewsThatCannotBeSeenOrAreDisabledTakeNoTap) {
    struct Case {
        const char* name;
        View (*make)(View);
        bool taps;
    };
    const Case cases[] = {
        {"plain", [](View v) { return v; }, true},
        {"opacity 0", [](View v) { return v.opacity(0); }, false},
        {"opacity 0 around it", [](View v) { return vstack({v}).opacity(0); }, false},
        {"disabled", [](View v) { return v.disabled(true); }, false},
        {"disabled around it", [](View v) { return hstack({v}).disabled(true); }, false},
        {"disabled false", [](View v) { return v.disabled(false); }, true},
        {"clipped away",
         [](View v) { return v.offset(0, 60).frame(50, 50).clipShape(Shape::rectangle()); }, false},
        // Laid on a view of its size: an overlay lies in front, a background behind a view that
        // takes no tap.
        {"an overlay", [](View v) { return color(kWhite).frame(50, 50).overlay(v); }, true},
        {"a background", [](View v) { return color(kWhite).frame(50, 50).background(v); }, true},
        {"an overlay at opacity 0",
         [](View v) { return color(kWhite).frame(50, 50).overlay(v).opacity(0); }, false},
        {"an overlay on a view at opacity 0",
         [](View v) { return color(kWhite).frame(50, 50).opacity(0).overlay(v); }, true},
        {"an overlay of a disabled view",
         [](View v) { return color(kWhite).frame(50, 50).overlay(v).disabled(true); }, false},
    };
    for (const Case& c : cases) {
        log.clear();
        const View target = button([this] { log.push_back("pressed"); }, color(kRed).frame(50, 50));
        ViewHost host(
            c.make(target).frame(Frame{
                .maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading}),
            plain({100, 200}), clock);
        tap(host, {25, 25});
        tap(host, {25, 85});
        EXPECT_EQ(log.size(), c.taps ? 1u : 0u) << c.name;
    }
}

TEST_F(ViewHostTest, aButtonIsDimmedWhileHeldAndFiresWhenThePressEndsOnIt) {
    const View root =
        button([this] { log.push_back("pressed"); },
               color(kRed).frame(50, 50).testIdentifier("label"))
            .frame(Frame{
                .maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
    ViewHost host(root, plain({200, 200}), clock);
    auto shown = [&host] {
        return host.presentedTree().findIdentifier("label")->presentationOpacity;
    };
    EXPECT_DOUBLE_EQ(shown(), 1);
    host.press({10, 10});
    EXPECT_DOUBLE_EQ(shown(), 0.3);
    host.move({150, 150});
    EXPECT_DOUBLE_EQ(shown(), 1) << "the finger left it";
    host.release({150, 150});
    EXPECT_TRUE(log.empty());
    host.press({10, 10});
    host.move({40, 40});
    EXPECT_DOUBLE_EQ(shown(), 0.3);
    host.release({40, 40});
    EXPECT_DOUBLE_EQ(shown(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"pressed"});
}

TEST_F(ViewHostTest, twoRowsMeetingAtAFractionalPointLeaveNoSeam) {
    // Rows of 10.4 points: at scale 2 and 3 their shared edges fall inside pixels.
    const Color kBlue(ColorValue{0, 0, 1, 1});
    std::vector<View> rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(color(kBlue).frame(std::nullopt, 10.4));
    }
    const View root =
        vstack(Alignment::center, 0, rows)
            .frame(Frame{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top})
            .background(kWhite);
    for (const double scale : {2.0, 3.0}) {
        ViewHost::Configuration configuration = plain({20, 80});
        configuration.scale = scale;
        ViewHost host(root, configuration, clock);
        const auto image = host.render();
        ASSERT_TRUE(image.ok());
        const int lastRow = static_cast<int>(6 * 10.4 * scale) - 2;
        for (int y = 0; y <= lastRow; ++y) {
            const Image::Pixel pixel = image.value().pixel(10, y);
            EXPECT_EQ(pixel.red, 0) << "scale " << scale << " row " << y;
            EXPECT_EQ(pixel.blue, 255) << "scale " << scale << " row " << y;
        }
    }
}

TEST_F(ViewHostTest, aSheetIsPresentedWhileItsFlagHoldsAndItsDismissActionEndsIt) {
    struct Presenter : Component {
        View body(BodyContext& context) const override {
            const State<bool> showing = context.state("showing", false);
            // At the bottom, where the sheet will cover it.
            return vstack({spacer(), button([showing] { showing.set(true); }, text("Open"))})
                .sheet(showing.binding(), [] {
                    struct Content : Component {
                        View body(BodyContext& context) const override {
                            const DismissAction dismiss = context.environment().dismiss;
                            return button([dismiss] { dismiss(); }, text("Close"));
                        }
                    };
                    return View(Content{});
                });
        }
    };
    ViewHost host(Presenter{}, {}, clock);
    host.onPresentationChange = [this](const ViewHost::PresentationEvent& event) {
        log.push_back(std::string(event.presented ? "present " : "dismiss ") +
                      (event.style == ViewHost::PresentationStyle::sheet ? "sheet" : "cover"));
    };
    const auto open = centreOfText(host.presentedTree(), "Open", {0, 0, 390, 844});
    ASSERT_TRUE(open);
    tap(host, *open);
    // The sheet comes up from the bottom; once it is up, its button is where it stays.
    clock.advance(0.35);
    const auto close = centreOfText(host.presentedTree(), "Close", {0, 0, 390, 844});
    ASSERT_TRUE(close);
    EXPECT_GT(close->y, 47) << "a sheet lies below the status bar";
    // While the sheet is up, what lies under it takes no tap.
    tap(host, *open);
    EXPECT_EQ(log, std::vector<std::string>{"present sheet"});
    tap(host, *close);
    EXPECT_EQ(log, (std::vector<std::string>{"present sheet", "dismiss sheet"}));
    EXPECT_TRUE(host.presentations().empty());
}

TEST_F(ViewHostTest, aDirectPresentationEndsByItsDismissActionOrByItsTokenAndSaysSoOnce) {
    ViewHost host(text("Screen"), {}, clock);
    host.onPresentationChange = [this](const ViewHost::PresentationEvent& event) {
        log.push_back(std::string(event.presented ? "present " : "dismiss ") + event.label);
    };
    struct Closable : Component {
        View body(BodyContext& context) const override {
            const DismissAction dismiss = context.environment().dismiss;
            return button([dismiss] { dismiss(); }, text("Close ad"));
        }
    };
    int dismissed = 0;
    host.present(Closable(), ViewHost::PresentationStyle::fullScreenCover, "ad",
                 [&dismissed] { ++dismissed; });
    host.update();
    clock.advance(0.35);
    const auto close = centreOfText(host.frontLayer(), "Close ad", {0, 0, 390, 844});
    ASSERT_TRUE(close);
    tap(host, *close);
    tap(host, *close);
    EXPECT_EQ(dismissed, 1);

    const int token = host.present(text("Second"), ViewHost::PresentationStyle::fullScreenCover,
                                   "ad", [&dismissed] { ++dismissed; });
    host.update();
    host.dismiss(token);
    host.update();
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"present ad", "dismiss ad", "present ad", "dismiss ad"}));
    EXPECT_TRUE(host.presentations().empty());
}

TEST_F(ViewHostTest, theRootFillsTheSafeAreaAndIgnoringItReachesTheEdges) {
    const Color kBlue(ColorValue{0, 0, 1, 1});
    const View root = zstack({color(kRed).ignoresSafeArea(), color(kBlue)});
    ViewHost::Configuration configuration = plain({100, 200});
    configuration.safeAreaInsets = {40, 0, 30, 0};
    ViewHost host(root, configuration, clock);
    const auto image = host.render();
    ASSERT_TRUE(image.ok());
    struct Probe {
        int y;
        std::uint8_t red;
    };
    for (const Probe& probe : {Probe{5, 255}, Probe{39, 255}, Probe{41, 0}, Probe{169, 0},
                               Probe{171, 255}, Probe{195, 255}}) {
        EXPECT_EQ(image.value().pixel(50, probe.y).red, probe.red) << "row " << probe.y;
    }
}

}  // namespace
}  // namespace platform::ui
