#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An address as links and requests carry it: a URI reference (RFC 3986), absolute
// ("https://apps.tallyra.app/app/42") or relative ("42.png"). A plain value; any thread.
class URL {
  public:
    // The address that `text` spells exactly; none when `text` is empty or holds what an address
    // cannot (a blank, a bare "%", a character outside ASCII). Nothing is escaped on the way.
    static std::optional<URL> fromString(std::string_view text);

    const std::string& absoluteString() const { return text_; }
    // Whether it starts with a scheme ("https:").
    bool hasScheme() const;
    // The host it names ("apps.tallyra.app"); none for an address without one.
    std::optional<std::string> host() const;

    friend bool operator==(const URL&, const URL&) = default;

  private:
    explicit URL(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

}  // namespace platform
