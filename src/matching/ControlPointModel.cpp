#include "matching/ControlPointModel.h"

#include <cmath>

#include "matching/ImageMatch.h"
#include "panorama/InputImage.h"

namespace vdr {

void ControlPointModel::copyImagePairs(const ImagePairsList& source, ImagePairsList& target)
{
    if (&source != &target) {
        target.clear();
        for (const auto& pair : source.pairs)
            if (pair)
                target.append(pair->copy());
    }
    if (imageMatch)
        imageMatch->updateGroups();
}

int32_t ControlPointModel::pointCount(int32_t pairIndex) const
{
    if (pairIndex < 0 || static_cast<size_t>(pairIndex) >= pairs.size())
        return 0;
    return static_cast<int32_t>(pairs[static_cast<size_t>(pairIndex)]->controlPoints.size());
}

bool ControlPointModel::selectedControlPoint(EditorControlPoint& record) const
{
    if (record.pairIndex < 0 || static_cast<size_t>(record.pairIndex) >= pairs.size())
        return false;
    const MatchingImgPair& pair = *pairs[static_cast<size_t>(record.pairIndex)];
    for (size_t i = 0; i < pair.controlPoints.size(); ++i) {
        const ControlPoint& p = pair.controlPoints[i];
        if (!(p.flags & controlPointSelected))
            continue;
        record.pointIndex = static_cast<int32_t>(i);
        record.xA = p.x1;
        record.yA = p.y1;
        record.xB = p.x2;
        record.yB = p.y2;
        record.error = p.error;
        record.selected = 1;
        record.manual = p.manual() ? 1 : 0;
        record.imageA = pair.index1;
        record.imageB = pair.index2;
        return true;
    }
    return false;
}

void ControlPointModel::selectControlPoint(const EditorControlPoint& record)
{
    if (record.pairIndex < 0 || static_cast<size_t>(record.pairIndex) >= pairs.size())
        return;
    std::vector<ControlPoint>& points = pairs[static_cast<size_t>(record.pairIndex)]->controlPoints;
    if (record.pointIndex < 0 || static_cast<size_t>(record.pointIndex) >= points.size())
        return;
    for (size_t i = 0; i < points.size(); ++i) {
        uint8_t& flags = points[i].flags;
        if (static_cast<int32_t>(i) == record.pointIndex)
            flags = static_cast<uint8_t>(record.selected ? (flags | controlPointSelected) : (flags & ~controlPointSelected));
        else if (record.selected)
            flags = static_cast<uint8_t>(flags & ~controlPointSelected);
    }
}

void ControlPointModel::addPoint(const EditorControlPoint& record, uint8_t flags, bool manual)
{
    const int32_t index = findOrCreatePair(record.imageA, record.imageB);
    MatchingImgPair& pair = *pairs[static_cast<size_t>(index)];
    pair.rmsError = -1.0;
    modified = true;
    if (record.imageA == pair.index1)
        pair.addControlPoint(record.xA, record.yA, record.xB, record.yB, manual, flags);
    else
        pair.addControlPoint(record.xB, record.yB, record.xA, record.yA, manual, flags);
}

int32_t ControlPointModel::findOrCreatePair(int32_t a, int32_t b)
{
    for (size_t i = pairs.size(); i-- > 0;) {
        const MatchingImgPair* p = pairs[i];
        if (p && ((p->index1 == a && p->index2 == b) || (p->index1 == b && p->index2 == a)))
            return static_cast<int32_t>(i);
    }
    auto pair = std::make_unique<MatchingImgPair>();
    pair->index1 = a;
    pair->index2 = b;
    pair->rmsError = -1.0;
    const InputImage* ia = images && a >= 0 && static_cast<size_t>(a) < images->size() ? (*images)[static_cast<size_t>(a)] : nullptr;
    const InputImage* ib = images && b >= 0 && static_cast<size_t>(b) < images->size() ? (*images)[static_cast<size_t>(b)] : nullptr;
    // The editor's own rule: the lens kind of the distortion decides the projection.
    auto focal = [](const InputImage* image) {
        if (!image || !image->image)
            return 1.0;
        const double width = image->image->width;
        const double fov = image->geometry.fieldOfView;
        const auto* d = image->geometry.distortion.get();
        if (d && (d->lensKind == 3 || d->lensKind == 4))
            return width * 180.0 / 3.14159265358979323846 / fov;
        return width / 2.0 / std::tan(fov * 3.14159265358979323846 / 360.0);
    };
    if (ia && ia->image)
        pair->size1 = {ia->image->width, ia->image->height};
    if (ib && ib->image)
        pair->size2 = {ib->image->width, ib->image->height};
    pair->focal1 = focal(ia);
    pair->focal2 = focal(ib);
    if (ia && ib && ia->geometry.distortion && ib->geometry.distortion) {
        pair->distortion1 = std::make_unique<KvRegistration::ImageDistortion>(*ia->geometry.distortion);
        pair->distortion2 = std::make_unique<KvRegistration::ImageDistortion>(*ib->geometry.distortion);
    }
    pairs.append(std::move(pair));
    modified = true;
    return static_cast<int32_t>(pairs.size()) - 1;
}

int32_t ControlPointModel::removeEmptyPairs()
{
    int32_t removed = 0;
    for (size_t i = pairs.pairs.size(); i-- > 0;) {
        const MatchingImgPair* p = pairs.pairs[i].get();
        if (p && !p->controlPoints.empty() && p->index1 != p->index2)
            continue;
        pairs.pairs.erase(pairs.pairs.begin() + static_cast<std::ptrdiff_t>(i));
        ++removed;
        modified = true;
    }
    return removed;
}

} // namespace vdr
