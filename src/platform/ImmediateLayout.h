#pragma once

// An immediate-mode layout layer for small widget-free interfaces drawn by
// the program itself (the extraction dialog's overview strip): the caller
// declares a tree of boxes anew every frame, the layer sizes and places
// them, and hands back a list of drawing commands in tree order. Hover and
// scroll answers come from the previous frame, so a declaration can ask
// whether the pointer is over the element it is declaring.
//
// Layout runs widths first, then heights. Fixed and fit sizes are gathered
// from the leaves up; grow children share the free space along their
// parent's direction up to their maxima and fill it across, clamped to
// their limits; when the room is too small they give way down to their
// minima. A percent takes the parent's inner size; an element with an image
// takes the height its width and the image's aspect give. A scroll
// direction does not limit the children along it (they may be larger than
// their container), and fixed, fit and text sizes are never squeezed.
//
// One thread uses a layout at a time.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vdr::platform::layout {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Dimensions {
    float width = 0.0f;
    float height = 0.0f;
};

struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// R, G, B, A in 0 ... 255.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct CornerRadius {
    float topLeft = 0.0f;
    float topRight = 0.0f;
    float bottomLeft = 0.0f;
    float bottomRight = 0.0f;
};

// 0 is no element.
struct ElementId {
    uint32_t value = 0;
    friend bool operator==(ElementId a, ElementId b) { return a.value == b.value; }
    friend bool operator!=(ElementId a, ElementId b) { return a.value != b.value; }
};

ElementId elementId(std::string_view name);
// The indexed id of a name: distinct for every index and from the plain id.
ElementId elementId(std::string_view name, uint32_t index);

enum class SizingType : uint8_t { Fit, Grow, Percent, Fixed };

struct SizingAxis {
    SizingType type = SizingType::Fit;
    float minimum = 0.0f;
    float maximum = std::numeric_limits<float>::max();
    // Of the parent's inner size, 0 ... 1.
    float percent = 0.0f;

    static SizingAxis fit(float minimum = 0.0f, float maximum = std::numeric_limits<float>::max())
    {
        return {SizingType::Fit, minimum, maximum, 0.0f};
    }
    static SizingAxis grow(float minimum = 0.0f, float maximum = std::numeric_limits<float>::max())
    {
        return {SizingType::Grow, minimum, maximum, 0.0f};
    }
    static SizingAxis fixed(float size) { return {SizingType::Fixed, size, size, 0.0f}; }
    static SizingAxis ofParent(float fraction) { return {SizingType::Percent, 0.0f, 0.0f, fraction}; }
};

struct Sizing {
    SizingAxis width;
    SizingAxis height;
};

struct Padding {
    uint16_t left = 0;
    uint16_t right = 0;
    uint16_t top = 0;
    uint16_t bottom = 0;
    static Padding all(uint16_t p) { return {p, p, p, p}; }
};

enum class Direction : uint8_t { LeftToRight, TopToBottom };
enum class AlignX : uint8_t { Left, Centre, Right };
enum class AlignY : uint8_t { Top, Centre, Bottom };

struct LayoutConfig {
    Sizing sizing;
    Padding padding;
    Direction direction = Direction::LeftToRight;
    AlignX alignX = AlignX::Left;
    AlignY alignY = AlignY::Top;
};

struct RectangleConfig {
    Colour colour;
    CornerRadius radius;
    // From the colour at the top to nothing at the bottom.
    bool verticalGradient = false;
};

struct BorderWidth {
    uint16_t left = 0;
    uint16_t right = 0;
    uint16_t top = 0;
    uint16_t bottom = 0;
    static BorderWidth all(uint16_t w) { return {w, w, w, w}; }
};

struct BorderConfig {
    Colour colour;
    BorderWidth width;
    CornerRadius radius;
};

struct TextConfig {
    Colour colour;
    uint16_t fontId = 0;
    uint16_t fontSize = 0;
    uint16_t letterSpacing = 0;
    // 0: the measured height of a line.
    uint16_t lineHeight = 0;
    // Text is broken only at its line breaks.
    // The element whose width the drawer cuts the text to; 0 for none.
    ElementId elideTo;
};

struct ImageConfig {
    const void* data = nullptr;
    Dimensions sourceSize;
    bool grey = false;
};

// Both off: the element only clips its children.
struct ScrollConfig {
    bool horizontal = false;
    bool vertical = false;
};

struct ElementDeclaration {
    // 0: an id made from the parent's and the place among its children.
    ElementId id;
    LayoutConfig layout;
    std::optional<RectangleConfig> rectangle;
    std::optional<BorderConfig> border;
    std::optional<ImageConfig> image;
    std::optional<ScrollConfig> scroll;
};

enum class CommandType : uint8_t { Rectangle, Border, Text, Image, ScissorStart, ScissorEnd };

struct RenderCommand {
    CommandType type = CommandType::Rectangle;
    Box box;
    ElementId id;
    RectangleConfig rectangle;
    BorderConfig border;
    TextConfig text;
    ImageConfig image;
    // Text commands; valid until the next beginLayout.
    std::string_view string;
};

struct ScrollData {
    bool found = false;
    Vec2 position;
    Dimensions containerSize;
    Dimensions contentSize;
    ScrollConfig config;
};

// Width and height of a text for a configuration.
using MeasureTextFunction = Dimensions (*)(std::string_view text, const TextConfig& config, void* userData);

class ImmediateLayout {
public:
    explicit ImmediateLayout(Dimensions layoutSize);
    ~ImmediateLayout();
    ImmediateLayout(const ImmediateLayout&) = delete;
    ImmediateLayout& operator=(const ImmediateLayout&) = delete;

    void setLayoutSize(Dimensions size) { size_ = size; }
    Dimensions layoutSize() const { return size_; }

    // The pointer over the last layout's boxes: what pointerOver and hovered
    // answer until the next call.
    void setPointer(Vec2 position, bool pressed);
    Vec2 pointer() const { return pointer_; }
    bool pointerPressed() const { return pressed_; }

    void setMeasureText(MeasureTextFunction function, void* userData);
    // Measures are kept per text and configuration until cleared.
    void clearMeasureCache() { measureCache_.clear(); }
    size_t measureCacheSize() const { return measureCache_.size(); }

    void beginLayout();
    void openElement(const ElementDeclaration& element);
    // Replaces the open element's layout and configurations (its id
    // stays), so that they may depend on hovered().
    void configureOpenElement(const ElementDeclaration& element);
    void closeElement();
    void text(std::string_view text, const TextConfig& config);
    // Whether the pointer is over the open element (the last layout's box).
    bool hovered() const;
    // Lays the tree out; the commands stay valid until the next beginLayout.
    const std::vector<RenderCommand>& endLayout();

    const std::vector<RenderCommand>& commands() const { return commands_; }
    // Box of an element in the last layout.
    std::optional<Box> elementBox(ElementId id) const;
    bool pointerOver(ElementId id) const;
    const std::vector<ElementId>& pointerOverIds() const { return pointerOver_; }

    ScrollData scrollData(ElementId id) const;
    // Kept for the container's later layouts.
    void setScrollPosition(ElementId id, Vec2 position);

private:
    struct Node;
    struct ScrollState {
        Vec2 position;
        Dimensions containerSize;
        Dimensions contentSize;
        ScrollConfig config;
        bool seen = false;
    };
    struct Placed {
        Box box;
        Box clip;
    };

    Dimensions measure(std::string_view text, const TextConfig& config);
    void sizeAxis(bool horizontal);
    void place();
    void emitCommands(int node);

    Dimensions size_;
    Vec2 pointer_{-1.0e9f, -1.0e9f};
    bool pressed_ = false;
    MeasureTextFunction measureFunction_ = nullptr;
    void* measureUserData_ = nullptr;
    std::unordered_map<std::string, Dimensions> measureCache_;

    std::vector<Node> nodes_;
    std::vector<int> open_;
    std::vector<RenderCommand> commands_;
    std::unordered_map<uint32_t, Placed> placed_;
    // Tree order, for the pointer-over list.
    std::vector<std::pair<ElementId, Placed>> placedOrder_;
    std::vector<ElementId> pointerOver_;
    std::unordered_map<uint32_t, ScrollState> scroll_;
};

// The program-wide layout of the preset strip: made at start-up, released
// at shutdown; null outside that time.
ImmediateLayout* programLayout();
void createProgramLayout(Dimensions layoutSize);
void releaseProgramLayout();

} // namespace vdr::platform::layout
