#include "platform/foundation/Bundle.h"

#include <boost/json.hpp>
#include <boost/locale/gnu_gettext.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <vector>

#include "platform/foundation/ResourcesRoot.h"

namespace platform {
namespace {

constexpr std::string_view defaultTable = "Localizable";
constexpr std::string_view developmentLanguage = "en";

void report(const std::string& line) {
    const std::string whole = "Bundle: " + line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

// The user's preference as the environment states it: the first of LANGUAGE, LC_ALL, LC_MESSAGES
// and LANG that is set.
std::string preferenceText() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return {};
}

// The catalog folders to try, best first: "de_DE.UTF-8@euro:fr" gives de_DE, de, fr. "C" and
// "POSIX" name no language.
std::vector<std::string> candidateLanguages(std::string_view preference) {
    std::vector<std::string> languages;
    auto add = [&languages](std::string language) {
        // Nothing here may climb out of the bundle's folder.
        if (language.empty() || language == "." || language == ".." ||
            language.find('/') != std::string::npos) {
            return;
        }
        for (const auto& known : languages) {
            if (known == language) {
                return;
            }
        }
        languages.push_back(std::move(language));
    };
    while (!preference.empty()) {
        const auto colon = preference.find(':');
        std::string_view entry = preference.substr(0, colon);
        preference =
            colon == std::string_view::npos ? std::string_view{} : preference.substr(colon + 1);
        entry = entry.substr(0, entry.find_first_of(".@"));
        if (entry == "C" || entry == "POSIX") {
            continue;
        }
        add(std::string(entry));
        if (const auto underscore = entry.find('_'); underscore != std::string_view::npos) {
            add(std::string(entry.substr(0, underscore)));
        }
    }
    return languages;
}

std::filesystem::path catalogPath(const std::filesystem::path& folder, std::string_view language,
                                  std::string_view table) {
    return folder / std::string(language) / "LC_MESSAGES" / (std::string(table) + ".mo");
}

}  // namespace

// One table in one language. Lookups only read it, from any thread.
class Bundle::Catalog {
  public:
    Catalog(const std::filesystem::path& folder, const std::string& language,
            const std::string& table) {
        boost::locale::gnu_gettext::messages_info info;
        info.language = language;
        info.encoding = "UTF-8";
        info.paths = {folder.string()};
        info.domains = {boost::locale::gnu_gettext::messages_info::domain(table + "/UTF-8")};
        try {
            // The locale owns the facet and frees it with the last copy.
            locale_ = std::locale(std::locale::classic(),
                                  boost::locale::gnu_gettext::create_messages_facet<char>(info));
            messages_ = &std::use_facet<boost::locale::message_format<char>>(locale_);
            domain_ = messages_->domain(table);
        } catch (const std::exception& error) {
            messages_ = nullptr;
            report("cannot read the string table " + catalogPath(folder, language, table).string() +
                   ": " + error.what());
        }
    }

    // The entry for `key`, or null.
    const char* find(const std::string& key) const {
        if (messages_ == nullptr) {
            return nullptr;
        }
        return messages_->get(domain_, nullptr, key.c_str());
    }

  private:
    std::locale locale_;
    const boost::locale::message_format<char>* messages_ = nullptr;
    int domain_ = 0;
};

struct Bundle::Colors {
    std::map<std::string, ColorValue, std::less<>> byName;
};

namespace {

std::mutex mainNameMutex;
std::string& mainName() {
    static std::string name = "TallyraWidget";
    return name;
}

}  // namespace

const Bundle& Bundle::main() {
    std::string name;
    {
        std::lock_guard lock(mainNameMutex);
        name = mainName();
    }
    return named(name);
}

void Bundle::setMainName(std::string name) {
    std::lock_guard lock(mainNameMutex);
    mainName() = std::move(name);
}

const Bundle& Bundle::named(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const Bundle>, std::less<>> bundles;
    std::lock_guard lock(mutex);
    auto found = bundles.find(name);
    if (found == bundles.end()) {
        found = bundles
                    .emplace(std::string(name),
                             std::make_unique<const Bundle>(resourcesRoot() / std::string(name)))
                    .first;
    }
    return *found->second;
}

Bundle::Bundle(std::filesystem::path folder) : folder_(std::move(folder)) {}

Bundle::~Bundle() = default;

std::shared_ptr<const Bundle::Catalog> Bundle::catalog(std::string_view table) const {
    const std::string preference = preferenceText();
    std::string key(table);
    key += '\n';
    key += preference;

    std::lock_guard lock(catalogsMutex_);
    if (const auto found = catalogs_.find(key); found != catalogs_.end()) {
        return found->second;
    }
    std::string language(developmentLanguage);
    for (const auto& candidate : candidateLanguages(preference)) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(catalogPath(folder_, candidate, table), ignored)) {
            language = candidate;
            break;
        }
    }
    std::string languageKey(table);
    languageKey += '\n';
    languageKey += language;
    auto& shared = byLanguage_[languageKey];
    if (!shared) {
        shared = std::make_shared<const Catalog>(folder_, language, std::string(table));
    }
    catalogs_.emplace(std::move(key), shared);
    return shared;
}

std::string Bundle::localizedString(std::string_view key, std::string_view value,
                                    std::string_view table) const {
    auto fallback = [&] { return std::string(value.empty() ? key : value); };
    // The empty key of a gettext catalog is its header, never a text.
    if (key.empty()) {
        return fallback();
    }
    const auto entries = catalog(table.empty() ? defaultTable : table);
    if (const char* text = entries->find(std::string(key))) {
        return text;
    }
    return fallback();
}

std::optional<std::filesystem::path> Bundle::imagePath(std::string_view name) const {
    // Nothing here may climb out of the bundle's folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
        return std::nullopt;
    }
    auto path = folder_ / "images" / (std::string(name) + ".png");
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    return path;
}

std::optional<ColorValue> Bundle::color(std::string_view name) const {
    std::call_once(colorsOnce_, [this] {
        auto colors = std::make_unique<Colors>();
        const auto path = folder_ / "colors.json";
        std::ifstream file(path, std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        boost::system::error_code error;
        const boost::json::value json =
            file ? boost::json::parse(contents.str(), error) : boost::json::value();
        if (!file) {
            report("no asset colours: cannot read " + path.string());
        } else if (error || !json.is_object()) {
            report("no asset colours: " + path.string() + " is not a JSON object");
        } else {
            for (const auto& [colorName, hex] : json.as_object()) {
                const auto parsed = hex.is_string()
                                        ? ColorValue::fromHex(std::string_view(hex.as_string()))
                                        : std::nullopt;
                if (parsed) {
                    colors->byName.emplace(std::string(colorName), *parsed);
                } else {
                    report("the asset colour \"" + std::string(colorName) + "\" in " +
                           path.string() + " is not a \"#RRGGBB\" colour");
                }
            }
        }
        colors_ = std::move(colors);
    });
    if (const auto found = colors_->byName.find(name); found != colors_->byName.end()) {
        return found->second;
    }
    return std::nullopt;
}

}  // namespace platform
