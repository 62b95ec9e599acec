#include "platform/system/DesktopPasteboard.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/GlibHandles.h"

namespace platform::system {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The helper for the display server that runs, with its arguments; none without one.
std::optional<std::vector<std::string>> helper() {
    if (isSet("WAYLAND_DISPLAY")) {
        return std::vector<std::string>{"wl-copy", "--type", "text/plain;charset=utf-8"};
    }
    if (isSet("DISPLAY")) {
        return std::vector<std::string>{"xclip", "-selection", "clipboard", "-in"};
    }
    return std::nullopt;
}

// Writing to a helper that has already gone (it could not reach the display server) raises SIGPIPE,
// which would end the whole process. While this lives the thread holds SIGPIPE blocked, so that the
// write fails with EPIPE instead; a SIGPIPE raised meanwhile is taken off the thread before its
// signal mask is restored.
class PipeSignalBlock {
  public:
    PipeSignalBlock() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~PipeSignalBlock() {
        if (sigismember(&previous_, SIGPIPE) == 0) {
            const timespec none{};
            while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalBlock(const PipeSignalBlock&) = delete;
    PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

  private:
    sigset_t pipe_{};
    sigset_t previous_{};
};

std::optional<PasteboardError> copy(const std::string& text) {
    const auto arguments = helper();
    if (!arguments) {
        return PasteboardError{
            "no desktop clipboard: neither WAYLAND_DISPLAY nor DISPLAY is set, so no display "
            "server is there to hold the text"};
    }
    std::vector<const gchar*> argv;
    for (const std::string& argument : *arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);

    // The helper's output goes nowhere: the part of it that stays behind to serve the clipboard
    // keeps its inherited descriptors open, and a pipe would never end.
    GError* failure = nullptr;
    const GObjectHolder<GSubprocess> process(
        g_subprocess_newv(argv.data(),
                          static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE |
                                                        G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                                        G_SUBPROCESS_FLAGS_STDERR_SILENCE),
                          &failure));
    if (!process) {
        const GErrorHolder error(failure);
        if (g_error_matches(error.get(), G_SPAWN_ERROR, G_SPAWN_ERROR_NOENT)) {
            return PasteboardError{"cannot copy: " + arguments->front() +
                                   " is not installed (the desktop's clipboard needs it)"};
        }
        return PasteboardError{"cannot copy: " + messageOf(error)};
    }
    const GBytesHolder input(g_bytes_new(text.data(), text.size()));
    const PipeSignalBlock pipeSignal;
    bool readItAll = true;
    if (!g_subprocess_communicate(process.get(), input.get(), nullptr, nullptr, nullptr,
                                  &failure)) {
        const GErrorHolder error(failure);
        // A helper that went before it had read the whole text: its exit status says why.
        if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_BROKEN_PIPE) ||
            !g_subprocess_wait(process.get(), nullptr, nullptr)) {
            return PasteboardError{"cannot copy: " + messageOf(error)};
        }
        readItAll = false;
    }
    if (!g_subprocess_get_if_exited(process.get()) ||
        g_subprocess_get_exit_status(process.get()) != 0 || !readItAll) {
        return PasteboardError{"cannot copy: " + arguments->front() + " gave up (exit status " +
                               std::to_string(g_subprocess_get_if_exited(process.get())
                                                  ? g_subprocess_get_exit_status(process.get())
                                                  : -1) +
                               ")"};
    }
    return std::nullopt;
}

}  // namespace

DesktopPasteboard::DesktopPasteboard() : copies_("system.pasteboard.copies") {}

void DesktopPasteboard::setString(std::string text, Completion completion) {
    copies_.async([text = std::move(text), completion = std::move(completion)]() mutable {
        deliver(std::move(completion), copy(text));
    });
}

}  // namespace platform::system
