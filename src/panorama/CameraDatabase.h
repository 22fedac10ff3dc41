#pragma once

// The camera list of "camdb.dat": maps a camera, named by its images' Exif
// make and model, to a display name and to the relation between its real and
// its 35 mm equivalent focal length. One global database is built at start-up
// from the program-folder and the user copy of the file.
//
// File: one entry per line, the fields of CameraDatabaseEntry in order, each
// followed by a TAB, a second TAB after inputType, lines ending in CR LF
// (a bare LF and a last line without one are read too). Numbers use '.'.
//
// Lookups come from images loading in parallel: the cached entry is guarded
// by a lock. Saving, copying and replacing the list happen on the GUI thread
// while no images load.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vdr {

struct CameraDatabaseEntry {
    std::string maker;
    std::string model;
    std::string exifMake;
    std::string exifModel;
    double minFocal = 0.0;
    double maxFocal = 0.0;
    double minFocal35 = 0.0;
    double maxFocal35 = 0.0;
    double cropFactor = 1.0;
    // 0: equivalent focal lengths given; 1: crop factor given; 2: take the
    // 35 mm value from each image's Exif data.
    int32_t inputType = 0;
};

class CameraDatabase {
public:
    // Longest text a field may hold; longer lines are skipped.
    static constexpr size_t maxFieldLength = 1023;

    CameraDatabase() = default;
    // Loads both files, the user copy first, so that its entries win over the
    // program folder's (a missing file adds nothing).
    CameraDatabase(const std::wstring& programPath, const std::wstring& userPath);

    bool lookupFocalLength(const std::string& exifMake, const std::string& exifModel, double* focal,
                           double* focal35, double exifFocal35);
    bool findModel(const std::string& exifMake, const std::string& exifModel, std::string* maker,
                   std::string* model) const;
    int32_t indexOf(const std::string& exifMake, const std::string& exifModel) const;
    // Writes the global list (this list when there is none) to path + "2",
    // then renames it over `path`; the temporary file is removed on failure.
    bool save(const std::wstring& path);
    std::unique_ptr<CameraDatabase> copyUserList() const;

    // Appends the entries of one file; false when it cannot be read.
    bool load(const std::wstring& path);
    void sort();
    void invalidateCache();

    std::vector<CameraDatabaseEntry> entries;
    std::wstring programPath;
    std::wstring userPath;

private:
    mutable std::mutex cacheMutex;
    CameraDatabaseEntry cached;
    bool cacheValid = false;
};

// The model text without the make, "FinePix " and "Digital Camera "
// prefixes and the trailing " DIGITAL" of Canon EOS names.
std::string normaliseModel(const std::string& model, const std::string& make);
// Whether an entry describes the camera of an image's Exif make and model.
bool cameraMatches(const CameraDatabaseEntry& entry, const std::string& make, const std::string& model);

// The process-wide database (null until the application installs one).
CameraDatabase* globalCameraDatabase();
void setGlobalCameraDatabase(std::unique_ptr<CameraDatabase> database);

} // namespace vdr
