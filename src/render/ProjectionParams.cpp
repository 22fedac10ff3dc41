#include "render/ProjectionParams.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QtGlobal>

#include "render/MatrixOps.h"

namespace vdr {

namespace {

using std::numbers::pi;
constexpr double cylindricalPitchLimit = 1.3962634015954636; // 80 degrees
constexpr double oneDegree = 0.017453292519943295;
constexpr double planetFovMax = 3.132866007329821;  // 179.5 degrees
constexpr double fisheyeHalfFovMax = 1.4835298641951802; // 85 degrees

} // namespace

std::string projectionDisplayName(int32_t kind)
{
    switch (kind) {
    case projectionNone: return "-";
    case projectionRectilinear: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Perspektivisch (Rectilinear)");
    case projectionCylindrical: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Zylindrisch");
    case projectionSpherical: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Sphärisch");
    case projectionLittlePlanet: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Little Planet (Stereographisch)");
    case projectionMercator: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Mercator");
    case projectionTransverseMercator: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Transversal Mercator");
    case projectionPannini: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Pannini");
    case projectionPlanar: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Planar (Dokument)");
    case projectionMiller: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Miller");
    case projectionGall: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Gall (Stereographisch)");
    case projectionTransverseSpherical: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Transversal Sphärisch (Cassini)");
    case projectionTransverseCylindrical: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Transversal Zylindrisch");
    case projectionTransverseMiller: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Transversal Miller");
    // The user interface has always shown this spelling; saved presets and
    // translations key on it.
    case projectionTransverseGall: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Transversal Gall (Stereograpisch)");
    case projectionFisheyeEquidistant: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Fischauge (Equidistant)");
    case projectionFisheyeOrthographic: return QT_TRANSLATE_NOOP("BatchRenderEntry", "Fischauge (Orthographisch)");
    default: return "?";
    }
}

bool isIdentityMatrix(const ProjectionMatrix& m)
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != ((i % 5 == 0) ? 1.0 : 0.0))
            return false;
    return true;
}

void tProjectionParams::reset()
{
    width = height = focal = 0.0;
    param1 = param2 = param3 = param4 = param5 = 0.0;
    isIdentity = true;
    matrix = identityMatrix4;
    matrix2 = identityMatrix4;
    distortion = nullptr;
    camera = nullptr;
    kind = projectionNone;
    yawMin = 0.0;
    yawMax = 2.0 * pi;
    pitchMin = -pi / 2.0;
    pitchMax = pi / 2.0;
    aux.fill(0.0);
    offset = yawOffset = pitchOffset = 0.0;
}

void tProjectionParams::updateDerivedSize()
{
    centreX = (width - 1.0) / 2.0;
    centreY = (height - 1.0) / 2.0;
    halfDiagonal = std::sqrt(width * width + height * height) / 2.0;
    invHalfDiagonal = 1.0 / halfDiagonal;
    halfShortSide = std::min(width, height) / 2.0;
    halfLongSide = std::max(width, height) / 2.0;
}

tProjectionParams& tProjectionParams::init(int32_t kindIn, double widthIn, double heightIn, double focalIn,
                                           double p1, double p2, const double* matrixIn,
                                           const KvRegistration::ImageDistortion* distortionIn,
                                           const CameraGeometry* cameraIn, double p3, double p4, double p5,
                                           const double* auxIn)
{
    width = widthIn;
    height = heightIn;
    focal = focalIn;
    param1 = p1;
    param2 = p2;
    param3 = p3;
    param4 = p4;
    param5 = p5;
    kind = kindIn;
    distortion = distortionIn;
    camera = cameraIn;
    if (matrixIn)
        std::copy(matrixIn, matrixIn + 16, matrix.begin());
    else
        matrix = identityMatrix4;
    matrix2 = identityMatrix4;

    yawMin = 0.0;
    yawMax = 2.0 * pi;
    if (kind == projectionCylindrical) {
        pitchMin = -cylindricalPitchLimit;
        pitchMax = cylindricalPitchLimit;
    } else {
        pitchMin = -pi / 2.0;
        pitchMax = pi / 2.0;
    }
    isIdentity = isIdentityMatrix(matrix);
    updateDerivedSize();

    if (kind == projectionLittlePlanet && param4 > 0.0) {
        param5 = param4;
        const double fov = std::clamp(param4, oneDegree, planetFovMax);
        param4 = 0.25 / std::tan(fov / 2.0);
    }
    if ((kind == projectionFisheyeEquidistant || kind == projectionFisheyeOrthographic) && param4 != 0.0) {
        const double c = std::clamp(param4, oneDegree, fisheyeHalfFovMax);
        focal = 0.5 * std::max(width, height) / std::tan(c);
        if (kind == projectionFisheyeOrthographic)
            param4 = std::min(param4, pi / 2.0);
    }
    if (kind == projectionPannini)
        matrix2 = mat4Mul(rotationY4(param1), rotationX4(param2));

    if (auxIn)
        std::copy(auxIn, auxIn + 9, aux.begin());
    else
        aux.fill(0.0);
    offset = 0.0;
    yawOffset = 0.0;
    pitchOffset = 0.0;
    return *this;
}

} // namespace vdr
