#include "platform/window/Window.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <utility>

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/MainThread.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/HandleRelease.h"
#include "platform/ui/ScrollView.h"
#include "platform/window/LateWakeUps.h"

namespace platform::ui {

namespace {

// The largest side of a window or texture that the window asks for.
constexpr double kLargestSide = 16384;
// The longest single wait: a timer further away than this wakes the loop once more on its way.
constexpr int kLongestWaitMs = 24 * 60 * 60 * 1000;
constexpr double kDefaultRefreshRate = 60;

std::string sdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Where an image of `imageWidth` x `imageHeight` pixels shows in an output of `outputWidth` x
// `outputHeight`: as large as fits, with its own proportions, in the middle.
SDL_Rect fitted(int imageWidth, int imageHeight, int outputWidth, int outputHeight) {
    const double fit = std::min(static_cast<double>(outputWidth) / imageWidth,
                                static_cast<double>(outputHeight) / imageHeight);
    SDL_Rect rect;
    rect.w = std::max(1, static_cast<int>(std::lround(imageWidth * fit)));
    rect.h = std::max(1, static_cast<int>(std::lround(imageHeight * fit)));
    rect.x = (outputWidth - rect.w) / 2;
    rect.y = (outputHeight - rect.h) / 2;
    return rect;
}

// The pixels of `size` points at `scale`, as the renderer rounds them; none when no window or
// image of that size can be made.
std::optional<std::pair<int, int>> pixelsOf(Size size, double scale) {
    const double width = std::round(size.width * scale);
    const double height = std::round(size.height * scale);
    if (!std::isfinite(scale) || scale <= 0 || !(width >= 1) || !(height >= 1) ||
        width > kLargestSide || height > kLargestSide) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

// Copies a premultiplied ARGB32 image as it shows over white, opaque, into pixels of the same
// layout. Over white, each colour channel c of alpha a becomes c + (255 - a), exactly, and never
// carries into the next channel, for a premultiplied channel is at most its alpha.
void copyOverWhite(const std::uint8_t* from, int fromStride, std::uint8_t* to, int toPitch,
                   int width, int height) {
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(from + y * fromStride);
        auto* target = reinterpret_cast<std::uint32_t*>(to + y * toPitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = source[x];
            target[x] = (pixel + (255 - (pixel >> 24)) * 0x010101u) | 0xff000000u;
        }
    }
}

}  // namespace

struct Window::Native {
    // Declared first, so destroyed last: the video subsystem outlives the window's handles.
    struct Video {
        Video() = default;
        Video(const Video&) = delete;
        Video& operator=(const Video&) = delete;
        ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } video;
    std::unique_ptr<SDL_Window, HandleRelease<&SDL_DestroyWindow>> window;
    std::unique_ptr<SDL_Renderer, HandleRelease<&SDL_DestroyRenderer>> renderer;
    std::unique_ptr<SDL_Texture, HandleRelease<&SDL_DestroyTexture>> texture;
    int textureWidth = 0;
    int textureHeight = 0;
    // The event that the wake handler pushes from other threads.
    Uint32 wakeEvent = 0;
};

Result<std::unique_ptr<Window>, WindowError> Window::open(ViewHost& host, Options options) {
    requireMainThread("Window::open");
    const double scale = options.scale.value_or(host.configuration().scale);
    const auto pixels = pixelsOf(host.configuration().size, scale);
    if (!pixels) {
        const Size size = host.configuration().size;
        return WindowError{"cannot open a window of " + number(size.width) + " x " +
                           number(size.height) + " points at scale " + number(scale)};
    }
    // A window of an application, not a game: the screen saver and the desktop's compositor
    // carry on, and a click that brings the window forward also presses what it lands on, as a
    // finger on a phone does.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Every frame is drawn whole by the processor: SDL's software renderer shows it through the
    // display's shared memory, without the OpenGL driver (a software rasterizer where there is no
    // graphics card). SDL_RENDER_DRIVER in the environment chooses another.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Before the start, so that SDL's handler passes errors on to it and puts it back when the
    // subsystem quits; after, so that it is the one in place while the window is open.
    tolerateLateWakeUps();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return WindowError{sdlError("cannot open a window (is DISPLAY set to a running display?)")};
    }
    tolerateLateWakeUps();
    auto native = std::make_unique<Native>();
    // Nothing here takes text; it would only keep an input method busy.
    SDL_StopTextInput();
    native->wakeEvent = SDL_RegisterEvents(1);
    if (native->wakeEvent == static_cast<Uint32>(-1)) {
        return WindowError{sdlError("cannot register the window's wake-up event")};
    }
    native->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, pixels->first, pixels->second,
                                          SDL_WINDOW_SHOWN));
    if (!native->window) {
        return WindowError{sdlError("cannot open a window")};
    }
    native->renderer.reset(SDL_CreateRenderer(native->window.get(), -1, 0));
    if (!native->renderer) {
        return WindowError{sdlError("cannot draw in the window")};
    }
    return std::unique_ptr<Window>(new Window(host, std::move(native), scale));
}

Window::Window(ViewHost& host, std::unique_ptr<Native> native, double scale)
    : host_(host), native_(std::move(native)), scale_(scale) {
    host_.onNeedsDisplay = [this] { hostChanged_ = true; };
    isAnimating = [&host] { return host.isAnimating(); };
}

Window::~Window() {
    host_.onNeedsDisplay = nullptr;
}

void Window::close() {
    requireMainThread("Window::close");
    closing_ = true;
    SDL_HideWindow(native_->window.get());
}

Window::Ending Window::run() {
    requireMainThread("Window::run");
    if (closing_) {
        return Ending::closed;
    }
    MainQueue::setWakeHandler([this] { wakeFromQueue(); });
    struct ReleaseWakeHandler {
        ~ReleaseWakeHandler() { MainQueue::setWakeHandler(nullptr); }
    } release;
    windowChanged_ = true;
    while (true) {
        // What the main queue has ready, then the frame it brings; again while drawing queued more.
        do {
            wokenHere_ = false;
            if (!MainQueue::runReady()) {
                return Ending::stopped;
            }
            if (closing_) {
                return Ending::closed;
            }
            drawIfDue();
        } while (wokenHere_);

        SDL_Event event;
        const int timeout = waitTimeout();
        const int got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
        wakes_.fetch_add(1, std::memory_order_acq_rel);
        if (got != 0) {
            handle(event);
            while (!closing_ && SDL_PollEvent(&event) != 0) {
                handle(event);
            }
        } else if (timeout < 0) {
            // Waiting without a limit fails only when the display has gone.
            std::cerr << sdlError("Window: cannot wait for events") << '\n';
            close();
        }
        if (closing_) {
            return Ending::closed;
        }
    }
}

void Window::wakeFromQueue() {
    if (MainQueue::isMainThread()) {
        // The loop is running on this thread: it looks at the queue before it waits again.
        wokenHere_ = true;
        return;
    }
    if (!wakePosted_.exchange(true, std::memory_order_acq_rel)) {
        SDL_Event event{};
        event.type = native_->wakeEvent;
        if (SDL_PushEvent(&event) <= 0) {
            wakePosted_.store(false, std::memory_order_release);
        }
    }
}

int Window::waitTimeout() const {
    std::optional<std::chrono::steady_clock::time_point> until = Timer::nextDue();
    if (wasAnimating_) {
        until = until ? std::min(*until, nextFrame_) : nextFrame_;
    }
    if (!until) {
        return -1;
    }
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now());
    // At least a millisecond: a timer that the queue did not find due yet is not worth a spin.
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(remaining.count(), 1, kLongestWaitMs));
}

void Window::drawIfDue() {
    const bool animating = isAnimating && isAnimating();
    if (animating) {
        const auto now = std::chrono::steady_clock::now();
        if (!wasAnimating_ || now >= nextFrame_) {
            SDL_DisplayMode mode{};
            const int display = SDL_GetWindowDisplayIndex(native_->window.get());
            const double rate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                                        mode.refresh_rate > 0
                                    ? mode.refresh_rate
                                    : kDefaultRefreshRate;
            const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(1 / rate));
            nextFrame_ = wasAnimating_ && nextFrame_ + interval > now ? nextFrame_ + interval
                                                                      : now + interval;
            hostChanged_ = true;
        }
    } else if (wasAnimating_) {
        // The frame at rest, after the last one.
        hostChanged_ = true;
    }
    wasAnimating_ = animating;
    if (hostChanged_) {
        if (const auto error = draw()) {
            std::cerr << "Window: " << error->message << '\n';
        }
    } else if (windowChanged_) {
        present();
    }
}

std::optional<RenderError> Window::draw() {
    requireMainThread("Window::draw");
    const auto image = host_.drawFrame();
    // Drawing brings the host up to date, which asks for a frame: this one.
    hostChanged_ = false;
    if (!image) {
        present();
        return image.error();
    }
    cairo_surface_t* surface = image.value()->surface();
    cairo_surface_flush(surface);
    const int width = image.value()->width();
    const int height = image.value()->height();
    if (!native_->texture || native_->textureWidth != width || native_->textureHeight != height) {
        // Cairo's ARGB32 pixel is a 32-bit word in the machine's byte order, alpha in the high
        // byte, premultiplied. Made opaque over white it is SDL's RGB888 (XRGB8888: the same
        // word, its high byte unused) on either endianness, the display's own format on X11 at
        // 24 bits, so that showing it is a plain copy.
        native_->texture.reset(SDL_CreateTexture(native_->renderer.get(), SDL_PIXELFORMAT_RGB888,
                                                 SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!native_->texture) {
            native_->textureWidth = native_->textureHeight = 0;
            present();
            return RenderError{sdlError("cannot make the window's texture")};
        }
        native_->textureWidth = width;
        native_->textureHeight = height;
        SDL_SetTextureBlendMode(native_->texture.get(), SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(native_->texture.get(), nullptr, &pixels, &pitch) != 0) {
        present();
        return RenderError{sdlError("cannot upload the image")};
    }
    copyOverWhite(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                  static_cast<std::uint8_t*>(pixels), pitch, width, height);
    SDL_UnlockTexture(native_->texture.get());
    present();
    return std::nullopt;
}

void Window::present() {
    SDL_Renderer* renderer = native_->renderer.get();
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const SDL_Rect destination =
        native_->texture
            ? fitted(native_->textureWidth, native_->textureHeight, outputWidth, outputHeight)
            : SDL_Rect{0, 0, 0, 0};
    // Black bars where a resized window is wider or taller than the image; nothing to clear
    // where the image covers it all.
    if (destination.w != outputWidth || destination.h != outputHeight) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (native_->texture) {
        const bool pixelForPixel =
            destination.w == native_->textureWidth && destination.h == native_->textureHeight;
        SDL_SetTextureScaleMode(native_->texture.get(),
                                pixelForPixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer, native_->texture.get(), nullptr, &destination);
    }
    SDL_RenderPresent(renderer);
    windowChanged_ = false;
    frames_.fetch_add(1, std::memory_order_acq_rel);
}

Point Window::toPoints(double windowX, double windowY) const {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(native_->window.get(), &windowWidth, &windowHeight);
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(native_->renderer.get(), &outputWidth, &outputHeight);
    const Size size = host_.configuration().size;
    // Where the host's image is, or will be once drawn.
    const auto image = pixelsOf(size, host_.configuration().scale);
    if (!image || windowWidth <= 0 || windowHeight <= 0) {
        return {windowX / scale_, windowY / scale_};
    }
    const SDL_Rect shown = fitted(image->first, image->second, outputWidth, outputHeight);
    const double x = windowX * outputWidth / windowWidth;
    const double y = windowY * outputHeight / windowHeight;
    return {(x - shown.x) * size.width / shown.w, (y - shown.y) * size.height / shown.h};
}

void Window::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            close();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    windowChanged_ = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    close();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release may go elsewhere: the finger is lifted without a tap.
                    if (pointer_ != Pointer::none) {
                        pointer_ = Pointer::none;
                        host_.cancelTouch();
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                close();
            }
            break;
        // A mouse that a touch screen makes up is not a second finger.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            const Point point = toPoints(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN && pointer_ == Pointer::none) {
                pointer_ = Pointer::mouse;
                host_.press(point);
            } else if (event.type == SDL_MOUSEBUTTONUP && pointer_ == Pointer::mouse) {
                pointer_ = Pointer::none;
                host_.release(point);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && pointer_ == Pointer::mouse) {
                host_.move(toPoints(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // The wheel turned away from the user scrolls up: content comes down.
                const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                host_.scroll(toPoints(event.wheel.mouseX, event.wheel.mouseY),
                             flip * event.wheel.preciseX * kWheelNotch,
                             -flip * event.wheel.preciseY * kWheelNotch);
            }
            break;
        // A touch screen's fingers come in parts of the window's size; the first one down is
        // the finger, the others wait until it lifts.
        case SDL_FINGERDOWN: {
            if (pointer_ == Pointer::none) {
                int width = 0;
                int height = 0;
                SDL_GetWindowSize(native_->window.get(), &width, &height);
                pointer_ = Pointer::finger;
                finger_ = event.tfinger.fingerId;
                host_.press(toPoints(event.tfinger.x * width, event.tfinger.y * height));
            }
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (pointer_ != Pointer::finger || event.tfinger.fingerId != finger_) {
                break;
            }
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(native_->window.get(), &width, &height);
            const Point point = toPoints(event.tfinger.x * width, event.tfinger.y * height);
            if (event.type == SDL_FINGERMOTION) {
                host_.move(point);
            } else {
                pointer_ = Pointer::none;
                host_.release(point);
            }
            break;
        }
        default:
            if (event.type == native_->wakeEvent) {
                // Blocks queued elsewhere: the loop runs them next.
                wakePosted_.store(false, std::memory_order_release);
            }
            break;
    }
}

}  // namespace platform::ui
