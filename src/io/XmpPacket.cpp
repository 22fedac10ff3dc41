#include "io/XmpPacket.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "platform/Locale.h"

namespace vdr {

namespace {

constexpr const char* kPacketBegin = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>";
constexpr const char* kPacketEnd = "<?xpacket end=\"w\"?>";
constexpr const char* kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr const char* kGPanoNamespace = "http://ns.google.com/photos/1.0/panorama/";

// Appends printf-style text; the caller has installed the C locale.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        const size_t start = out.size();
        out.resize(start + size_t(length) + 1);
        std::vsnprintf(out.data() + start, size_t(length) + 1, format, again);
        out.resize(start + size_t(length));
    }
    va_end(again);
}

// The integer part of a double, held inside the int range (extents of
// zero or near zero would otherwise overflow the conversion).
int truncateToInt(double value)
{
    if (!(value > double(std::numeric_limits<int>::min())))
        return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
    if (!(value < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(value);
}

// The size of the whole sphere side the cropped side covers `extent` degrees
// of; never below the cropped size. Without an extent the image is taken as
// the whole side.
int fullSize(int size, double fullDegrees, double extent)
{
    if (!(extent > 0.0))
        return size;
    const int full = truncateToInt(double(size) * fullDegrees / extent + 0.5);
    return full < size ? size : full;
}

void appendLongForm(std::string& out, const std::string& properties, int width, int height,
                    const PanoramaExtent& extent, double heading)
{
    const int fullWidth = fullSize(width, 360.0, extent.panTo - extent.panFrom);
    const int fullHeight = fullSize(height, 180.0, extent.tiltBottom - extent.tiltTop);
    const int left = int((int64_t(fullWidth) - width) / 2);
    const int top = truncateToInt((extent.tiltTop + 90.0) * double(fullHeight) * (1.0 / 180.0));

    appendf(out, "%s\n", kPacketBegin);
    out += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Adobe XMP Core 5.1.0-jc003\">\n";
    appendf(out, "  <rdf:RDF xmlns:rdf=\"%s\">\n", kRdfNamespace);
    out += "    <rdf:Description rdf:about=\"\"\n";
    appendf(out, "      xmlns:KorvaXMP=\"%s\"\n", kKorvaXmpNamespace);
    appendf(out, "      xmlns:GPano=\"%s\"\n", kGPanoNamespace);
    appendf(out, "    KorvaXMP:properties=\"%s\"\n", properties.c_str());
    out += "    GPano:ProjectionType=\"equirectangular\"\n";
    out += "    GPano:UsePanoramaViewer=\"True\"\n";
    appendf(out, "    GPano:StitchingSoftware=\"%s\"\n", kStitchingSoftwareText);
    appendf(out, "    GPano:CroppedAreaImageWidthPixels=\"%d\"\n", width);
    appendf(out, "    GPano:CroppedAreaImageHeightPixels=\"%d\"\n", height);
    appendf(out, "    GPano:FullPanoWidthPixels=\"%d\"\n", fullWidth);
    appendf(out, "    GPano:FullPanoHeightPixels=\"%d\"\n", fullHeight);
    appendf(out, "    GPano:CroppedAreaLeftPixels=\"%d\"\n", left);
    appendf(out, "    GPano:CroppedAreaTopPixels=\"%d\"\n", top);
    appendf(out, "    GPano:PoseHeadingDegrees=\"%.1f\"/>\n", heading);
    out += "  </rdf:RDF>\n";
    out += "</x:xmpmeta>";
}

void appendShortForm(std::string& out, const std::string& properties)
{
    out += kPacketBegin;
    out += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">";
    appendf(out, "<rdf:RDF xmlns:rdf=\"%s\">", kRdfNamespace);
    appendf(out, "<rdf:Description rdf:about=\"\" xmlns:KorvaXMP=\"%s\" KorvaXMP:properties=\"%s\" />",
            kKorvaXmpNamespace, properties.c_str());
    out += "</rdf:RDF></x:xmpmeta>";
}

} // namespace

std::string buildXmpPacket(bool writeGPano, int projection, int width, int height, const PanoramaExtent& extent,
                           double heading)
{
    if (projection != kXmpProjectionCylindrical && projection != kXmpProjectionSpherical)
        return {};
    // Numbers in files use a decimal point; only this thread's formatting
    // changes, never the process-wide locale.
    platform::ScopedThreadLocale cLocale(platform::ScopedThreadLocale::Kind::C);

    std::string properties;
    appendf(properties, "-minpan %.4f -maxpan %.4f -mintilt %.4f -maxtilt %.4f -projection %s", 0.0,
            extent.panTo - extent.panFrom, extent.tiltTop, extent.tiltBottom,
            projection == kXmpProjectionSpherical ? "spherical" : "cylindrical");

    std::string packet;
    packet.reserve(kXmpPacketSize);
    if (projection == kXmpProjectionSpherical && writeGPano)
        appendLongForm(packet, properties, width, height, extent, heading);
    else
        appendShortForm(packet, properties);

    const size_t end = std::char_traits<char>::length(kPacketEnd);
    if (packet.size() + end > kXmpPacketSize)
        return {};
    packet.append(kXmpPacketSize - end - packet.size(), ' ');
    packet += kPacketEnd;
    return packet;
}

} // namespace vdr
