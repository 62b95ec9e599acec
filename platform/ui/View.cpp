#include "platform/ui/View.h"

#include <utility>

#include "platform/ui/Modifier.h"
#include "platform/ui/SymbolImage.h"
#include "platform/ui/ViewNode.h"

namespace platform::ui {

namespace {

const std::shared_ptr<const ViewNode>& emptyNode() {
    static const auto node = std::make_shared<const ViewNode>();
    return node;
}

View stack(ViewKind kind, Alignment alignment, std::optional<double> spacing,
           std::vector<View> children) {
    auto node = std::make_shared<ViewNode>();
    node->kind = kind;
    node->alignment = alignment;
    node->spacing = spacing;
    node->children = std::move(children);
    return View(std::move(node));
}

}  // namespace

View::View() : node_(emptyNode()) {}

View::View(std::shared_ptr<const ViewNode> node) : node_(std::move(node)) {
    if (!node_) {
        node_ = emptyNode();
    }
}

ViewKind View::kind() const {
    return node_->kind;
}

const std::vector<Modifier>& View::modifiers() const {
    return node_->modifiers;
}

const std::vector<View>& View::children() const {
    return node_->children;
}

void View::walk(const std::function<void(const View&)>& visit) const {
    visit(*this);
    for (const Modifier& modifier : node_->modifiers) {
        if (const auto* background = modifier.get<Modifier::Background>()) {
            if (const auto* view = std::get_if<View>(&background->content)) {
                view->walk(visit);
            }
        }
    }
    for (const View& child : node_->children) {
        child.walk(visit);
    }
}

std::shared_ptr<const ViewNode> View::componentNode(std::shared_ptr<const Component> component) {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::component;
    node->component = std::move(component);
    return node;
}

View View::modifier(Modifier modifier) const {
    return with(std::move(modifier));
}

View View::with(Modifier modifier) const {
    // Copying the node copies only its own values; children stay shared.
    auto node = std::make_shared<ViewNode>(*node_);
    node->modifiers.push_back(std::move(modifier));
    return View(std::move(node));
}

View View::font(Font font) const {
    return with({Modifier::Font{font}});
}

View View::fontWeight(FontWeight weight) const {
    return with({Modifier::FontWeight{weight}});
}

View View::foregroundColor(Color color) const {
    return with({Modifier::ForegroundColor{std::move(color)}});
}

View View::lineLimit(std::optional<int> lines) const {
    return with({Modifier::LineLimit{lines}});
}

View View::minimumScaleFactor(double factor) const {
    return with({Modifier::MinimumScaleFactor{factor}});
}

View View::padding() const {
    return padding(Edge::all, std::nullopt);
}

View View::padding(double length) const {
    return padding(Edge::all, length);
}

View View::padding(Edge edges, std::optional<double> length) const {
    return with({Modifier::Padding{edges, length.value_or(defaultPadding)}});
}

View View::frame(Frame frame) const {
    return with({frame});
}

View View::frame(std::optional<double> width, std::optional<double> height,
                 Alignment alignment) const {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.alignment = alignment;
    return with({frame});
}

View View::background(Color color, SafeArea safeArea) const {
    return with({Modifier::Background{std::move(color), Alignment::center, safeArea}});
}

View View::background(View view, Alignment alignment) const {
    return with({Modifier::Background{std::move(view), alignment, SafeArea::respect}});
}

View View::overlay(View view, Alignment alignment) const {
    return with({Modifier::Background{std::move(view), alignment, SafeArea::respect, true}});
}

View View::clipShape(Shape shape) const {
    return with({Modifier::ClipShape{shape}});
}

View View::shadow(Color color, double radius, double x, double y) const {
    return with({Modifier::Shadow{std::move(color), radius, x, y}});
}

View View::opacity(double amount) const {
    return with({Modifier::Opacity{amount}});
}

View View::offset(double x, double y) const {
    return with({Modifier::Offset{x, y}});
}

View View::testIdentifier(std::string identifier) const {
    return with({Modifier::TestIdentifier{std::move(identifier)}});
}

View View::containerBackground(Color style, ContainerBackgroundPlacement placement) const {
    return with({Modifier::ContainerBackground{std::move(style), placement}});
}

View View::disabled(bool disabled) const {
    return with({Modifier::Disabled{disabled}});
}

View View::onTapGesture(std::function<void()> action, int count) const {
    return with({Modifier::TapGesture{count, std::move(action)}});
}

View View::gesture(double minimumDistance, std::function<void(const DragValue&)> onChanged,
                   std::function<void(const DragValue&)> onEnded) const {
    return with(
        {Modifier::DragGesture{minimumDistance, std::move(onChanged), std::move(onEnded), false}});
}

View View::simultaneousGesture(double minimumDistance,
                               std::function<void(const DragValue&)> onChanged,
                               std::function<void(const DragValue&)> onEnded) const {
    return with(
        {Modifier::DragGesture{minimumDistance, std::move(onChanged), std::move(onEnded), true}});
}

View View::onAppear(std::function<void()> action) const {
    return with({Modifier::OnAppear{std::move(action)}});
}

View View::onChangeOf(ChangeKey value, std::function<void()> action) const {
    return with({Modifier::OnChange{std::move(value), std::move(action)}});
}

View View::animationOf(std::optional<Animation> animation, ChangeKey value) const {
    return with({Modifier::AnimationWatch{animation, std::move(value)}});
}

View View::transition(Transition transition) const {
    return with({Modifier::ViewTransition{std::move(transition)}});
}

View View::id(std::string identifier) const {
    return with({Modifier::Id{std::move(identifier)}});
}

View View::ignoresSafeArea(Edge edges) const {
    return with({Modifier::IgnoresSafeArea{edges}});
}

View View::multilineTextAlignment(TextAlignment alignment) const {
    return with({Modifier::MultilineTextAlignment{alignment}});
}

View View::rotationEffect(double degrees, UnitPoint anchor) const {
    return with({Modifier::RotationEffect{degrees, anchor}});
}

View View::aspectRatio(std::optional<double> ratio, ContentMode contentMode) const {
    return with({Modifier::AspectRatio{ratio, contentMode}});
}

View View::scaledToFit() const {
    return aspectRatio(std::nullopt, ContentMode::fit);
}

View View::sheet(Binding<bool> isPresented, std::function<View()> content) const {
    return with({Modifier::Presentation{Modifier::Presentation::Style::sheet,
                                        std::move(isPresented), std::move(content)}});
}

View View::fullScreenCover(Binding<bool> isPresented, std::function<View()> content) const {
    return with({Modifier::Presentation{Modifier::Presentation::Style::fullScreenCover,
                                        std::move(isPresented), std::move(content)}});
}

View View::navigationBarTitle(std::string title, bool inlineDisplay) const {
    return with({Modifier::NavigationBarTitle{
        std::move(title), inlineDisplay ? Modifier::NavigationBarTitle::DisplayMode::inlineTitle
                                        : Modifier::NavigationBarTitle::DisplayMode::automatic}});
}

View View::navigationBarHidden(bool hidden) const {
    return with({Modifier::NavigationBarHidden{hidden}});
}

View View::fill(Color color) const {
    auto node = std::make_shared<ViewNode>(*node_);
    node->shapeFill = std::move(color);
    node->stroke.reset();
    return View(std::move(node));
}

View View::stroke(Color color, double lineWidth) const {
    auto node = std::make_shared<ViewNode>(*node_);
    node->stroke = ViewNode::Stroke{std::move(color), lineWidth};
    return View(std::move(node));
}

View View::resizable() const {
    auto node = std::make_shared<ViewNode>(*node_);
    node->resizable = true;
    return View(std::move(node));
}

View empty() {
    return View();
}

View vstack(std::vector<View> children) {
    return stack(ViewKind::vstack, Alignment::center, std::nullopt, std::move(children));
}

View vstack(Alignment alignment, std::vector<View> children) {
    return stack(ViewKind::vstack, alignment, std::nullopt, std::move(children));
}

View vstack(Alignment alignment, std::optional<double> spacing, std::vector<View> children) {
    return stack(ViewKind::vstack, alignment, spacing, std::move(children));
}

View hstack(std::vector<View> children) {
    return stack(ViewKind::hstack, Alignment::center, std::nullopt, std::move(children));
}

View hstack(Alignment alignment, std::vector<View> children) {
    return stack(ViewKind::hstack, alignment, std::nullopt, std::move(children));
}

View hstack(Alignment alignment, std::optional<double> spacing, std::vector<View> children) {
    return stack(ViewKind::hstack, alignment, spacing, std::move(children));
}

View zstack(std::vector<View> children) {
    return stack(ViewKind::zstack, Alignment::center, std::nullopt, std::move(children));
}

View zstack(Alignment alignment, std::vector<View> children) {
    return stack(ViewKind::zstack, alignment, std::nullopt, std::move(children));
}

View spacer(std::optional<double> minLength) {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::spacer;
    node->minLength = minLength;
    return View(std::move(node));
}

View text(std::string verbatim) {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::text;
    node->text = std::move(verbatim);
    return View(std::move(node));
}

View text(LocalizedKey key, Localizer localizer) {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::text;
    node->text = std::move(key);
    node->localizer = std::move(localizer);
    return View(std::move(node));
}

View color(Color color) {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::color;
    node->color = std::move(color);
    return View(std::move(node));
}

View rectangle() {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::rectangle;
    node->shape = Shape::rectangle();
    return View(std::move(node));
}

View roundedRectangle(double cornerRadius, Shape::CornerStyle style) {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::roundedRectangle;
    node->shape = Shape::roundedRectangle(cornerRadius, style);
    return View(std::move(node));
}

View linearGradient(Gradient gradient, UnitPoint startPoint, UnitPoint endPoint) {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::linearGradient;
    node->gradient = std::move(gradient);
    node->startPoint = startPoint;
    node->endPoint = endPoint;
    return View(std::move(node));
}

}  // namespace platform::ui

namespace platform::ui {

namespace {

View shapeView(ViewKind kind, Shape shape) {
    auto node = std::make_shared<ViewNode>();
    node->kind = kind;
    node->shape = shape;
    return View(std::move(node));
}

}  // namespace

View circle() {
    return shapeView(ViewKind::circle, Shape::circle());
}

View capsule(Shape::CornerStyle style) {
    return shapeView(ViewKind::capsule, Shape::capsule(style));
}

View divider() {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::divider;
    return View(std::move(node));
}

View systemImage(std::string name) {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::image;
    node->image = SymbolImage::named(name);
    node->imageName = std::move(name);
    node->systemSymbol = true;
    return View(std::move(node));
}

View image(std::shared_ptr<const ImageContent> content, std::string name) {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::image;
    node->image = std::move(content);
    node->imageName = std::move(name);
    return View(std::move(node));
}

View geometryReader(std::function<View(const GeometryProxy&)> content) {
    auto node = std::make_shared<ViewNode>();
    node->kind = ViewKind::geometryReader;
    node->geometryContent = std::move(content);
    return View(std::move(node));
}

View button(std::function<void()> action, View label) {
    // The platform's buttons draw their labels in the accent colour unless the label says
    // otherwise.
    return label.foregroundColor(Color::blue())
        .modifier({Modifier::ButtonAction{std::move(action)}});
}

}  // namespace platform::ui
