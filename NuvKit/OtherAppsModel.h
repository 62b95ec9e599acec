#pragma once

// One of the maker's other apps, as the more-applications list shows it: its store id, its name and
// the address of its icon. Two entries are the same row only when all three fields are equal; the
// hash combines id, name and icon address in that order. A plain value; any thread.

#include <boost/container_hash/hash.hpp>
#include <cstddef>
#include <string>

namespace NuvKit {

struct OtherAppsModel {
    std::string id;
    std::string name;
    std::string imgUrl;

    friend bool operator==(const OtherAppsModel&, const OtherAppsModel&) = default;
};

}  // namespace NuvKit

template <>
struct std::hash<NuvKit::OtherAppsModel> {
    std::size_t operator()(const NuvKit::OtherAppsModel& app) const {
        std::size_t seed = 0;
        boost::hash_combine(seed, app.id);
        boost::hash_combine(seed, app.name);
        boost::hash_combine(seed, app.imgUrl);
        return seed;
    }
};
