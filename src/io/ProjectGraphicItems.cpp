#include "io/ProjectGraphicItems.h"

#include "panorama/InputImage.h"
#include "render/blend/InsertedGraphics.h"

namespace vdr {

GraphicRecord graphicRecordOf(const InsertedGraphic& item)
{
    GraphicRecord record;
    record.graphicFlag = item.flag;
    if (item.image) {
        const CameraGeometry& g = item.image->geometry;
        record.yaw = g.yaw;
        record.pitch = g.pitch;
        record.roll = g.roll;
        record.fieldOfView = g.fieldOfView;
    }
    for (int i = 0; i < 2; ++i) {
        record.position[i] = item.position[i];
        record.size[i] = item.size[i];
        record.position2[i] = item.position2[i];
        record.size2[i] = item.size2[i];
    }
    record.fileName = item.fileName;
    return record;
}

bool appendStoredGraphic(InsertedGraphics& graphics, const std::wstring& path, const GraphicRecord& record)
{
    InputImage* image = InsertedGraphics::load(path);
    if (!image)
        return false;
    image->geometry.yaw = record.yaw;
    image->geometry.pitch = record.pitch;
    image->geometry.roll = record.roll;
    image->geometry.fieldOfView = record.fieldOfView;
    InsertedGraphic item;
    item.image = image;
    image->addReference();
    item.flag = static_cast<uint8_t>(record.graphicFlag != 0);
    for (int i = 0; i < 2; ++i) {
        item.position[i] = record.position[i];
        item.size[i] = record.size[i];
        item.position2[i] = record.position2[i];
        item.size2[i] = record.size2[i];
    }
    item.fileName = record.fileName;
    graphics.copyItem(item);
    freeItemText(item);
    return true;
}

} // namespace vdr
