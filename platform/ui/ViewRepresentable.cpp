#include "platform/ui/ViewRepresentable.h"

#include <utility>

#include "platform/dispatch/MainThread.h"

namespace platform::ui {

namespace {

// Holds the object for the view's place; when the place goes, so does the object, dismantled.
struct Holder {
    std::shared_ptr<void> coordinator;
    std::shared_ptr<PlatformView> view;
    ViewRepresentable::Dismantler dismantle;

    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder() {
        if (dismantle && view) {
            dismantle(*view, coordinator);
        }
    }
};

}  // namespace

View ViewRepresentable::body(BodyContext& context) const {
    requireMainThread("a wrapped platform view");
    const State<int> revision = context.state("revision", 0);
    bool made = false;
    const State<std::shared_ptr<Holder>> holder =
        context.stateWith<std::shared_ptr<Holder>>("platform view", [&] {
            auto held = std::make_shared<Holder>();
            held->coordinator = makeCoordinator();
            held->view = makeView({held->coordinator, context.environment()});
            held->dismantle = dismantler();
            made = true;
            return held;
        });
    const std::shared_ptr<Holder>& held = holder.get();
    if (!held->view) {
        return View();
    }
    held->view->onNeedsDisplay_ = [revision] { revision.set(revision.get() + 1); };
    if (!made) {
        updateView(*held->view, {held->coordinator, context.environment()});
    }
    return held->view->view();
}

}  // namespace platform::ui
