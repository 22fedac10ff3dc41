#pragma once

// The three folders every part of the program appends file names to: where
// the program lies, the per-user settings folder and the user's Documents
// folder. Each ends in "/" once set (Documents may stay empty); start-up sets
// them once.

#include <string>

#include <QString>

namespace vdr {

// The program folder from QCoreApplication::applicationDirPath(); the
// settings folder from Qt's per-user INI store of the organisation and
// application names, followed by "Korvane3/" (created with its parents when
// missing); Documents from Qt's standard location, or empty. The program
// and plug-in code are told both folders.
void initProgramFolders();
// The same with a given program folder (tests).
void initProgramFolders(const QString& applicationFolder);

// Where the settings folder lies, ending in "/", without making it: for a
// run that is to write nothing.
std::wstring settingsFolderLocation();

const std::wstring& programFolderPath();
const std::wstring& settingsFolderPath();
const std::wstring& documentsFolderPath();

// A folder with exactly one trailing "/" ("/" stays "/"; empty stays empty).
std::wstring folderWithSlash(const QString& folder);

} // namespace vdr
