#include "platform/ui/ViewGraph.h"

#include <boost/signals2/connection.hpp>
#include <typeinfo>
#include <utility>

#include "platform/ui/BodyContext.h"
#include "platform/ui/Component.h"
#include "platform/ui/ViewNode.h"

namespace platform::ui {

namespace detail {

// What a state slot knows of its component: the graph and the place. It dies with the component,
// so that a slot that outlives it marks nothing.
struct ElementLink {
    ViewGraph* graph = nullptr;
    std::string identity;
};

struct Element {
    std::shared_ptr<ElementLink> link;
    std::shared_ptr<const Component> component;
    std::map<std::string, std::shared_ptr<StateSlot>, std::less<>> slots;
    // Connections to what the last evaluation observed.
    std::vector<boost::signals2::scoped_connection> subscriptions;
    View body;
    bool evaluated = false;
    std::uint64_t seen = 0;
};

void invalidate(const std::weak_ptr<ElementLink>& owner) {
    if (const auto link = owner.lock(); link && link->graph != nullptr) {
        link->graph->mark(link->identity);
    }
}

}  // namespace detail

BodyContext::BodyContext(detail::Element& element, const EnvironmentValues& environment)
    : element_(element), environment_(environment) {}

void BodyContext::observe(ObservableObject& object) {
    subscribe(object.objectWillChange.connect([link = link()] { detail::invalidate(link); }));
}

std::shared_ptr<StateSlot>& BodyContext::slotNamed(std::string_view name) {
    auto found = element_.slots.find(name);
    if (found == element_.slots.end()) {
        found = element_.slots.emplace(std::string(name), nullptr).first;
    }
    return found->second;
}

void BodyContext::adopt(StateSlot& slot) {
    slot.owner = element_.link;
}

std::weak_ptr<detail::ElementLink> BodyContext::link() const {
    return element_.link;
}

void BodyContext::subscribe(boost::signals2::connection connection) {
    element_.subscriptions.emplace_back(std::move(connection));
}

struct ViewGraph::Walk {
    std::vector<PresentationRequest>& presentations;
};

namespace {

// The child's identity: the id it was given, else its position.
std::string childIdentity(const std::string& parent, const View& child, std::size_t index) {
    const auto& modifiers = child.modifiers();
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        if (const auto* id = it->get<Modifier::Id>()) {
            return parent + "/#" + id->id;
        }
    }
    return parent + "/" + std::to_string(index);
}

}  // namespace

ViewGraph::ViewGraph() = default;

ViewGraph::~ViewGraph() = default;

void ViewGraph::begin() {
    ++pass_;
    appearing_.clear();
    watching_.clear();
    actions_.clear();
}

View ViewGraph::resolve(const View& root, const std::string& name,
                        const EnvironmentValues& environment,
                        std::vector<PresentationRequest>& presentations, bool fresh, bool forced) {
    Walk walk{presentations};
    forced_ = forced;
    View resolved = resolveNode(root, name, environment, fresh || forced, walk);
    forced_ = false;
    return resolved;
}

std::vector<std::function<void()>> ViewGraph::finish() {
    for (auto it = elements_.begin(); it != elements_.end();) {
        if (it->second->seen != pass_) {
            marked_.erase(it->first);
            it = elements_.erase(it);
        } else {
            ++it;
        }
    }
    appeared_ = std::move(appearing_);
    watched_ = std::move(watching_);
    return std::move(actions_);
}

bool ViewGraph::hasMarks() const {
    return !marked_.empty();
}

std::optional<Animation> ViewGraph::takeAnimation() {
    std::optional<Animation> animation = pendingAnimation_;
    pendingAnimation_.reset();
    return animation;
}

void ViewGraph::mark(const std::string& identity) {
    marked_.insert(identity);
    if (const auto animation = currentAnimation()) {
        pendingAnimation_ = animation;
    }
    if (onInvalidate) {
        onInvalidate();
    }
}

View ViewGraph::resolveNode(const View& view, const std::string& identity,
                            const EnvironmentValues& environment, bool fresh, Walk& walk) {
    const ViewNode& node = view.node();

    // The modifiers of a node from `first` on: background views resolved, actions and
    // presentations noted under the node's identity.
    auto resolveModifiers = [&](std::vector<Modifier>& modifiers, std::size_t first,
                                const std::string& at) {
        for (std::size_t i = first; i < modifiers.size(); ++i) {
            Modifier& modifier = modifiers[i];
            const std::string key = at + "@" + std::to_string(i);
            if (auto* background = std::get_if<Modifier::Background>(&modifier.value)) {
                if (auto* behind = std::get_if<View>(&background->content)) {
                    *behind = resolveNode(*behind, at + "/bg" + std::to_string(i), environment,
                                          fresh, walk);
                }
            } else if (const auto* appear = modifier.get<Modifier::OnAppear>()) {
                appearing_.insert(key);
                if (!appeared_.contains(key) && appear->action) {
                    actions_.push_back(appear->action);
                }
            } else if (const auto* change = modifier.get<Modifier::OnChange>()) {
                watching_[key] = change->value;
                const auto before = watched_.find(key);
                if (before != watched_.end() && !(before->second == change->value) &&
                    change->action) {
                    actions_.push_back(change->action);
                }
            } else if (const auto* presentation = modifier.get<Modifier::Presentation>()) {
                if (presentation->content && presentation->isPresented.get()) {
                    walk.presentations.push_back({key, presentation->style,
                                                  presentation->isPresented, presentation->content,
                                                  environment, fresh});
                }
            }
        }
    };

    if (node.kind == ViewKind::component) {
        const Component& component = *node.component;
        const std::string id = identity + ":" + typeid(component).name();
        auto& slot = elements_[id];
        if (!slot) {
            slot = std::make_unique<detail::Element>();
            slot->link = std::make_shared<detail::ElementLink>(detail::ElementLink{this, id});
        }
        detail::Element& element = *slot;
        element.seen = pass_;
        // A parent evaluated again hands its children new values; a child handed the very value
        // it had is not evaluated for that.
        const bool evaluate = !element.evaluated || marked_.contains(id) || forced_ ||
                              (fresh && element.component != node.component);
        if (evaluate) {
            marked_.erase(id);
            element.component = node.component;
            element.subscriptions.clear();
            BodyContext context(element, environment);
            element.body = node.component->body(context);
            element.evaluated = true;
        }
        const View body = resolveNode(element.body, id, environment, evaluate, walk);
        if (node.modifiers.empty()) {
            return body;
        }
        auto wrapped = std::make_shared<ViewNode>(body.node());
        const std::size_t first = wrapped->modifiers.size();
        wrapped->modifiers.insert(wrapped->modifiers.end(), node.modifiers.begin(),
                                  node.modifiers.end());
        resolveModifiers(wrapped->modifiers, first, id);
        return View(std::move(wrapped));
    }

    auto copy = std::make_shared<ViewNode>(node);
    copy->identity = identity;
    for (std::size_t i = 0; i < copy->children.size(); ++i) {
        copy->children[i] =
            resolveNode(node.children[i], childIdentity(identity, node.children[i], i), environment,
                        fresh, walk);
    }
    resolveModifiers(copy->modifiers, 0, identity);
    return View(std::move(copy));
}

}  // namespace platform::ui
