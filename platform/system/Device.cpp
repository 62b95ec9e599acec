/*
 * Keeps the device's idiom in a process-wide atomic, seeded once from NUVKIT_DEVICE_IDIOM by the
 * first get or set. Both accessors read the environment before touching the atomic, so a later
 * environment read never overwrites an idiom that was set. Parsing matches the seven names without
 * regard to case. An unknown value falls back to phone, with one complaint line on standard error.
 */
#include "platform/system/Device.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace platform::system {
namespace {

// This order is both the lookup order and the order of names in the complaint.
constexpr std::array<std::pair<std::string_view, UserInterfaceIdiom>, 7> idiomNames = {{
    {"unspecified", UserInterfaceIdiom::unspecified},
    {"phone", UserInterfaceIdiom::phone},
    {"pad", UserInterfaceIdiom::pad},
    {"tv", UserInterfaceIdiom::tv},
    {"carPlay", UserInterfaceIdiom::carPlay},
    {"mac", UserInterfaceIdiom::mac},
    {"vision", UserInterfaceIdiom::vision},
}};

// The phone default also applies before the environment has been read.
std::atomic<UserInterfaceIdiom> currentIdiom{UserInterfaceIdiom::phone};
std::once_flag environmentRead;

void readEnvironmentOnce() {
    // Concurrent first callers wait here until the idiom from the environment has been stored.
    std::call_once(environmentRead, [] {
        const auto [idiom, complaint] =
            Device::idiomFromEnvironment(std::getenv("NUVKIT_DEVICE_IDIOM"));
        if (!complaint.empty()) {
            const std::string line = complaint + "\n";
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
        currentIdiom.store(idiom);
    });
}

}  // namespace

UserInterfaceIdiom Device::userInterfaceIdiom() {
    readEnvironmentOnce();
    return currentIdiom.load();
}

// Reading the environment first matters: otherwise a later first get would replace the idiom set
// here with the environment's.
void Device::setUserInterfaceIdiom(UserInterfaceIdiom idiom) {
    readEnvironmentOnce();
    currentIdiom.store(idiom);
}

std::optional<UserInterfaceIdiom> Device::idiomNamed(std::string_view name) {
    for (const auto& [known, idiom] : idiomNames) {
        // The four-iterator `std::equal` also compares lengths, so "PAD" matches pad while "pho"
        // and "phones" match nothing.
        if (std::equal(known.begin(), known.end(), name.begin(), name.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return idiom;
        }
    }
    return std::nullopt;
}

Device::EnvironmentIdiom Device::idiomFromEnvironment(const char* value) {
    // An unset variable gives phone silently; a variable set to the empty string matches no name
    // and gets the complaint.
    if (value == nullptr) {
        return {UserInterfaceIdiom::phone, {}};
    }
    if (const auto idiom = idiomNamed(value)) {
        return {*idiom, {}};
    }
    // This builds "unspecified, phone, pad, tv, carPlay, mac, vision" for the message.
    std::string names;
    for (const auto& [known, idiom] : idiomNames) {
        names += names.empty() ? "" : ", ";
        names += known;
    }
    return {UserInterfaceIdiom::phone, "Device: NUVKIT_DEVICE_IDIOM=\"" + std::string(value) +
                                           "\" is not one of " + names + "; the device is a phone"};
}

}  // namespace platform::system
