#include "io/ExifData.h"

namespace vdr {

void ExifData::clear()
{
    rawBlock.clear();
    rawBlock.shrink_to_fit();
    tags.clear();
}

void ExifData::setText(uint16_t id, std::string text)
{
    for (Tag& t : tags)
        if (t.id == id) {
            t.text = std::move(text);
            return;
        }
    tags.push_back(Tag{id, std::move(text), 0.0});
}

void ExifData::setNumber(uint16_t id, double value)
{
    for (Tag& t : tags)
        if (t.id == id) {
            t.value = value;
            return;
        }
    tags.push_back(Tag{id, {}, value});
}

const ExifData::Tag* ExifData::find(uint16_t id) const
{
    for (const Tag& t : tags)
        if (t.id == id)
            return &t;
    return nullptr;
}

bool ExifData::dateTimeOriginal(std::string& out) const
{
    const Tag* t = find(tagDateTimeOriginal);
    if (!t)
        return false;
    out = t->text;
    return true;
}

bool ExifData::orientation(int32_t& out) const
{
    const Tag* t = find(tagOrientation);
    if (!t)
        return false;
    out = static_cast<int32_t>(t->value);
    return true;
}

bool ExifData::resolution(double& out) const
{
    const Tag* t = find(tagXResolution);
    if (!t)
        return false;
    out = t->value;
    return true;
}

} // namespace vdr
