// The immediate-mode layout layer on small trees: sizing, padding,
// alignment, image aspect, scroll containers, pointer-over answers, ids,
// the command order and the text-measure cache.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ImmediateLayout.h"

namespace vdr::platform::layout {
namespace {

// 10 pixels per byte, 12 high; counts its calls.
int measureCalls = 0;
Dimensions measureTenPerByte(std::string_view text, const TextConfig&, void*)
{
    ++measureCalls;
    return {10.0f * float(text.size()), 12.0f};
}

ElementDeclaration element(const char* name, SizingAxis w, SizingAxis h, Direction d = Direction::LeftToRight)
{
    ElementDeclaration e;
    e.id = elementId(name);
    e.layout.sizing = {w, h};
    e.layout.direction = d;
    return e;
}

Box boxOf(const ImmediateLayout& layout, ElementId id)
{
    const std::optional<Box> b = layout.elementBox(id);
    EXPECT_TRUE(b.has_value());
    return b.value_or(Box{});
}

TEST(ImmediateLayout, ChildrenShareTheParentsWidthByTheirSizing)
{
    struct Child {
        SizingAxis width;
        const char* text; // a text child inside a fit element when set
    };
    const struct Case {
        const char* name;
        std::vector<Child> children;
        std::vector<float> widths;
    } cases[] = {
        {"two grow", {{SizingAxis::grow(), nullptr}, {SizingAxis::grow(), nullptr}}, {150, 150}},
        {"grow up to its maximum", {{SizingAxis::grow(0, 100), nullptr}, {SizingAxis::grow(), nullptr}}, {100, 200}},
        {"grow from its minimum", {{SizingAxis::grow(120), nullptr}, {SizingAxis::grow(0, 50), nullptr}}, {250, 50}},
        {"fixed and grow", {{SizingAxis::fixed(50), nullptr}, {SizingAxis::grow(), nullptr}}, {50, 250}},
        {"percent and grow", {{SizingAxis::ofParent(0.5f), nullptr}, {SizingAxis::grow(), nullptr}}, {150, 150}},
        {"fit to text and grow", {{SizingAxis::fit(), "abcd"}, {SizingAxis::grow(), nullptr}}, {40, 260}},
        {"never below the minima", {{SizingAxis::grow(200), nullptr}, {SizingAxis::grow(200), nullptr}}, {200, 200}},
        {"grow gives way to its minimum",
         {{SizingAxis::grow(), "abcdefghijklmnopqrstuvwxyz"}, {SizingAxis::grow(100), nullptr}},
         {200, 100}},
    };
    for (const Case& c : cases) {
        ImmediateLayout layout({300, 100});
        layout.setMeasureText(measureTenPerByte, nullptr);
        layout.beginLayout();
        layout.openElement(element("parent", SizingAxis::fixed(300), SizingAxis::fixed(100)));
        for (size_t i = 0; i < c.children.size(); ++i) {
            ElementDeclaration e = element("", c.children[i].width, SizingAxis::grow());
            e.id = elementId("child", uint32_t(i));
            layout.openElement(e);
            if (c.children[i].text)
                layout.text(c.children[i].text, {});
            layout.closeElement();
        }
        layout.closeElement();
        layout.endLayout();
        float x = 0;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            const Box b = boxOf(layout, elementId("child", uint32_t(i)));
            EXPECT_FLOAT_EQ(b.width, c.widths[i]) << c.name << ", child " << i;
            EXPECT_FLOAT_EQ(b.x, x) << c.name << ", child " << i;
            EXPECT_FLOAT_EQ(b.height, 100) << c.name << ": grow fills across";
            x += c.widths[i];
        }
    }
}

TEST(ImmediateLayout, GrowAcrossIsClampedToItsLimitsUnlessTheParentScrollsThatWay)
{
    const struct {
        SizingAxis height;
        bool scrolls;
        float expected;
    } cases[] = {
        {SizingAxis::grow(), false, 100},
        {SizingAxis::grow(0, 60), false, 60},
        {SizingAxis::grow(150), false, 150},
        {SizingAxis::grow(0, 60), true, 60},
    };
    for (const auto& c : cases) {
        ImmediateLayout layout({300, 100});
        layout.beginLayout();
        ElementDeclaration parent = element("parent", SizingAxis::fixed(300), SizingAxis::fixed(100));
        if (c.scrolls)
            parent.scroll = ScrollConfig{false, true};
        layout.openElement(parent);
        layout.openElement(element("child", SizingAxis::fixed(10), c.height));
        layout.closeElement();
        layout.closeElement();
        layout.endLayout();
        EXPECT_FLOAT_EQ(boxOf(layout, elementId("child")).height, c.expected) << c.expected;
    }
    // Content taller than a vertically scrolling parent keeps its height
    // along it as well.
    ImmediateLayout layout({300, 100});
    layout.beginLayout();
    ElementDeclaration parent = element("parent", SizingAxis::fixed(300), SizingAxis::fixed(100));
    parent.scroll = ScrollConfig{false, true};
    layout.openElement(parent);
    layout.openElement(element("child", SizingAxis::fixed(10), SizingAxis::grow()));
    layout.openElement(element("inner", SizingAxis::fixed(10), SizingAxis::fixed(400)));
    layout.closeElement();
    layout.closeElement();
    layout.closeElement();
    layout.endLayout();
    EXPECT_FLOAT_EQ(boxOf(layout, elementId("child")).height, 400);
}

TEST(ImmediateLayout, PaddingDirectionAndTheSixAlignmentsPlaceChildren)
{
    // Inner area: x 10 ... 180 (170 wide), y 5 ... 85 (80 high); two
    // children of 50 x 20.
    const struct {
        Direction direction;
        AlignX x;
        AlignY y;
        Box first, second;
    } cases[] = {
        {Direction::LeftToRight, AlignX::Left, AlignY::Top, {10, 5, 50, 20}, {60, 5, 50, 20}},
        {Direction::LeftToRight, AlignX::Centre, AlignY::Centre, {45, 35, 50, 20}, {95, 35, 50, 20}},
        {Direction::LeftToRight, AlignX::Right, AlignY::Bottom, {80, 65, 50, 20}, {130, 65, 50, 20}},
        {Direction::TopToBottom, AlignX::Left, AlignY::Top, {10, 5, 50, 20}, {10, 25, 50, 20}},
        {Direction::TopToBottom, AlignX::Centre, AlignY::Centre, {70, 25, 50, 20}, {70, 45, 50, 20}},
        {Direction::TopToBottom, AlignX::Right, AlignY::Bottom, {130, 45, 50, 20}, {130, 65, 50, 20}},
    };
    for (const auto& c : cases) {
        ImmediateLayout layout({400, 400});
        layout.beginLayout();
        ElementDeclaration parent = element("parent", SizingAxis::fixed(200), SizingAxis::fixed(100), c.direction);
        parent.layout.padding = {10, 20, 5, 15};
        parent.layout.alignX = c.x;
        parent.layout.alignY = c.y;
        layout.openElement(parent);
        for (const char* name : {"a", "b"}) {
            layout.openElement(element(name, SizingAxis::fixed(50), SizingAxis::fixed(20)));
            layout.closeElement();
        }
        layout.closeElement();
        layout.endLayout();
        const Box a = boxOf(layout, elementId("a")), b = boxOf(layout, elementId("b"));
        const std::string which = std::to_string(int(c.direction)) + "/" + std::to_string(int(c.x)) + "/" +
                                  std::to_string(int(c.y));
        EXPECT_FLOAT_EQ(a.x, c.first.x) << which;
        EXPECT_FLOAT_EQ(a.y, c.first.y) << which;
        EXPECT_FLOAT_EQ(b.x, c.second.x) << which;
        EXPECT_FLOAT_EQ(b.y, c.second.y) << which;
    }
}

TEST(ImmediateLayout, AnImageTakesTheHeightOfItsAspect)
{
    const struct {
        Dimensions source;
        float height;
    } cases[] = {{{200, 100}, 150}, {{100, 100}, 300}, {{300, 600}, 600}};
    for (const auto& c : cases) {
        ImmediateLayout layout({300, 1000});
        layout.beginLayout();
        layout.openElement(element("row", SizingAxis::grow(), SizingAxis::grow()));
        ElementDeclaration image = element("image", SizingAxis::grow(), SizingAxis::grow(0, 50));
        image.image = ImageConfig{nullptr, c.source, false};
        layout.openElement(image);
        layout.closeElement();
        layout.closeElement();
        layout.endLayout();
        const Box b = boxOf(layout, elementId("image"));
        EXPECT_FLOAT_EQ(b.width, 300) << c.source.width;
        EXPECT_FLOAT_EQ(b.height, c.height) << c.source.width << " x " << c.source.height;
    }
}

// A 100 x 100 container scrolling vertically over ten items of 80 x 30.
void declareScrolledList(ImmediateLayout& layout)
{
    layout.beginLayout();
    ElementDeclaration list = element("list", SizingAxis::fixed(100), SizingAxis::fixed(100), Direction::TopToBottom);
    list.scroll = ScrollConfig{false, true};
    layout.openElement(list);
    for (uint32_t i = 0; i < 10; ++i) {
        ElementDeclaration item = element("", SizingAxis::fixed(80), SizingAxis::fixed(30));
        item.id = elementId("item", i);
        item.rectangle = RectangleConfig{};
        layout.openElement(item);
        layout.closeElement();
    }
    layout.closeElement();
    layout.endLayout();
}

TEST(ImmediateLayout, AScrollContainerClipsReportsItsContentAndKeepsItsPosition)
{
    ImmediateLayout layout({400, 400});
    declareScrolledList(layout);
    const std::vector<RenderCommand>& commands = layout.commands();
    ASSERT_EQ(commands.size(), 12u);
    EXPECT_EQ(commands.front().type, CommandType::ScissorStart);
    EXPECT_EQ(commands.back().type, CommandType::ScissorEnd);
    EXPECT_FLOAT_EQ(commands.front().box.height, 100);
    ScrollData s = layout.scrollData(elementId("list"));
    ASSERT_TRUE(s.found);
    EXPECT_FLOAT_EQ(s.containerSize.height, 100);
    EXPECT_FLOAT_EQ(s.contentSize.height, 300);
    EXPECT_FLOAT_EQ(s.contentSize.width, 80);
    EXPECT_TRUE(s.config.vertical);
    EXPECT_FALSE(s.config.horizontal);

    layout.setScrollPosition(elementId("list"), {0, -45});
    for (int frame = 0; frame < 2; ++frame) {
        declareScrolledList(layout);
        EXPECT_FLOAT_EQ(layout.scrollData(elementId("list")).position.y, -45) << frame;
        EXPECT_FLOAT_EQ(boxOf(layout, elementId("item", 0)).y, -45) << frame;
        EXPECT_FLOAT_EQ(boxOf(layout, elementId("item", 2)).y, 15) << frame;
    }
    EXPECT_FALSE(layout.scrollData(elementId("nothing")).found);
}

TEST(ImmediateLayout, PointerOverComesFromThePreviousLayoutClippedByScrollContainers)
{
    ImmediateLayout layout({400, 400});
    layout.setScrollPosition(elementId("list"), {0, -45});
    declareScrolledList(layout);
    const struct {
        Vec2 pointer;
        int item; // -1: none
    } cases[] = {
        {{10, 0}, 1},  // item 1 runs from -15 to 15
        {{10, 20}, 2}, // item 2 from 15 to 45
        {{90, 20}, -1}, // right of the items
        {{10, 120}, -1}, // item 5 lies there, cut off by the container
        {{10, -30}, -1}, // item 0, above the layout
    };
    for (const auto& c : cases) {
        layout.setPointer(c.pointer, false);
        for (uint32_t i = 0; i < 10; ++i)
            EXPECT_EQ(layout.pointerOver(elementId("item", i)), int(i) == c.item)
                << c.pointer.x << ", " << c.pointer.y << ": item " << i;
        EXPECT_EQ(layout.pointerOver(elementId("list")), c.pointer.x < 100 && c.pointer.y >= 0 && c.pointer.y < 100);
    }

    // hovered() during a declaration answers from the layout before it.
    layout.setPointer({10, 20}, false);
    layout.setScrollPosition(elementId("list"), {0, 0});
    std::vector<bool> hovered;
    layout.beginLayout();
    ElementDeclaration list = element("list", SizingAxis::fixed(100), SizingAxis::fixed(100), Direction::TopToBottom);
    list.scroll = ScrollConfig{false, true};
    layout.openElement(list);
    for (uint32_t i = 0; i < 3; ++i) {
        ElementDeclaration item = element("", SizingAxis::fixed(80), SizingAxis::fixed(30));
        item.id = elementId("item", i);
        layout.openElement(item);
        hovered.push_back(layout.hovered());
        layout.closeElement();
    }
    layout.closeElement();
    layout.endLayout();
    EXPECT_EQ(hovered, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(layout.pointerOver(elementId("item", 2))) << "unchanged until the pointer is set again";
    layout.setPointer({10, 20}, false);
    EXPECT_TRUE(layout.pointerOver(elementId("item", 0)));
}

TEST(ImmediateLayout, IndexedIdsAreDistinct)
{
    std::set<uint32_t> ids;
    for (const char* name : {"thumb", "thumb_inner", "text_rc", "spacer", "row"}) {
        ids.insert(elementId(name).value);
        for (uint32_t i = 0; i < 1000; ++i)
            ids.insert(elementId(name, i).value);
    }
    EXPECT_EQ(ids.size(), 5u * 1001u);
    EXPECT_EQ(ids.count(0u), 0u);
    EXPECT_EQ(elementId("thumb", 3), elementId("thumb", 3));
}

TEST(ImmediateLayout, CommandsFollowTheTreeWithBordersAfterTheChildren)
{
    ImmediateLayout layout({400, 400});
    layout.setMeasureText(measureTenPerByte, nullptr);
    layout.beginLayout();
    ElementDeclaration outer = element("outer", SizingAxis::grow(), SizingAxis::grow());
    outer.rectangle = RectangleConfig{{1, 2, 3, 255}, {}, false};
    outer.image = ImageConfig{nullptr, {10, 10}, false};
    outer.scroll = ScrollConfig{};
    outer.border = BorderConfig{{0, 0, 0, 255}, BorderWidth::all(2), {}};
    layout.openElement(outer);
    ElementDeclaration inner = element("inner", SizingAxis::fit(), SizingAxis::fit());
    inner.rectangle = RectangleConfig{};
    inner.border = BorderConfig{};
    layout.openElement(inner);
    TextConfig text;
    text.elideTo = elementId("inner");
    layout.text("name", text);
    layout.closeElement();
    layout.closeElement();
    const std::vector<RenderCommand>& commands = layout.endLayout();
    const std::vector<CommandType> expected = {CommandType::Rectangle, CommandType::Image, CommandType::ScissorStart,
                                               CommandType::Rectangle, CommandType::Text, CommandType::Border,
                                               CommandType::ScissorEnd, CommandType::Border};
    ASSERT_EQ(commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(commands[i].type, expected[i]) << i;
    EXPECT_EQ(commands[4].string, "name");
    EXPECT_EQ(commands[4].text.elideTo, elementId("inner"));
    EXPECT_FLOAT_EQ(commands[4].box.width, 40);
    EXPECT_FLOAT_EQ(commands[3].box.width, 40) << "fit to its text";
    EXPECT_FLOAT_EQ(commands[0].rectangle.colour.b, 3);
}

TEST(ImmediateLayout, TextMeasuresAreCachedUntilCleared)
{
    ImmediateLayout layout({400, 400});
    layout.setMeasureText(measureTenPerByte, nullptr);
    measureCalls = 0;
    auto frame = [&] {
        layout.beginLayout();
        layout.text("Mercator", {});
        layout.text("Mercator", {});
        TextConfig bigger;
        bigger.fontSize = 20;
        layout.text("Mercator", bigger);
        layout.endLayout();
    };
    frame();
    EXPECT_EQ(measureCalls, 2) << "one per text and configuration";
    frame();
    EXPECT_EQ(measureCalls, 2);
    layout.clearMeasureCache();
    EXPECT_EQ(layout.measureCacheSize(), 0u);
    frame();
    EXPECT_EQ(measureCalls, 4);

    // Lines break only at line breaks.
    layout.beginLayout();
    layout.text("ab\nabcdef", {});
    const std::vector<RenderCommand>& commands = layout.endLayout();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0].box.width, 60);
    EXPECT_FLOAT_EQ(commands[0].box.height, 24);
}

TEST(ImmediateLayout, TheProgramLayoutLivesBetweenCreateAndRelease)
{
    releaseProgramLayout();
    EXPECT_EQ(programLayout(), nullptr);
    createProgramLayout({800, 600});
    ASSERT_NE(programLayout(), nullptr);
    EXPECT_FLOAT_EQ(programLayout()->layoutSize().width, 800);
    EXPECT_FLOAT_EQ(programLayout()->layoutSize().height, 600);
    releaseProgramLayout();
    EXPECT_EQ(programLayout(), nullptr);
}

} // namespace
} // namespace vdr::platform::layout
