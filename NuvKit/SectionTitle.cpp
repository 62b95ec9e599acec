#include "NuvKit/SectionTitle.h"

#include "NuvKit/Color.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Views.h"

namespace NuvKit {

namespace ui = platform::ui;

ui::View sectionTitle(const std::string& title) {
    return ui::hstack(ui::Alignment::center, std::nullopt,
                      {ui::text(platform::Text::uppercased(
                                    platform::Bundle::main().localizedString(title)))
                           .foregroundColor(Color::textLight())
                           .font(ui::Font::subheadline())
                           .multilineTextAlignment(ui::TextAlignment::leading),
                       ui::spacer()})
        .padding(ui::Edge::horizontal, ui::defaultPadding);
}

}  // namespace NuvKit
