/*
 * Lays out the keypad from the host's rows and animates it in and out, while numberButton draws
 * and reports each key. Two pieces of state drive it. isShowAfterAnimation lags the host's flag
 * and is moved to it under an animation. numbers holds the keypad's own rows. While the two flags
 * differ, the keypad stays in the tree, placed by the lagging flag, and that is how it slides.
 */
#include "NuvKit/NuvKeyboard.h"

#include <algorithm>
#include <utility>

#include "NuvKit/Color.h"
#include "NuvKit/KeyboardKeys.h"
#include "NuvKit/NavigationBarModifier.h"
#include "NuvKit/NuvGeneralUtils.h"
#include "platform/dispatch/MainThread.h"
#include "platform/system/SystemSound.h"
#include "platform/ui/Views.h"

namespace NuvKit {

namespace ui = platform::ui;

namespace {

// Duration of both the slide in and the slide out.
constexpr double kSlideSeconds = 0.4;
// System sound played when the delete key is pressed; every other key plays kKeyClick.
constexpr platform::system::SystemSoundID kDeleteClick = 1155;
constexpr platform::system::SystemSoundID kKeyClick = 1123;

}  // namespace

NuvKeyboard::NuvKeyboard(ui::Binding<bool> isShow, bool showDivider, bool showHideButton,
                         double pdSize, Rows layout, std::function<void(const std::string&)> tapped)
    : isShow_(std::move(isShow)),
      showDivider_(showDivider),
      showHideButton_(showHideButton),
      pdSize_(pdSize),
      layout_(std::move(layout)),
      tapped_(std::move(tapped)) {}

ui::View NuvKeyboard::body(ui::BodyContext& context) const {
    platform::requireMainThread("NuvKeyboard.body");
    // Starts true, so the first evaluation builds the keypad at rest even when the host's flag is
    // false; the appear action then copies the flag in.
    const ui::State<bool> isShowAfterAnimation = context.state("isShowAfterAnimation", true);
    // The keypad draws from this copy rather than from layout_, so the hide-key swap never touches
    // the host's rows.
    const ui::State<Rows> numbers = context.stateWith<Rows>("numbers", [this] { return layout_; });
    const bool shown = isShowAfterAnimation.get();
    const ui::Binding<bool> isShow = isShow_;

    ui::View content = ui::empty();
    // Built while either flag is set. When showing, the host's flag is true and the lagging flag
    // still false, so the keypad is first placed a screen height down and then animated to 0. When
    // hiding, the lagging flag is still true, so the keypad is built in place once more. It is
    // removed when the flag catches up, leaving by the bottom-edge transition it was built with.
    if (shown || isShow.get()) {
        std::vector<ui::View> keypad;
        if (showDivider_) {
            keypad.push_back(ui::divider().frame(std::nullopt, 1).background(Color::line()));
        }
        const Rows& rows = numbers.get();
        const auto tapped = tapped_;
        const double pdSize = pdSize_;
        keypad.push_back(
            ui::vstack(
                ui::forEachIndex(static_cast<int>(rows.size()),
                                 [&rows, tapped, pdSize](int row) {
                                     return ui::hstack(ui::forEach(
                                         rows[static_cast<std::size_t>(row)],
                                         [](const NuvKeyboardModel& key) { return key.name(); },
                                         [tapped, pdSize](const NuvKeyboardModel& key) {
                                             return ui::View(numberButton(key, pdSize, tapped));
                                         }));
                                 }))
                .padding(ui::Edge::bottom)
                .padding(ui::Edge::horizontal));
        const double screenHeight = context.environment().mainScreenBounds.height;
        content = ui::vstack(std::move(keypad))
                      .background(Color::main(), ui::SafeArea::ignore)
                      .transition(ui::Transition::move(shown ? ui::Edge::bottom : ui::Edge::top))
                      .offset(0, shown ? 0 : screenHeight)
                      .animation(shown ? ui::Animation::easeInOut(kSlideSeconds)
                                       : ui::Animation::easeIn(kSlideSeconds),
                                 shown)
                      .id("keypad");
    }
    const bool replaceFirstKey = showHideButton_;
    return ui::zstack({content})
        .onAppear([isShowAfterAnimation, isShow, numbers, replaceFirstKey] {
            platform::requireMainThread("NuvKeyboard's appear action");
            isShowAfterAnimation.set(isShow.get());
            Rows rows = numbers.get();
            // Skipped for an empty layout or an empty first row; it runs on every appear, writing
            // the same hide key again each time.
            if (replaceFirstKey && !rows.empty() && !rows.front().empty()) {
                rows.front().front() = NuvKeyboardModel::keyDown();
                numbers.set(std::move(rows));
            }
        })
        .onChange(isShow.get(), [isShowAfterAnimation, isShow] {
            platform::requireMainThread("NuvKeyboard's change action");
            ui::withAnimation(ui::Animation::easeIn(kSlideSeconds),
                              [&] { isShowAfterAnimation.set(isShow.get()); });
        });
}

NuvKeyboard::numberButton::numberButton(NuvKeyboardModel data, double pdSize,
                                        std::function<void(const std::string&)> tapped)
    : data_(std::move(data)),
      pdSize_(pdSize),
      fontsize_(NuvGeneralUtils::isIpad() ? 40 : 30),
      tapped_(std::move(tapped)) {}

ui::View NuvKeyboard::numberButton::body(ui::BodyContext& context) const {
    platform::requireMainThread("NuvKeyboard.numberButton.body");
    const ui::State<bool> isTapped = context.state("isTapped", false);
    const NuvKeyboardModel key = data_;
    const double fontsize = fontsize_;
    const ui::Color background = isTapped.get() ? ui::Color::gray() : key.bgColor();

    const ui::View cell = ui::geometryReader([key, fontsize,
                                              background](const ui::GeometryProxy& geometry) {
        ui::View face;
        if (const auto& symbol = key.symbolName()) {
            // A symbol never grows past 90 % of the cell's inner width or height.
            const double size =
                std::min({0.9 * geometry.size.width, fontsize, 0.9 * geometry.size.height});
            face = ui::systemImage(*symbol).font(ui::Font::system(size));
        } else {
            face = ui::text(key.name()).font(ui::Font::system(fontsize));
        }
        face = face.multilineTextAlignment(ui::TextAlignment::center)
                   .lineLimit(1)
                   .foregroundColor(key.textColor())
                   .minimumScaleFactor(0.05);
        return defaultShadow(
            ui::hstack({ui::spacer(), ui::vstack({ui::spacer(), face, ui::spacer()}), ui::spacer()})
                .background(background)
                .clipShape(ui::Shape::circle()));
    });
    const auto tapped = tapped_;
    return cell.padding(pdSize_).simultaneousGesture(
        0,
        [isTapped, key](const ui::DragValue&) {
            if (!isTapped.get()) {
                platform::system::SystemSound::play(
                    key.name() == KeyboardKeys::delete_ ? kDeleteClick : kKeyClick);
            }
            isTapped.set(true);
        },
        [isTapped, key, tapped](const ui::DragValue&) {
            isTapped.set(false);
            if (tapped) {
                tapped(key.name());
            }
        });
}

}  // namespace NuvKit
