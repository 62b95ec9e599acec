#pragma once

// A platform object shown as a view: a share sheet, a mail composer, an ad banner. The object is
// made once for the view's place in the tree (with a coordinator made just before it, that lives
// as long), updated at each later evaluation, and dismantled when the view leaves the tree. What
// it draws is its `view()`; when that changes, the object calls `setNeedsDisplay()` and the view
// is evaluated again at the next frame. Everything runs on the main thread.

#include <functional>
#include <memory>

#include "platform/ui/Component.h"
#include "platform/ui/EnvironmentValues.h"
#include "platform/ui/View.h"

namespace platform::ui {

// The object a representable wraps.
class PlatformView {
  public:
    virtual ~PlatformView() = default;
    // What it shows now, as plain views (or components).
    virtual View view() const = 0;
    // Tells the view that wraps it to draw it again.
    void setNeedsDisplay() const {
        if (onNeedsDisplay_) {
            onNeedsDisplay_();
        }
    }

  private:
    friend class ViewRepresentable;
    std::function<void()> onNeedsDisplay_;
};

// What make and update are given: the coordinator and the environment where the view sits.
struct RepresentableContext {
    const std::shared_ptr<void>& coordinator;
    const EnvironmentValues& environment;
};

class ViewRepresentable : public Component {
  public:
    using Dismantler =
        std::function<void(PlatformView& view, const std::shared_ptr<void>& coordinator)>;

    View body(BodyContext& context) const final;

  protected:
    // Made once, before the object; none by default.
    virtual std::shared_ptr<void> makeCoordinator() const { return nullptr; }
    virtual std::shared_ptr<PlatformView> makeView(const RepresentableContext& context) const = 0;
    // At every evaluation after the first. Nothing by default.
    virtual void updateView(PlatformView& view, const RepresentableContext& context) const {
        (void)view;
        (void)context;
    }
    // What to do with the object when the view leaves the tree; the function must not depend on
    // this value, which may be long gone by then. Nothing by default.
    virtual Dismantler dismantler() const { return {}; }
};

}  // namespace platform::ui
