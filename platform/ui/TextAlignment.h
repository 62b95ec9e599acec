#pragma once

// How the lines of a text of several lines line up with each other. A plain value; any thread.

namespace platform::ui {

enum class TextAlignment { leading, center, trailing };

}  // namespace platform::ui
