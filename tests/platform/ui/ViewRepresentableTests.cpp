// Platform objects wrapped as views: one object per place, updated, dismantled when it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewHost.h"
#include "platform/ui/ViewRepresentable.h"
#include "platform/ui/Views.h"

namespace platform::ui {
namespace {

using Log = std::vector<std::string>;

struct Banner : PlatformView {
    std::string caption = "loading";
    View view() const override { return text(caption); }
};

struct Wrapped : ViewRepresentable {
    std::shared_ptr<Log> log;
    std::shared_ptr<std::shared_ptr<Banner>> made;
    int generation = 0;

    std::shared_ptr<void> makeCoordinator() const override {
        log->push_back("coordinator");
        return std::make_shared<int>(7);
    }
    std::shared_ptr<PlatformView> makeView(const RepresentableContext& context) const override {
        log->push_back("make with coordinator " +
                       std::to_string(*std::static_pointer_cast<int>(context.coordinator)));
        *made = std::make_shared<Banner>();
        return *made;
    }
    void updateView(PlatformView&, const RepresentableContext&) const override {
        log->push_back("update " + std::to_string(generation));
    }
    Dismantler dismantler() const override {
        auto log = this->log;
        return [log](PlatformView& view, const std::shared_ptr<void>&) {
            log->push_back("dismantle " + static_cast<Banner&>(view).caption);
        };
    }
};

TEST(ViewRepresentable, oneObjectPerPlaceUpdatedAtEachEvaluationAndDismantledWhenItGoes) {
    ManualFrameClock clock;
    auto log = std::make_shared<Log>();
    auto made = std::make_shared<std::shared_ptr<Banner>>();
    Wrapped wrapped;
    wrapped.log = log;
    wrapped.made = made;
    ViewHost host(vstack({wrapped}), {}, clock);
    host.update();
    EXPECT_NE(host.presentedTree().findText("loading"), nullptr);

    // Evaluated again by its parent: the same object, updated.
    wrapped.generation = 1;
    host.setRoot(vstack({wrapped}));
    host.update();

    // The object changes what it shows and says so.
    (*made)->caption = "ready";
    (*made)->setNeedsDisplay();
    host.update();
    EXPECT_NE(host.presentedTree().findText("ready"), nullptr);

    host.setRoot(vstack({text("gone")}));
    host.update();
    EXPECT_EQ(*log, (Log{"coordinator", "make with coordinator 7", "update 1", "update 1",
                         "dismantle ready"}));
}

}  // namespace
}  // namespace platform::ui
