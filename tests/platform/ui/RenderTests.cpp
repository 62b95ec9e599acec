// Drawing: pixels read back from the rendered image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/Views.h"
#include "tests/support/PngSize.h"

namespace platform::ui {
namespace {

const Color kRed(ColorValue{1, 0, 0, 1});
const Color kGreen(ColorValue{0, 1, 0, 1});
const Color kBlue(ColorValue{0, 0, 1, 1});

// Renders at scale 1 by default, so pixel coordinates equal points. On an error it records a test
// failure with the renderer's message and returns a 1×1 image, so the caller still gets an Image
// to read.
Image draw(const View& view, Size canvas, double scale = 1) {
    auto image = Renderer::render(view, canvas, {}, scale);
    if (!image) {
        ADD_FAILURE() << image.error().message;
        return std::move(Image::make(1, 1).value());
    }
    return std::move(image).value();
}

// Without a scale the renderer draws three pixels per point.
TEST(Render, pngHasTheCanvasSizeTimesTheScale) {
    // Each case pairs a scale with the PNG size it should give. A missing scale means the overload
    // without a scale is called.
    struct Case {
        std::optional<double> scale;
        std::uint32_t width;
        std::uint32_t height;
    };
    // The 364×170 canvas times 3 gives 1092×510, times 1 gives 364×170 and times 2 gives 728×340.
    // The default case expects the same size as scale 3.
    const Case cases[] = {{3, 1092, 510}, {1, 364, 170}, {2, 728, 340}, {std::nullopt, 1092, 510}};
    for (const Case& c : cases) {
        // Tags any failure in this pass with the scale under test, or with "default" when none is
        // passed.
        SCOPED_TRACE(c.scale ? std::to_string(*c.scale) : "default");
        const auto image = c.scale ? Renderer::render(color(kBlue), {364, 170}, {}, *c.scale)
                                   : Renderer::render(color(kBlue), {364, 170});
        ASSERT_TRUE(image.ok());
        const auto png = image.value().pngBytes();
        ASSERT_TRUE(png.ok());
        EXPECT_EQ(testsupport::pngSize(png.value()), std::make_pair(c.width, c.height));
    }
}

TEST(Render, unusableCanvasOrScaleIsAnError) {
    // A zero width, a negative height and a width of 1e9 points. Each must come back as an error,
    // not an image.
    const Size canvases[] = {{0, 170}, {364, -1}, {1e9, 170}};
    for (const Size canvas : canvases) {
        EXPECT_FALSE(Renderer::render(color(kBlue), canvas, {}, 1).ok());
    }
    // Even on a usable canvas, a scale of 0 would give 0 pixels on each side, and it is expected
    // to fail.
    EXPECT_FALSE(Renderer::render(color(kBlue), {364, 170}, {}, 0).ok());
}

TEST(Render, backgroundColourShowsInsideTheView) {
    const Size canvas{100, 80};
    // Laying out first lets the test read where the background layer was painted, rather than work
    // it out from text metrics.
    const LaidOutView laidOut = layoutView(text("Tallyra").padding().background(kRed), canvas);
    // Takes the first background layer. Its inner rect is in points.
    const Rect painted = laidOut.layersOf(Modifier::Kind::background).at(0)->inner;
    // Rendered at scale 3, so the point coordinates below are multiplied by 3 to reach pixels.
    auto image = Renderer::render(laidOut, canvas, 3);
    ASSERT_TRUE(image.ok());

    // Inside the padding, clear of the text's ink.
    const Image::Pixel inside = image.value().pixel(static_cast<int>((painted.x + 4) * 3),
                                                    static_cast<int>((painted.y + 4) * 3));
    // Pure red fully opaque: red at 255, green at 0.
    EXPECT_EQ(inside.red, 255);
    EXPECT_EQ(inside.green, 0);
    EXPECT_EQ(inside.alpha, 255);
    // Outside the padded text the canvas stays clear.
    EXPECT_EQ(image.value().pixel(static_cast<int>((painted.x - 2) * 3), 3).alpha, 0);
}

TEST(Render, paddingBeforeBackgroundPaintsThePaddingToo) {
    // A 20×20 blue square. Padded by 10 on a 40×40 canvas, it spans points 10 to 30, so (5, 5)
    // lies in the padding and (20, 20) in the square.
    const View square = color(kBlue).frame(20, 20);
    // Modifier order decides what the background covers. Applied after padding, it fills the
    // padded 40×40 frame. Applied before padding, as on the next line, it fills only the 20×20
    // square.
    const Image paddedFirst = draw(square.padding(10).background(kRed), {40, 40});
    const Image backgroundFirst = draw(square.background(kRed).padding(10), {40, 40});
    // (5, 5) lies in the padding ring.
    EXPECT_EQ(paddedFirst.pixel(5, 5).red, 255);
    EXPECT_EQ(paddedFirst.pixel(5, 5).alpha, 255);
    // The background sits inside the padding, so the ring stays transparent.
    EXPECT_EQ(backgroundFirst.pixel(5, 5).alpha, 0);
    // In both orders the blue square is drawn over the red.
    EXPECT_EQ(paddedFirst.pixel(20, 20).blue, 255);
    EXPECT_EQ(backgroundFirst.pixel(20, 20).blue, 255);
}

TEST(Render, roundedClipLeavesTheCornerTransparent) {
    const View card =
        color(kRed).clipShape(Shape::roundedRectangle(12, Shape::CornerStyle::continuous));
    // At scale 3 the 100×60 canvas is 300×180 pixels, so (299, 179) is the bottom-right corner
    // pixel and (150, 90) the centre.
    const Image image = draw(card, {100, 60}, 3);
    EXPECT_EQ(image.pixel(0, 0).alpha, 0);
    EXPECT_EQ(image.pixel(299, 179).alpha, 0);
    EXPECT_EQ(image.pixel(150, 90).alpha, 255);
    // The straight edges are untouched away from the corners.
    EXPECT_EQ(image.pixel(150, 0).alpha, 255);
    // The middle of the left edge, 30 points from either corner, well clear of the rounding.
    EXPECT_EQ(image.pixel(0, 90).alpha, 255);
}

TEST(Render, continuousCornersEaseInWhereCircularOnesAreAlreadyStraight) {
    // Just past a circular corner's end the edge is straight; a continuous corner is still
    // curving away there.
    const auto edgeAlpha = [](Shape::CornerStyle style) {
        // The 200-point square is 600 pixels wide at scale 3. A circular corner of radius 40 ends
        // 40 points in, at pixel 120, so pixel 121 is just past it.
        const Image image =
            draw(color(kRed).clipShape(Shape::roundedRectangle(40, style)), {200, 200}, 3);
        // The top row of pixels, a third of a point past where a circular corner ends.
        return image.pixel(121, 0).alpha;
    };
    // With a circular corner, pixel 121 is already on the straight top edge and fully opaque.
    EXPECT_EQ(edgeAlpha(Shape::CornerStyle::circular), 255);
    // A continuous corner still curves there, so that same pixel is mostly clipped away, below
    // half opacity.
    EXPECT_LT(edgeAlpha(Shape::CornerStyle::continuous), 128);
}

TEST(Render, flagEmojiIsDrawnInColour) {
    // Drawn large at scale 3, so the glyph covers many pixels.
    const Image image = draw(text("\U0001F1EA\U0001F1FA").font(Font::largeTitle()), {60, 50}, 3);
    // The scan stops at the first pixel that is both nearly opaque and strongly coloured.
    bool colourful = false;
    for (int y = 0; y < image.height() && !colourful; ++y) {
        for (int x = 0; x < image.width() && !colourful; ++x) {
            const Image::Pixel p = image.pixel(x, y);
            // The gap between the strongest and the weakest channel. Black or grey ink gives about
            // 0, while pure red gives 255 − 0 = 255. A gap above 100 therefore needs a real hue.
            const int spread =
                std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue});
            // Requiring alpha above 200 ignores the partly transparent antialiased edges.
            colourful = p.alpha > 200 && spread > 100;
        }
    }
    EXPECT_TRUE(colourful);
}

TEST(Render, textIsDrawnInItsColour) {
    // Scale 1: one pixel per point.
    const Image image = draw(
        text("0.92").font(Font::system(40, FontWeight::bold)).foregroundColor(kBlue), {120, 60}, 1);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Image::Pixel p = image.pixel(x, y);
            // Only fully opaque pixels are checked, since antialiased edge pixels are partly
            // transparent.
            if (p.alpha == 255) {
                EXPECT_EQ(p.blue, 255);
                EXPECT_EQ(p.red, 0);
                ++inked;
            }
        }
    }
    // More than 50 inked pixels proves the text was drawn, so the colour checks did not pass on an
    // empty image.
    EXPECT_GT(inked, 50);
}

// A line narrower than the room it was offered is drawn where layout put it, whatever its
// alignment: the alignment lines up the lines of a text among themselves.
TEST(Render, aTextIsDrawnInsideItsLaidOutFrameWhateverItsAlignment) {
    // The same layout and drawing are checked under each alignment, and the result must not
    // change.
    for (const TextAlignment alignment :
         {TextAlignment::leading, TextAlignment::center, TextAlignment::trailing}) {
        // The 300-point red bar makes the stack 300 points wide. A text placed by that width would
        // move right, while the leading stack alignment keeps "Hi" at the left.
        const View view = vstack(Alignment::leading, 0,
                                 {text("Hi").font(Font::system(30)).foregroundColor(kBlue),
                                  color(kRed).frame(300, 2)})
                              .multilineTextAlignment(alignment);
        const LaidOutView laidOut = layoutView(view, {300, 60});
        const Rect frame = laidOut.findText("Hi")->contentFrame;
        // The frame must end well left of the canvas, so ink moved to a centred or trailing place
        // would land outside it.
        ASSERT_LT(frame.maxX(), 60);
        const Image image = draw(view, {300, 60});
        int inkedOutside = 0;
        int inkedInside = 0;
        // Only rows down to the text's bottom are scanned. The red bar has blue 0 and would not
        // count anyway.
        for (int y = 0; y < static_cast<int>(frame.maxY()); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y).blue > 128) {
                    // One pixel of slack past maxX allows for antialiasing at the frame's edge.
                    ++(x <= frame.maxX() + 1 ? inkedInside : inkedOutside);
                }
            }
        }
        EXPECT_GT(inkedInside, 20) << static_cast<int>(alignment);
        // Any blue ink right of the frame means the alignment moved the text.
        EXPECT_EQ(inkedOutside, 0) << static_cast<int>(alignment);
    }
}

TEST(Render, shadowDarkensPixelsJustOutsideTheShape) {
    // The same card, with or without the shadow, so pixels can be compared between the two.
    const auto drawCard = [](bool withShadow) {
        // A 40×40 card, centred on the 80×80 canvas, spans pixels 40 to 120 at scale 2.
        View card = color(kGreen).frame(40, 40).clipShape(Shape::roundedRectangle(8));
        if (withShadow) {
            // A black shadow at 0.8 opacity. The checks below expect it under the card's bottom
            // edge.
            card = card.shadow(Color::black().opacity(0.8), 4, 0, 3);
        }
        return draw(card, {80, 80}, 2);
    };
    const Image shadowed = drawCard(true);
    const Image plain = drawCard(false);
    // The card spans 40..120 pixels; just below its bottom edge, where the shadow falls.
    EXPECT_EQ(plain.pixel(80, 124).alpha, 0);
    // Pixel row 124 is 4 pixels, or 2 points, below the card's bottom edge at 120.
    const Image::Pixel below = shadowed.pixel(80, 124);
    EXPECT_GT(below.alpha, 40);
    // Low green shows this is shadow, not the green card.
    EXPECT_LT(below.green, 40);
    // Blurred: it fades with distance and is gone far away.
    EXPECT_LT(shadowed.pixel(80, 132).alpha, below.alpha);
    // Row 156 is 36 pixels below the edge, beyond the blur.
    EXPECT_EQ(shadowed.pixel(80, 156).alpha, 0);
    // The card itself still shows on top.
    EXPECT_EQ(shadowed.pixel(80, 80).green, 255);
}

TEST(Render, gradientRunsFromItsStartPointToItsEndPoint) {
    const View background = linearGradient(Gradient({kRed, kBlue}), UnitPoint::topLeading(),
                                           UnitPoint::bottomTrailing());
    const Image image = draw(background, {364, 170}, 1);
    const Image::Pixel start = image.pixel(0, 0);
    const Image::Pixel end = image.pixel(363, 169);
    // (182, 85) is the centre of the canvas, halfway along the diagonal, so red and blue are each
    // expected near half of 255, within 4.
    const Image::Pixel middle = image.pixel(182, 85);
    EXPECT_GT(start.red, 245);
    EXPECT_LT(start.blue, 10);
    EXPECT_GT(end.blue, 245);
    EXPECT_LT(end.red, 10);
    EXPECT_NEAR(middle.red, 128, 4);
    EXPECT_NEAR(middle.blue, 128, 4);
}

TEST(Render, opacityScalesTheAlphaOfAllInside) {
    // Red fills the 20×20 canvas. The 10×10 blue square is centred over points 5 to 15, so (1, 1)
    // is red and (10, 10) is blue.
    const Image image =
        draw(zstack({color(kRed), color(kBlue).frame(10, 10)}).opacity(0.5), {20, 20});
    // 0.5 × 255 = 127.5, so the expected alpha is 128, give or take 1.
    EXPECT_NEAR(image.pixel(1, 1).alpha, 128, 1);
    // The colour channels stay at 255 while alpha halves. The read-back colour is therefore
    // expected not to be scaled by alpha.
    EXPECT_EQ(image.pixel(1, 1).red, 255);
    EXPECT_NEAR(image.pixel(10, 10).alpha, 128, 1);
    EXPECT_EQ(image.pixel(10, 10).blue, 255);
}

TEST(Render, writesThePngToAFile) {
    // The PNG is written into the folder named by XDG_CONFIG_HOME.
    const std::filesystem::path folder = std::filesystem::path(std::getenv("XDG_CONFIG_HOME"));
    const Image image = draw(color(kRed), {364, 170}, 3);

    const std::filesystem::path file = folder / "card.png";
    // writePng returns an empty optional on success and an error on failure.
    ASSERT_FALSE(image.writePng(file).has_value());
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // Scale 3 on 364×170 gives 1092×510.
    EXPECT_EQ(testsupport::pngSize(bytes), std::make_pair(1092u, 510u));

    // A folder that does not exist makes the write fail. The error message must name the file.
    const auto failed = image.writePng(folder / "missing" / "card.png");
    ASSERT_TRUE(failed.has_value());
    EXPECT_NE(failed->message.find("card.png"), std::string::npos);
}

TEST(Render, severalThreadsAtOnceLayOutAndDrawWhatOneThreadDoes) {
    // Cards with texts and shadows, as the widget has them; each thread has its own font map.
    const auto card = [](const char* code, const char* rate) {
        // The rate text, with one line and a 0.5 minimum scale, makes each run use the measurer's
        // shrinking.
        return hstack({text(code).font(Font::system(16, FontWeight::semibold)), spacer(),
                       text(rate).lineLimit(1).minimumScaleFactor(0.5)})
            .padding(8)
            .background(kGreen)
            .clipShape(Shape::roundedRectangle(12, Shape::CornerStyle::continuous))
            .shadow(Color::black().opacity(0.3), 2, 0, 1);
    };
    const View view = vstack({card("EUR", "0.92"), card("JPY", "145.3"), card("GBP", "0.79")})
                          .padding(6)
                          .testIdentifier("list");
    const Size canvas{170, 170};
    // Lays out and draws from scratch, returning the list's frame and the PNG bytes. If drawing
    // fails it records a failure and returns empty bytes, so the comparisons below fail.
    const auto drawn = [&] {
        const LaidOutView laidOut = layoutView(view, canvas);
        auto image = Renderer::render(laidOut, canvas, 2);
        EXPECT_TRUE(image.ok());
        auto png = image ? image.value().pngBytes() : RenderError{"not drawn"};
        return std::make_pair(laidOut.findIdentifier("list")->frame,
                              png ? png.value() : std::vector<std::uint8_t>());
    };
    // One run on this thread is the reference for every threaded run.
    const auto expected = drawn();
    ASSERT_FALSE(expected.second.empty());

    constexpr int kThreads = 4;
    // 4 threads × 3 rounds = 12 slots. Thread t writes only indices t*3 to t*3+2, so no slot is
    // shared.
    std::vector<std::pair<Rect, std::vector<std::uint8_t>>> results(kThreads * 3);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                results[static_cast<std::size_t>(t * 3 + round)] = drawn();
            }
        });
    }
    for (std::thread& thread : threads) {
        // All writes finish before the results are read.
        thread.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result.first, expected.first);
        // The PNG bytes are compared with == inside EXPECT_TRUE, so a mismatch is reported without
        // printing the byte vectors.
        EXPECT_TRUE(result.second == expected.second);
    }
}

}  // namespace
}  // namespace platform::ui
