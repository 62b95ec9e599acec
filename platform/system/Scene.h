#pragma once

namespace platform::system {

// One instance of the application's interface that the host connects to the application (see
// `Application::connect`). Window scenes are the kind that has windows; other kinds have none.
//
// Threads: main thread only.
class Scene {
  public:
    virtual ~Scene() = default;
};

}  // namespace platform::system
