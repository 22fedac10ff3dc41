// The XMP readers over a packet text as the plug-in host hands it over
// (UTF-8 bytes decoded to wide text): the program's own properties with
// their word splitter, the GPano pose and the drone attitude. The first 33
// bytes also make a packet through the writer, which must read back as
// written.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/Helpers.h"
#include "io/XmpPacket.h"
#include "io/XmpReaders.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

namespace {

constexpr double kUnset = -12345.0;

bool within(double v, double low, double high)
{
    return v >= low && v <= high;
}

// What the reader must give for a value the writer formatted with "%.4f".
double asWritten(double value, double low, double high)
{
    char text[512];
    std::snprintf(text, sizeof text, "%.4f", value);
    const double v = std::strtod(text, nullptr);
    if (!(v >= low))
        return low;
    return v > high ? high : v;
}

double doubleAt(const uint8_t* p)
{
    double v = 0.0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void readersHoldTheirPromises(const std::wstring& xmp)
{
    double minpan = kUnset, maxpan = kUnset, mintilt = kUnset, maxtilt = kUnset;
    int projection = -99;
    if (vdr::parseXmpProperties(xmp, minpan, maxpan, mintilt, maxtilt, projection)) {
        check(within(minpan, 0, 360) && within(maxpan, 0, 360), "a pan outside 0 ... 360");
        check(within(mintilt, -90, 90) && within(maxtilt, -90, 90), "a tilt outside -90 ... 90");
        check(projection == 0 || projection == 1, "true with an unknown projection");
    }

    double heading = kUnset, pitch = kUnset, roll = kUnset;
    if (vdr::readGPanoPose(xmp, heading, pitch, roll))
        check(pitch != kUnset && roll != kUnset, "pose true without roll and pitch");

    double yaw = kUnset;
    pitch = roll = kUnset;
    if (vdr::readDroneAttitude(xmp, yaw, pitch, roll)) {
        check(yaw != kUnset && pitch != kUnset && roll != kUnset, "attitude true without all three");
        if (pitch == 90.0 || pitch == 270.0 || pitch == -90.0)
            check(roll == 0.0, "a gimbal straight down kept its roll");
    }

    const auto words = vdr::splitProperties(xmp);
    check(!words.empty(), "no last word");
    size_t characters = 0;
    for (const std::wstring& w : words)
        characters += w.size();
    check(characters <= xmp.size(), "the words hold more than the text");
}

void packetReadsBack(const uint8_t* data)
{
    const vdr::PanoramaExtent extent{doubleAt(data), doubleAt(data + 8), doubleAt(data + 16), doubleAt(data + 24)};
    const bool gpano = data[32] & 1;
    const int projection = data[32] & 2 ? vdr::kXmpProjectionSpherical : vdr::kXmpProjectionCylindrical;
    const int width = 1 + (data[32] >> 2) * 37;
    const std::string packet = vdr::buildXmpPacket(gpano, projection, width, width / 2 + 1, extent, extent.panFrom);
    if (packet.empty())
        return;
    check(packet.size() == vdr::kXmpPacketSize, "a packet of another size");
    double minpan = kUnset, maxpan = kUnset, mintilt = kUnset, maxtilt = kUnset;
    int readProjection = -99;
    check(vdr::parseXmpProperties(vdr::fromUtf8(packet), minpan, maxpan, mintilt, maxtilt, readProjection),
          "a written packet does not read back");
    check(minpan == 0.0, "minpan is not 0");
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    check(same(maxpan, asWritten(extent.panTo - extent.panFrom, 0, 360)), "maxpan reads back changed");
    check(same(mintilt, asWritten(extent.tiltTop, -90, 90)), "mintilt reads back changed");
    check(same(maxtilt, asWritten(extent.tiltBottom, -90, 90)), "maxtilt reads back changed");
    check(readProjection == (projection == vdr::kXmpProjectionSpherical ? 0 : 1), "the projection reads back changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Packets the plug-ins read are bounded; a large text only slows the
    // linear searches down.
    if (size > 65536)
        return 0;
    readersHoldTheirPromises(vdr::fromUtf8(std::string(reinterpret_cast<const char*>(data), size)));
    if (size >= 33)
        packetReadsBack(data);
    return 0;
}
