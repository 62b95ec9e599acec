#pragma once

namespace tallyra {

// A holder of number helpers beside RoundUtils, without fields or operations; never instantiated,
// used by nothing.
class DoubleUtils {
  public:
    DoubleUtils() = delete;
};

}  // namespace tallyra
