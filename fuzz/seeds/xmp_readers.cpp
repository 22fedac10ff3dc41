// Packets the program writes itself (both forms), the property text in
// element form, GPano poses and drone attitudes in the spellings the
// readers know.

#include <string>

#include "io/XmpPacket.h"
#include "support/Seeds.h"

KORVANE_FUZZ_SEEDS(xmp_readers)
{
    sink("own-gpano", vdr::buildXmpPacket(true, 4, 6000, 2000, {0, 180, -40, 60}, 12.5));
    sink("own-short", vdr::buildXmpPacket(false, 2, 4000, 1000, {10, 250, -30, 30}, 0));
    sink("own-element", "<rdf:Description><KorvaXMP:properties>-projection cylindrical -minpan 0 -maxpan 400 "
                        "\"-mintilt\" -100 -maxtilt abc</KorvaXMP:properties></rdf:Description>");
    sink("gpano-attributes", "<rdf:Description GPano:PoseHeadingDegrees=\"350.5\" GPano:PosePitchDegrees=\"-2.25\" "
                             "GPano:PoseRollDegrees=\"0.75\"/>");
    sink("gpano-elements", "<GPano:PoseRollDegrees>1</GPano:PoseRollDegrees>"
                           "<GPano:PosePitchDegrees>2</GPano:PosePitchDegrees>");
    sink("drone-attributes", "<rdf:Description drone-dji:GimbalRollDegree=\"+0.00\" drone-dji:GimbalYawDegree=\"-45.30\" "
                             "drone-dji:GimbalPitchDegree=\"-90.00\" drone-dji:FlightYawDegree=\"-44.9\"/>");
    sink("drone-elements", "<drone-dji:GimbalRollDegree>1.5</drone-dji:GimbalRollDegree>"
                           "<drone-dji:GimbalPitchDegree>-30</drone-dji:GimbalPitchDegree>"
                           "<drone-dji:GimbalYawDegree>120</drone-dji:GimbalYawDegree>");
    sink("drone-other-spellings", "drone-dji_1_:GimbalRollDegree=\"2\" dji:GimbalPitchDegree=\"3\" "
                                  "dji:GimbalYawDegree=\"4\"");
}
