#pragma once

// A universally unique identifier: 128 random bits (version 4), written as the usual 36-character
// text in upper case. Making one is safe on any thread.

#include <algorithm>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <cctype>
#include <mutex>
#include <string>

namespace platform {

class UUID {
  public:
    // A fresh random identifier.
    UUID() : value_(generate()) {}

    std::string uuidString() const {
        std::string text = boost::uuids::to_string(value_);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    }

    friend bool operator==(const UUID&, const UUID&) = default;

  private:
    static boost::uuids::uuid generate() {
        static std::mutex mutex;
        static boost::uuids::random_generator generator;
        std::lock_guard lock(mutex);
        return generator();
    }

    boost::uuids::uuid value_;
};

}  // namespace platform
