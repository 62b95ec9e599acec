#pragma once

// A bundle: a folder of resources, `<root>/<name>/`, where root is $TALLYRA_RESOURCES or else the
// build tree's resources. It holds string tables as gettext catalogs
// (`<lang>/LC_MESSAGES/<table>.mo`), asset colours (`colors.json`, name -> "#RRGGBB") and images
// (`images/<name>.png`).
//
// Every member may be called from any thread. `main()` and `named()` bundles live for the whole
// process. Catalogs and colours are read lazily, once, and then shared read-only.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/ColorValue.h"

namespace platform {

class Bundle {
  public:
    // The running program's own bundle: the widget extension's, "TallyraWidget", unless the
    // program named another with `setMainName` (a host app names its own).
    static const Bundle& main();
    // Makes the bundle of that name the main one; a host app calls it once at start, before any
    // view or text reads the main bundle.
    static void setMainName(std::string name);
    // The bundle of that name under the resources root, made once on first use.
    static const Bundle& named(std::string_view name);

    // A bundle kept in `folder`, for hosts and tests that bring their own resources.
    explicit Bundle(std::filesystem::path folder);
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;
    ~Bundle();

    const std::filesystem::path& folder() const { return folder_; }

    // The text for `key` in `table` ("Localizable" when empty) in the user's preferred language
    // when the bundle has that table in it, else in the development language "en". A key without
    // an entry gives `value` when that is not empty, else the key itself.
    std::string localizedString(std::string_view key, std::string_view value = {},
                                std::string_view table = {}) const;

    // The asset colour of that name; none when it is missing or its hex text is not a colour.
    std::optional<ColorValue> color(std::string_view name) const;

    // The file of the image of that name (`images/<name>.png`); none when the bundle has none.
    std::optional<std::filesystem::path> imagePath(std::string_view name) const;

  private:
    class Catalog;
    struct Colors;

    std::shared_ptr<const Catalog> catalog(std::string_view table) const;

    const std::filesystem::path folder_;

    mutable std::mutex catalogsMutex_;
    // By table and the preference it was chosen for; a catalog may serve several preferences.
    mutable std::map<std::string, std::shared_ptr<const Catalog>, std::less<>> catalogs_;
    mutable std::map<std::string, std::shared_ptr<const Catalog>, std::less<>> byLanguage_;

    mutable std::once_flag colorsOnce_;
    mutable std::unique_ptr<const Colors> colors_;
};

}  // namespace platform
