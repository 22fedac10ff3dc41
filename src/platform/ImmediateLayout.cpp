#include "platform/ImmediateLayout.h"

#include <algorithm>

namespace vdr::platform::layout {

namespace {

uint32_t nameHash(std::string_view name)
{
    uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// A bijection of the 32-bit values, so that distinct inputs give distinct
// ids.
uint32_t mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

ElementId nonZero(uint32_t v) { return {v == 0 ? 1u : v}; }

float clampTo(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

Box intersect(const Box& a, const Box& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float alignFactor(AlignX a) { return a == AlignX::Left ? 0.0f : a == AlignX::Centre ? 0.5f : 1.0f; }
float alignFactor(AlignY a) { return a == AlignY::Top ? 0.0f : a == AlignY::Centre ? 0.5f : 1.0f; }

std::unique_ptr<ImmediateLayout> program;

} // namespace

ElementId elementId(std::string_view name) { return nonZero(mix(nameHash(name))); }

ElementId elementId(std::string_view name, uint32_t index)
{
    // An odd step keeps every index apart; the plain id is index "-1".
    return nonZero(mix(nameHash(name) + (index + 1u) * 0x9E3779B9u));
}

struct ImmediateLayout::Node {
    ElementId id;
    int parent = -1;
    std::vector<int> children;
    LayoutConfig layout;
    std::optional<RectangleConfig> rectangle;
    std::optional<BorderConfig> border;
    std::optional<ImageConfig> image;
    std::optional<ScrollConfig> scroll;
    bool isText = false;
    std::string text;
    TextConfig textConfig;
    Dimensions measured;
    float size[2] = {0.0f, 0.0f};
    Box box;
    Box clip;

    bool imageHeight() const { return image && image->sourceSize.width > 0.0f; }
    bool along(bool horizontal) const { return (layout.direction == Direction::LeftToRight) == horizontal; }
    bool scrolls(bool horizontal) const { return scroll && (horizontal ? scroll->horizontal : scroll->vertical); }
    float padding(bool horizontal) const
    {
        return horizontal ? float(layout.padding.left) + layout.padding.right
                          : float(layout.padding.top) + layout.padding.bottom;
    }
};

ImmediateLayout::ImmediateLayout(Dimensions layoutSize) : size_(layoutSize) {}

ImmediateLayout::~ImmediateLayout() = default;

void ImmediateLayout::setMeasureText(MeasureTextFunction function, void* userData)
{
    measureFunction_ = function;
    measureUserData_ = userData;
}

void ImmediateLayout::setPointer(Vec2 position, bool pressed)
{
    pointer_ = position;
    pressed_ = pressed;
    pointerOver_.clear();
    for (const auto& [id, placed] : placedOrder_)
        if (placed.box.contains(position) && placed.clip.contains(position))
            pointerOver_.push_back(id);
}

void ImmediateLayout::beginLayout()
{
    nodes_.clear();
    open_.clear();
    commands_.clear();
    // The root: the whole layout, its children stacked.
    Node root;
    root.id = elementId("\x01root");
    root.layout.sizing = {SizingAxis::fixed(size_.width), SizingAxis::fixed(size_.height)};
    root.layout.direction = Direction::TopToBottom;
    nodes_.push_back(std::move(root));
    open_.push_back(0);
}

void ImmediateLayout::openElement(const ElementDeclaration& element)
{
    const int parent = open_.empty() ? 0 : open_.back();
    Node n;
    n.parent = parent;
    n.id = element.id.value != 0
               ? element.id
               : nonZero(mix(nodes_[size_t(parent)].id.value * 31u + uint32_t(nodes_[size_t(parent)].children.size()) +
                             0x5BD1E995u));
    n.layout = element.layout;
    n.rectangle = element.rectangle;
    n.border = element.border;
    n.image = element.image;
    n.scroll = element.scroll;
    const int index = int(nodes_.size());
    nodes_[size_t(parent)].children.push_back(index);
    nodes_.push_back(std::move(n));
    open_.push_back(index);
}

void ImmediateLayout::configureOpenElement(const ElementDeclaration& element)
{
    if (open_.size() <= 1)
        return;
    Node& n = nodes_[size_t(open_.back())];
    n.layout = element.layout;
    n.rectangle = element.rectangle;
    n.border = element.border;
    n.image = element.image;
    n.scroll = element.scroll;
}

void ImmediateLayout::closeElement()
{
    // The root stays open.
    if (open_.size() > 1)
        open_.pop_back();
}

Dimensions ImmediateLayout::measure(std::string_view text, const TextConfig& config)
{
    std::string key(text);
    key.push_back('\0');
    const uint16_t fields[4] = {config.fontId, config.fontSize, config.letterSpacing, config.lineHeight};
    key.append(reinterpret_cast<const char*>(fields), sizeof fields);
    if (auto it = measureCache_.find(key); it != measureCache_.end())
        return it->second;
    const Dimensions d = measureFunction_ ? measureFunction_(text, config, measureUserData_) : Dimensions{};
    measureCache_.emplace(std::move(key), d);
    return d;
}

void ImmediateLayout::text(std::string_view text, const TextConfig& config)
{
    ElementDeclaration declaration;
    openElement(declaration);
    Node& n = nodes_.back();
    n.isText = true;
    n.text.assign(text);
    n.textConfig = config;
    // Broken only at line breaks: the widest line by the lines' heights.
    Dimensions total;
    size_t start = 0;
    while (true) {
        const size_t end = n.text.find('\n', start);
        const std::string_view line =
            std::string_view(n.text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        const Dimensions d = measure(line, config);
        total.width = std::max(total.width, d.width);
        total.height += config.lineHeight > 0 ? float(config.lineHeight) : d.height;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    n.measured = total;
    closeElement();
}

bool ImmediateLayout::hovered() const
{
    if (open_.size() <= 1)
        return false;
    return pointerOver(nodes_[size_t(open_.back())].id);
}

void ImmediateLayout::sizeAxis(bool horizontal)
{
    const int a = horizontal ? 0 : 1;
    // From the leaves up (children follow their parents in the list).
    for (int i = int(nodes_.size()) - 1; i >= 0; --i) {
        Node& n = nodes_[size_t(i)];
        const SizingAxis& s = horizontal ? n.layout.sizing.width : n.layout.sizing.height;
        float content = 0.0f;
        for (const int c : n.children)
            content = n.along(horizontal) ? content + nodes_[size_t(c)].size[a]
                                          : std::max(content, nodes_[size_t(c)].size[a]);
        content += n.padding(horizontal);
        if (n.isText)
            n.size[a] = horizontal ? n.measured.width : n.measured.height;
        else if (!horizontal && n.imageHeight())
            n.size[a] = n.size[0] * n.image->sourceSize.height / n.image->sourceSize.width;
        else if (s.type == SizingType::Fixed)
            n.size[a] = s.minimum;
        else if (s.type == SizingType::Percent)
            n.size[a] = 0.0f;
        else
            n.size[a] = clampTo(content, s.minimum, s.maximum);
    }
    // From the root down.
    for (Node& n : nodes_) {
        if (n.children.empty())
            continue;
        const float inner = std::max(0.0f, n.size[a] - n.padding(horizontal));
        auto axisOf = [&](const Node& c) -> const SizingAxis& {
            return horizontal ? c.layout.sizing.width : c.layout.sizing.height;
        };
        auto sized = [&](const Node& c) { return c.isText || (!horizontal && c.imageHeight()); };
        float free = inner;
        for (const int ci : n.children) {
            Node& c = nodes_[size_t(ci)];
            if (!sized(c) && axisOf(c).type == SizingType::Percent)
                c.size[a] = inner * axisOf(c).percent;
        }
        if (n.along(horizontal)) {
            std::vector<int> growing;
            for (const int ci : n.children) {
                Node& c = nodes_[size_t(ci)];
                free -= c.size[a];
                if (!sized(c) && axisOf(c).type == SizingType::Grow && c.size[a] < axisOf(c).maximum)
                    growing.push_back(ci);
            }
            // Equal shares; a child that reaches its maximum leaves the rest
            // to the others.
            while (free > 0.01f && !growing.empty()) {
                const float share = free / float(growing.size());
                std::vector<int> still;
                for (const int ci : growing) {
                    Node& c = nodes_[size_t(ci)];
                    const float add = std::min(share, axisOf(c).maximum - c.size[a]);
                    c.size[a] += add;
                    free -= add;
                    if (c.size[a] < axisOf(c).maximum)
                        still.push_back(ci);
                }
                if (still.size() == growing.size())
                    break;
                growing.swap(still);
            }
            // Too little room: grow children give way down to their
            // minima, unless the parent scrolls this way.
            std::vector<int> yielding;
            if (free < -0.01f && !n.scrolls(horizontal))
                for (const int ci : n.children) {
                    const Node& c = nodes_[size_t(ci)];
                    if (!sized(c) && axisOf(c).type == SizingType::Grow && c.size[a] > axisOf(c).minimum)
                        yielding.push_back(ci);
                }
            while (free < -0.01f && !yielding.empty()) {
                const float share = -free / float(yielding.size());
                std::vector<int> still;
                for (const int ci : yielding) {
                    Node& c = nodes_[size_t(ci)];
                    const float take = std::min(share, c.size[a] - axisOf(c).minimum);
                    c.size[a] -= take;
                    free += take;
                    if (c.size[a] > axisOf(c).minimum)
                        still.push_back(ci);
                }
                if (still.size() == yielding.size())
                    break;
                yielding.swap(still);
            }
        } else {
            for (const int ci : n.children) {
                Node& c = nodes_[size_t(ci)];
                if (sized(c) || axisOf(c).type != SizingType::Grow)
                    continue;
                const float fill = clampTo(inner, axisOf(c).minimum, axisOf(c).maximum);
                c.size[a] = n.scrolls(horizontal) ? std::max(fill, c.size[a]) : fill;
            }
        }
    }
}

void ImmediateLayout::place()
{
    Node& root = nodes_[0];
    root.box = {0.0f, 0.0f, root.size[0], root.size[1]};
    root.clip = root.box;
    for (Node& n : nodes_) {
        const float innerX = n.box.x + n.layout.padding.left;
        const float innerY = n.box.y + n.layout.padding.top;
        const float innerW = n.size[0] - n.padding(true);
        const float innerH = n.size[1] - n.padding(false);
        float contentW = 0.0f, contentH = 0.0f;
        for (const int ci : n.children) {
            const Node& c = nodes_[size_t(ci)];
            contentW = n.along(true) ? contentW + c.size[0] : std::max(contentW, c.size[0]);
            contentH = n.along(false) ? contentH + c.size[1] : std::max(contentH, c.size[1]);
        }
        Vec2 offset;
        if (n.scroll) {
            ScrollState& s = scroll_[n.id.value];
            s.containerSize = {n.size[0], n.size[1]};
            s.contentSize = {contentW + n.padding(true), contentH + n.padding(false)};
            s.config = *n.scroll;
            s.seen = true;
            offset = {n.scroll->horizontal ? s.position.x : 0.0f, n.scroll->vertical ? s.position.y : 0.0f};
        }
        // Along a scroll direction the content starts at the edge.
        auto room = [&](float space, bool horizontal) { return n.scrolls(horizontal) ? std::max(0.0f, space) : space; };
        const float fx = alignFactor(n.layout.alignX), fy = alignFactor(n.layout.alignY);
        float cursor = n.along(true) ? fx * room(innerW - contentW, true) : fy * room(innerH - contentH, false);
        const Box childClip = n.scroll ? intersect(n.clip, n.box) : n.clip;
        for (const int ci : n.children) {
            Node& c = nodes_[size_t(ci)];
            float x, y;
            if (n.along(true)) {
                x = innerX + cursor;
                y = innerY + fy * room(innerH - c.size[1], false);
                cursor += c.size[0];
            } else {
                x = innerX + fx * room(innerW - c.size[0], true);
                y = innerY + cursor;
                cursor += c.size[1];
            }
            c.box = {x + offset.x, y + offset.y, c.size[0], c.size[1]};
            c.clip = childClip;
        }
    }
}

void ImmediateLayout::emitCommands(int index)
{
    const Node& n = nodes_[size_t(index)];
    RenderCommand base;
    base.box = n.box;
    base.id = n.id;
    if (n.isText) {
        RenderCommand c = base;
        c.type = CommandType::Text;
        c.text = n.textConfig;
        c.string = n.text;
        commands_.push_back(c);
        return;
    }
    if (index != 0) {
        if (n.rectangle) {
            RenderCommand c = base;
            c.type = CommandType::Rectangle;
            c.rectangle = *n.rectangle;
            commands_.push_back(c);
        }
        if (n.image) {
            RenderCommand c = base;
            c.type = CommandType::Image;
            c.image = *n.image;
            commands_.push_back(c);
        }
        if (n.scroll) {
            RenderCommand c = base;
            c.type = CommandType::ScissorStart;
            commands_.push_back(c);
        }
    }
    for (const int ci : n.children)
        emitCommands(ci);
    if (index != 0) {
        if (n.scroll) {
            RenderCommand c = base;
            c.type = CommandType::ScissorEnd;
            commands_.push_back(c);
        }
        if (n.border) {
            RenderCommand c = base;
            c.type = CommandType::Border;
            c.border = *n.border;
            commands_.push_back(c);
        }
    }
}

const std::vector<RenderCommand>& ImmediateLayout::endLayout()
{
    if (nodes_.empty())
        beginLayout();
    while (open_.size() > 1)
        open_.pop_back();
    nodes_[0].layout.sizing = {SizingAxis::fixed(size_.width), SizingAxis::fixed(size_.height)};
    sizeAxis(true);
    sizeAxis(false);
    place();
    commands_.clear();
    emitCommands(0);
    placed_.clear();
    placedOrder_.clear();
    for (size_t i = 1; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        placed_[n.id.value] = {n.box, n.clip};
        placedOrder_.emplace_back(n.id, Placed{n.box, n.clip});
    }
    return commands_;
}

std::optional<Box> ImmediateLayout::elementBox(ElementId id) const
{
    if (auto it = placed_.find(id.value); it != placed_.end())
        return it->second.box;
    return std::nullopt;
}

bool ImmediateLayout::pointerOver(ElementId id) const
{
    return std::find(pointerOver_.begin(), pointerOver_.end(), id) != pointerOver_.end();
}

ScrollData ImmediateLayout::scrollData(ElementId id) const
{
    auto it = scroll_.find(id.value);
    if (it == scroll_.end() || !it->second.seen)
        return {};
    return {true, it->second.position, it->second.containerSize, it->second.contentSize, it->second.config};
}

void ImmediateLayout::setScrollPosition(ElementId id, Vec2 position) { scroll_[id.value].position = position; }

ImmediateLayout* programLayout() { return program.get(); }

void createProgramLayout(Dimensions layoutSize) { program = std::make_unique<ImmediateLayout>(layoutSize); }

void releaseProgramLayout() { program.reset(); }

} // namespace vdr::platform::layout
