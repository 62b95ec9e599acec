#pragma once

// One of the maker's other apps, as the more-applications list shows it: its store id, its name and
// the address of its icon. Two entries are the same row only when all three fields are equal. A
// plain value; any thread.

#include <string>

namespace NuvKit {

struct OtherAppsModel {
    std::string id;
    std::string name;
    std::string imgUrl;

    friend bool operator==(const OtherAppsModel&, const OtherAppsModel&) = default;
};

}  // namespace NuvKit
