#pragma once

// The phone's system symbols by their names, drawn from the desktop's symbolic icon theme
// (Adwaita, through librsvg) by way of one table from symbol names to icon names. A name that the
// table or the theme lacks gets a glyph drawn here: the arithmetic signs as strokes, anything else
// as a dotted square, so that a missing symbol is visible rather than blank. Symbols are templates:
// they draw in the foreground colour. `named` may be called on any thread; each symbol is loaded
// once and shared, and drawing one is serialised.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/ImageContent.h"

namespace platform::ui {

class SymbolImage final : public ImageContent {
  public:
    // How a symbol is drawn.
    enum class Source { iconTheme, drawnGlyph };

    // The symbol of that name; the same object for the same name.
    static std::shared_ptr<const SymbolImage> named(std::string_view name);
    // The theme's icon that stands for a symbol name; none when the table has no entry.
    static std::optional<std::string> iconName(std::string_view symbolName);

    const std::string& name() const { return name_; }
    Source source() const;

    Size naturalSize(double fontSize) const override;
    void draw(cairo_t* context, const Rect& frame, const ColorValue& tint) const override;

    struct Loaded;
    SymbolImage(std::string name, std::shared_ptr<Loaded> loaded);
    ~SymbolImage() override;

  private:
    std::string name_;
    std::shared_ptr<Loaded> loaded_;
};

}  // namespace platform::ui
