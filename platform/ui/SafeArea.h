#pragma once

// Whether a background reaches under the safe areas (a status bar, a home indicator) at the edges
// where its view touches them. A plain value; any thread.

namespace platform::ui {

enum class SafeArea { respect, ignore };

}  // namespace platform::ui
