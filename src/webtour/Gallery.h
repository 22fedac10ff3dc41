#pragma once

// The gallery of a tour: every panorama exported into one folder, the one
// being exported first, read back from the parameter files earlier exports
// left there.

#include <string>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace webtour {

// Writes folder + galleryName and returns its include entry {"src":
// galleryName}, also when the file could not be written (`written`, when
// given, says whether it was). When folder is the staging folder of the
// export in progress, the pages listed are those of the output folder.
QJsonObject writeGalleryFile(const std::wstring& folder, const std::wstring& galleryName,
                             const std::wstring& paramsName, const QJsonObject& location, bool* written = nullptr);
// The current panorama's entry, then one per other parameter file of the
// folder that holds a viewer object of version 4 or later.
void collectGalleryEntries(QJsonArray& entries, const std::wstring& paramsName, const std::wstring& folder,
                           const QString& shortDescription, const QJsonObject& location);
// The folder's regular files named *.json, *.jsonp or *.js, sorted by name
// without regard to case.
void listViewerParamsFiles(const std::wstring& folder, QStringList& names);
// Appends at most one entry for the file folder + fileName.
void readViewerParamsFile(QJsonArray& entries, const std::wstring& folder, const QString& fileName);
QString galleryTextOf(const QJsonObject& object);
QJsonObject locationOf(const QJsonObject& object);
void makeGalleryEntry(QJsonArray& entries, const QString& name, const QString& text, const QJsonObject& location);

} // namespace webtour
