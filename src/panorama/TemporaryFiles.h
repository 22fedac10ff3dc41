#pragma once

// The work files of the panoramas in the private temp folder. Every path
// that deletes such a file goes through deleteTemporaryFile, which removes
// only what this process made there: a record that names anything else
// (a source image, a file outside the folder, a file a project file named)
// is emptied and the file is left alone.

#include <string>

namespace vdr {

struct LinkedFileRef;
class tbaseImageData;

// Records a file this process just created in the temp folder.
void noteCreatedTemporaryFile(const std::wstring& path);
// Whether the path is one this process created and still owns.
bool isOwnTemporaryFile(const std::wstring& path);

// Writes the image as a BMP work file (created exclusively, a stale file of
// that name removed first) and records it as this process's.
bool saveTemporaryBmp(const tbaseImageData& image, const std::wstring& path, bool fourChannels);

// Removes the file when it is this process's own, directly inside the temp
// folder (lexically, and that folder is no symbolic link); otherwise only a
// job-log line. True when the file was removed.
bool removeTemporaryFile(const std::wstring& path);

// For a record whose file is a temporary copy (keepFile false): removes it as
// removeTemporaryFile does. Every record with a path is emptied afterwards
// unless it names a kept source file.
void deleteTemporaryFile(LinkedFileRef& ref);

} // namespace vdr
