#pragma once

namespace tallyra {

// A holder of text helpers beside RoundUtils, without fields or operations; never instantiated,
// used by nothing.
class StringUtils {
  public:
    StringUtils() = delete;
};

}  // namespace tallyra
