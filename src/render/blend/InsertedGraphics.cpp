#include "render/blend/InsertedGraphics.h"

#include "app/CoreUiCallbacks.h"
#include "panorama/InputImage.h"

namespace vdr {

// The list of graphics and their placements belongs to the panorama; until
// it holds any, there is nothing to draw.
void InsertedGraphics::renderInto(RenderDestination&, int32_t, int32_t, int32_t, bool, const PanoramaProjection&,
                                  const trect&, bool, bool)
{
}

} // namespace vdr

namespace vdr {

// Graphics carry no placement of their own yet, so there is nothing to
// place for any geometry.
void InsertedGraphics::setOutputGeometry(double, double, double, double, int32_t) {}

} // namespace vdr

namespace vdr {

InsertedGraphic::~InsertedGraphic()
{
    InputImage::releaseReference(image);
}

void freeItemText(InsertedGraphic& item)
{
    std::wstring().swap(item.fileName);
}

InputImage* InsertedGraphics::load(const std::wstring& path)
{
    auto image = std::make_unique<InputImage>(path, nullptr, false, 0, nullptr);
    if (!image->image) {
        showCriticalBox(L"Fehler beim Laden als Bild von " + path + L" !", L"Fehler");
        return nullptr;
    }
    return image.release();
}

InsertedGraphics::InsertedGraphics(const InsertedGraphics& other)
    : enabled(other.enabled), sphericalLayout(other.sphericalLayout)
{
    items.reserve(other.items.size());
    for (const auto& item : other.items) {
        InsertedGraphic& copy = copyItem(*item);
        if (copy.image) {
            // The shared image goes back to the original; the copy holds its own.
            InputImage::releaseReference(copy.image);
            copy.image = new InputImage(*item->image);
            copy.image->addReference();
        }
    }
}

InsertedGraphic& InsertedGraphics::copyItem(const InsertedGraphic& item)
{
    auto copy = std::make_unique<InsertedGraphic>();
    copy->image = item.image;
    if (copy->image)
        copy->image->addReference();
    copy->flag = item.flag;
    for (int i = 0; i < 2; ++i) {
        copy->position[i] = item.position[i];
        copy->size[i] = item.size[i];
        copy->position2[i] = item.position2[i];
        copy->size2[i] = item.size2[i];
    }
    copy->fileName = std::wstring(item.fileName.data(), item.fileName.size());
    items.push_back(std::move(copy));
    return *items.back();
}

} // namespace vdr
