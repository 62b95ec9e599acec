// The retained layer: state kept by identity, bodies evaluated only when something they depend on
// changed, appear and change actions, environment values.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/ObservableObject.h"
#include "platform/ui/Component.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"

namespace platform::ui {
namespace {

// Counts its evaluations and keeps a counter in its state; shows the counter as a text.
struct Counter : Component {
    // Empty unless set. Screen's sibling leaves it empty, which shows as " 3".
    std::string label;
    // Shared, so copies of this Counter, such as inside a copied Parent, count into the integer
    // the test reads.
    std::shared_ptr<int> evaluations = std::make_shared<int>(0);
    // Each evaluation stores its latest state handle here, so the test can set the count from
    // outside the body.
    std::shared_ptr<std::optional<State<int>>> handle =
        std::make_shared<std::optional<State<int>>>();

    View body(BodyContext& context) const override {
        ++*evaluations;
        // The first evaluation starts the stored counter at 0. Later ones read what was set.
        const State<int> count = context.state("count", 0);
        *handle = count;
        return text(label + " " + std::to_string(count.get()));
    }
};

// Shows its children in a stack; `show` decides whether the second one is there.
struct Parent : Component {
    Counter first;
    Counter second;
    // When false, the second slot holds an empty view and the second counter leaves the tree.
    bool showSecond = true;
    std::shared_ptr<std::optional<State<int>>> own = std::make_shared<std::optional<State<int>>>();

    View body(BodyContext& context) const override {
        const State<int> revision = context.state("revision", 0);
        *own = revision;
        return vstack({text("revision " + std::to_string(revision.get())), first,
                       showSecond ? View(second) : empty()});
    }
};

// Collects the strings of the text nodes in the order walk visits them. The tests expect stack
// order.
std::vector<std::string> texts(const LaidOutView& tree) {
    std::vector<std::string> found;
    tree.walk([&](const LaidOutView& view) {
        if (view.text) {
            found.push_back(view.text->string);
        }
    });
    return found;
}

class ViewGraphTest : public testing::Test {
  protected:
    ManualFrameClock clock;
};

TEST_F(ViewGraphTest, stateSurvivesTheParentsEvaluationAndIsDroppedWhenItsViewLeaves) {
    Parent parent;
    parent.first.label = "first";
    parent.second.label = "second";
    ViewHost host(parent, {}, clock);
    // The first update runs the bodies, which fill the handles used next.
    host.update();
    (*parent.second.handle)->set(5);
    (*parent.first.handle)->set(2);
    host.update();
    EXPECT_EQ(texts(host.presentedTree()),
              (std::vector<std::string>{"revision 0", "first 2", "second 5"}));

    // The parent is evaluated again: its children are new values, their state stays.
    (*parent.own)->set(1);
    host.update();
    EXPECT_EQ(texts(host.presentedTree()),
              (std::vector<std::string>{"revision 1", "first 2", "second 5"}));

    // The second leaves the tree, then comes back: it starts anew.
    Parent without = parent;
    without.showSecond = false;
    host.setRoot(without);
    host.update();
    EXPECT_EQ(texts(host.presentedTree()), (std::vector<std::string>{"revision 1", "first 2"}));
    // The second counter's state was dropped when it left, so it comes back as "second 0".
    host.setRoot(parent);
    host.update();
    EXPECT_EQ(texts(host.presentedTree()),
              (std::vector<std::string>{"revision 1", "first 2", "second 0"}));
}

TEST_F(ViewGraphTest, stateFollowsAnExplicitIdAndOtherwiseStaysAtItsPosition) {
    using States = std::map<std::string, State<int>>;
    struct Named : Component {
        Named(std::string name, std::shared_ptr<States> states)
            : name(std::move(name)), states(std::move(states)) {}
        std::string name;
        std::shared_ptr<States> states;
        View body(BodyContext& context) const override {
            const State<int> count = context.state("count", 0);
            states->insert_or_assign(name, count);
            return text(name + " " + std::to_string(count.get()));
        }
    };
    struct List : Component {
        std::vector<std::string> names;
        bool byId = true;
        std::shared_ptr<States> states;
        View body(BodyContext&) const override {
            // Every Named writes its handle into the same shared map, keyed by its name.
            const auto make = [this](const std::string& name) { return View(Named(name, states)); };
            if (byId) {
                // The id is the name itself, so each Named's state follows its name when the order
                // changes.
                return vstack(forEach(
                    names, [](const std::string& name) { return name; }, make));
            }
            return vstack(forEach(names, make));
        }
    };
    struct Case {
        bool byId;
        std::vector<std::string> afterSwap;
    };
    // By id, the state moves with the name: after the swap b shows 2 and a shows 1. By position,
    // the first slot keeps 1 and the second keeps 2, whatever name is shown there.
    for (const Case& c : {Case{true, {"b 2", "a 1"}}, Case{false, {"b 1", "a 2"}}}) {
        auto states = std::make_shared<States>();
        List list;
        list.names = {"a", "b"};
        list.byId = c.byId;
        list.states = states;
        ViewHost host(list, {}, clock);
        host.update();
        // at throws std::out_of_range if the first update did not evaluate that Named.
        states->at("a").set(1);
        states->at("b").set(2);
        host.update();
        list.names = {"b", "a"};
        // The tree is read straight after setRoot, with no update call.
        host.setRoot(list);
        EXPECT_EQ(texts(host.presentedTree()), c.afterSwap) << (c.byId ? "by id" : "by position");
    }
}

TEST_F(ViewGraphTest, aBodyRunsAgainOnlyForItsOwnStateItsObjectOrItsParent) {
    struct Model : ObservableObject {
        Published<int> value{0};
        Model() { publishes(value); }
    };
    struct Observer : Component {
        std::shared_ptr<Model> model;
        std::shared_ptr<int> evaluations;
        View body(BodyContext& context) const override {
            ++*evaluations;
            // Ties this body to the model, so a change to the model evaluates it again.
            context.observe(*model);
            return text(std::to_string(model->value.get()));
        }
    };
    struct Screen : Component {
        Observer observer;
        Counter sibling;
        // Screen keeps no state, so after the first update nothing here makes its body run again.
        View body(BodyContext&) const override { return vstack({observer, sibling}); }
    };
    auto model = std::make_shared<Model>();
    Screen screen;
    screen.observer.model = model;
    screen.observer.evaluations = std::make_shared<int>(0);
    ViewHost host(screen, {}, clock);
    host.update();
    EXPECT_EQ(*screen.observer.evaluations, 1);
    EXPECT_EQ(*screen.sibling.evaluations, 1);

    // Advancing the clock and drawing again evaluates nothing.
    clock.advance(1);
    // Drawing alone must not run any body.
    ASSERT_TRUE(host.render().ok());
    host.update();
    EXPECT_EQ(*screen.observer.evaluations, 1);

    // The sibling's state evaluates the sibling alone.
    (*screen.sibling.handle)->set(3);
    host.update();
    EXPECT_EQ(*screen.observer.evaluations, 1);
    EXPECT_EQ(*screen.sibling.evaluations, 2);

    // The object's change evaluates its observer alone, after the new value is stored.
    model->value.set(7);
    host.update();
    EXPECT_EQ(*screen.observer.evaluations, 2);
    EXPECT_EQ(*screen.sibling.evaluations, 2);
    // The sibling's label is empty, so its text is " 3".
    EXPECT_EQ(texts(host.presentedTree()), (std::vector<std::string>{"7", " 3"}));
}

TEST_F(ViewGraphTest, appearRunsOnceWhenAViewComesAndChangeRunsWhenItsValueChanges) {
    struct Watcher : Component {
        std::shared_ptr<std::vector<std::string>> log;
        std::shared_ptr<std::optional<State<int>>> handle;
        View body(BodyContext& context) const override {
            const State<int> value = context.state("value", 0);
            *handle = value;
            // Copying the shared pointer into the closures keeps the log reachable from the
            // actions.
            auto log = this->log;
            const int current = value.get();
            return text(std::to_string(current))
                .onAppear([log] { log->push_back("appear"); })
                .onChange(current, [log, current] {
                    log->push_back("change to " + std::to_string(current));
                });
        }
    };
    Watcher watcher;
    watcher.log = std::make_shared<std::vector<std::string>>();
    watcher.handle = std::make_shared<std::optional<State<int>>>();
    ViewHost host(watcher, {}, clock);
    host.update();
    (*watcher.handle)->set(0);
    host.update();
    (*watcher.handle)->set(4);
    host.update();
    EXPECT_EQ(*watcher.log, (std::vector<std::string>{"appear", "change to 4"}));
}

TEST_F(ViewGraphTest, anActionThatChangesStateIsSeenInTheSameFrame) {
    struct Appearing : Component {
        View body(BodyContext& context) const override {
            const State<bool> ready = context.state("ready", false);
            // The appear action sets ready during the first update. The test expects the body
            // re-evaluated in that same update, showing "ready" and not "waiting".
            return text(ready.get() ? "ready" : "waiting").onAppear([ready] { ready.set(true); });
        }
    };
    ViewHost host(Appearing{}, {}, clock);
    host.update();
    EXPECT_EQ(texts(host.presentedTree()), (std::vector<std::string>{"ready"}));
}

TEST_F(ViewGraphTest, bodiesReadTheHostsEnvironment) {
    struct Reader : Component {
        View body(BodyContext& context) const override {
            const EnvironmentValues& environment = context.environment();
            // Prints the screen width, the top inset and the idiom's integer value, separated by
            // spaces.
            return text(std::to_string(static_cast<int>(environment.mainScreenBounds.width)) + " " +
                        std::to_string(static_cast<int>(environment.safeAreaInsets.top)) + " " +
                        std::to_string(static_cast<int>(environment.userInterfaceIdiom)));
        }
    };
    ViewHost::Configuration configuration;
    configuration.size = {744, 1133};
    // The top inset is 24, which the expected text shows.
    configuration.safeAreaInsets = {24, 0, 20, 0};
    configuration.idiom = UserInterfaceIdiom::pad;
    ViewHost host(Reader{}, configuration, clock);
    // Read without calling update; the expected text gives the pad idiom's value as 1.
    EXPECT_EQ(texts(host.presentedTree()), (std::vector<std::string>{"744 24 1"}));
}

}  // namespace
}  // namespace platform::ui
