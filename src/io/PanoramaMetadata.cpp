#include "io/PanoramaMetadata.h"

#include "panorama/CameraDatabase.h"

namespace vdr {

namespace {

// The Exif 35 mm focal length, 0 when absent.
double exifFocal35(ExifData& exif)
{
    double e35 = 0.0;
    return exif.focalLength35mm(e35) ? e35 : 0.0;
}

// The camera database's 35 mm value for this camera and focal length; false
// without a database or a match.
bool databaseFocal35(const std::string& make, const std::string& model, double focal, double e35, double& out)
{
    CameraDatabase* database = globalCameraDatabase();
    double focalAsked = focal;
    double value = 0.0;
    if (!database || !database->lookupFocalLength(make, model, &focalAsked, &value, e35))
        return false;
    out = value;
    return true;
}

// A rational with a zero denominator reads (and is kept) as n / 1.
double rationalValue(uint32_t numerator, uint32_t& denominator)
{
    if (denominator == 0)
        denominator = 1;
    return double(numerator) / double(denominator);
}

double dmsDegrees(GeoLocation::Dms& dms)
{
    return rationalValue(dms[0], dms[1]) + rationalValue(dms[2], dms[3]) / 60.0 + rationalValue(dms[4], dms[5]) / 3600.0;
}

} // namespace

PanoramaMetadata::PanoramaMetadata() = default;
PanoramaMetadata::~PanoramaMetadata() = default;

void PanoramaMetadata::readCamera(ExifData* exif)
{
    cameraDbMaker.clear();
    cameraDbModel.clear();
    exifMake.clear();
    exifModel.clear();
    focalLengthMm = 0.0;
    focalLength35mm = 0.0;
    if (!exif)
        return;
    exif->makeAndModel(exifMake, exifModel);
    double focal = 0.0;
    if (exif->focalLength(focal))
        focalLengthMm = focal;
    const double e35 = exifFocal35(*exif);
    double x = e35;
    databaseFocal35(exifMake, exifModel, focalLengthMm, e35, x);
    if (x == 0.0)
        return;
    focalLength35mm = x;
    if (focalLengthMm != 0.0)
        if (const CameraDatabase* database = globalCameraDatabase())
            database->findModel(exifMake, exifModel, &cameraDbMaker, &cameraDbModel);
}

void PanoramaMetadata::readGps(const ExifData& exif)
{
    GeoLocation& g = geotag;
    ExifTag::Values dms{};
    char ref[2] = {0, 0};
    if (exif.gpsLatitude(dms, ref)) {
        g.latitudeDms = dms;
        g.latitudeRef[0] = ref[0];
        g.latitudeRef[1] = 0;
        g.positionValid = true;
        g.latitude = dmsDegrees(g.latitudeDms);
        if (ref[0] == 'S')
            g.latitude = -g.latitude;
        g.positionChanged = false;
    }
    if (exif.gpsLongitude(dms, ref)) {
        g.longitudeDms = dms;
        g.longitudeRef[0] = ref[0];
        g.longitudeRef[1] = 0;
        g.positionValid = true;
        g.longitude = dmsDegrees(g.longitudeDms);
        if (ref[0] == 'W')
            g.longitude = -g.longitude;
        g.positionChanged = false;
    }
    uint32_t altitude[2] = {0, 0};
    uint8_t altitudeRef = 0;
    if (exif.gpsAltitude(altitude, altitudeRef)) {
        g.altitudeRational[0] = altitude[0];
        g.altitudeRational[1] = altitude[1];
        g.altitudeRef = altitudeRef;
        g.altitudeValid = true;
        g.altitude = rationalValue(g.altitudeRational[0], g.altitudeRational[1]);
        if (altitudeRef != 0)
            g.altitude = -g.altitude;
        g.altitudeChanged = false;
    }
    if (const ExifTag* direction = exif.find(kExifTagGpsImageDirection)) {
        g.directionRational[0] = direction->values[0];
        g.directionRational[1] = direction->values[1];
        g.direction = rationalValue(g.directionRational[0], g.directionRational[1]);
        g.directionValid = true;
        g.directionChanged = false;
    }
}

bool exifFocalInfo(double& focal, double& focal35, ExifData* exif)
{
    if (!exif)
        return false;
    std::string make, model;
    exif->makeAndModel(make, model);
    double exifFocal = 0.0;
    if (exif->focalLength(exifFocal))
        focal = exifFocal;
    double e35 = exifFocal35(*exif);
    if (focal > 0.0)
        databaseFocal35(make, model, focal, e35, e35);
    focal35 = e35;
    return true;
}

} // namespace vdr
