/*
 * Plays numbered system sounds from WAV files in a folder through libcanberra, away from the
 * caller's thread. `play` only queues a task on the player's own queue, where the engine looks for
 * the numbered file, opens the libcanberra context at first need and plays it. Each failure
 * becomes the latest `Failure` and goes to standard error once per distinct message, while a sound
 * that plays clears the latest failure. The engine's mutex guards only that failure record, which
 * `lastFailure` reads from any thread.
 */
#include "platform/system/CanberraSoundPlayer.h"

#include <canberra.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <variant>

#include "platform/foundation/Bundle.h"

namespace platform::system {
namespace {

struct ContextRelease {
    void operator()(ca_context* context) const { ca_context_destroy(context); }
};
using ContextHolder = std::unique_ptr<ca_context, ContextRelease>;

// A libcanberra context that is open, or the reason there is none.
std::variant<ContextHolder, std::string> openContext() {
    ca_context* created = nullptr;
    if (const int code = ca_context_create(&created); code != CA_SUCCESS) {
        return std::string("cannot make a libcanberra context: ") + ca_strerror(code);
    }
    ContextHolder context(created);
    // Names the application to the sound server, before the context is opened.
    ca_context_change_props(context.get(), CA_PROP_APPLICATION_NAME, "Tallyra",
                            static_cast<const char*>(nullptr));
    // A failed open destroys the context, so the next `play` tries again from scratch.
    if (const int code = ca_context_open(context.get()); code != CA_SUCCESS) {
        return std::string("no sound server or device (libcanberra: ") + ca_strerror(code) + ")";
    }
    return context;
}

}  // namespace

// Lives on the player's queue: only that queue touches the context.
struct CanberraSoundPlayer::Engine {
    explicit Engine(std::filesystem::path folder) : folder(std::move(folder)) {}

    void play(SystemSoundID sound) {
        // With folder "/x/sounds", sound 1007 looks for "/x/sounds/1007.wav".
        const auto file = folder / (std::to_string(sound) + ".wav");
        // An error while checking the file counts as no file.
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            return fail(sound, "no sound file " + file.string());
        }
        if (!context) {
            auto opened = openContext();
            if (auto* reason = std::get_if<std::string>(&opened)) {
                return fail(sound, *reason);
            }
            context = std::move(std::get<ContextHolder>(opened));
        }
        // The sound number also serves as libcanberra's event id.
        const int code = ca_context_play(context.get(), sound, CA_PROP_MEDIA_FILENAME, file.c_str(),
                                         CA_PROP_EVENT_DESCRIPTION, "System sound",
                                         static_cast<const char*>(nullptr));
        if (code != CA_SUCCESS) {
            // The file is there: "not found" is libcanberra's word for a missing sound device.
            const std::string reason =
                code == CA_ERROR_NOTFOUND ? "no sound server or device took it" : "it did not play";
            return fail(sound, "cannot play " + file.string() + ": " + reason +
                                   " (libcanberra: " + ca_strerror(code) + ")");
        }
        // A sound that played clears any earlier failure, so `lastFailure` only reports a failure
        // newer than the last success.
        std::lock_guard lock(mutex);
        latest.reset();
    }

    void fail(SystemSoundID sound, std::string reason) {
        std::string message = "sound " + std::to_string(sound) + ": " + reason;
        std::lock_guard lock(mutex);
        // A message goes to standard error only the first time it occurs, however often it recurs,
        // while `latest` is updated every time.
        if (reported.insert(message).second) {
            const std::string line = "SystemSound: " + message + "\n";
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
        latest = Failure{sound, std::move(message)};
    }

    const std::filesystem::path folder;
    ContextHolder context;

    mutable std::mutex mutex;
    std::optional<Failure> latest;
    std::set<std::string> reported;
};

std::filesystem::path CanberraSoundPlayer::defaultSoundsFolder() {
    return Bundle::named("System").folder() / "sounds";
}

CanberraSoundPlayer::CanberraSoundPlayer(std::filesystem::path soundsFolder)
    : engine_(std::make_shared<Engine>(std::move(soundsFolder))), queue_("system.sounds") {}

void CanberraSoundPlayer::play(SystemSoundID sound) {
    // The task holds its own owner of the engine, so the engine lives as long as any queued task.
    queue_.async([engine = engine_, sound] { engine->play(sound); });
}

std::optional<CanberraSoundPlayer::Failure> CanberraSoundPlayer::lastFailure() const {
    std::lock_guard lock(engine_->mutex);
    return engine_->latest;
}

}  // namespace platform::system
