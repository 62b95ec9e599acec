#pragma once

// A view with a body. Derive from `Component`, keep the settings the view takes as members, and
// give the view it stands for in `body(context)`; the context gives the view's state, lets it
// observe objects and reads its environment. A component value stands wherever a view goes
// (`vstack({NuvTitleView(...), text("x")})`). The view graph evaluates a body again only when the
// component's own state or an object it observes changed, or when its parent was evaluated again;
// never once per animation frame. Bodies run on the main thread.

#include "platform/ui/BodyContext.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Component {
  public:
    virtual ~Component() = default;
    virtual View body(BodyContext& context) const = 0;
};

}  // namespace platform::ui
