#pragma once

namespace tallyra {

// A helper of the widget module that holds nothing and does nothing; it is never instantiated. The
// name is spelled so on purpose.
class CalculaterHelper {
  public:
    CalculaterHelper() = delete;
};

}  // namespace tallyra
