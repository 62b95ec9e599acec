#pragma once

// How a resizable image fills the room it is given while keeping its aspect ratio: all of it inside
// (`fit`) or all of the room covered (`fill`). A plain value; any thread.

namespace platform::ui {

enum class ContentMode { fit, fill };

}  // namespace platform::ui
