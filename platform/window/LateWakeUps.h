#pragma once

namespace platform::ui {

// SDL wakes a thread that waits for events by sending its window an event over a second connection
// to the X server. The server may read that event only after the window has been destroyed over
// the first connection (the wait had ended and the window closed meanwhile), and answers it with a
// BadWindow error, for which Xlib's default handler ends the process. Makes Xlib's error handler
// one that drops exactly that error and hands every other to Xlib's default handler. SDL sets a
// handler of its own when its video subsystem starts (it only restores display modes, which the
// window never changes), passes errors on to the one it found and puts that one back when it
// quits: so this is called both before and after each start.
//
// Threads: the main thread.
void tolerateLateWakeUps();

}  // namespace platform::ui
