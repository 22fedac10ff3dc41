#pragma once

// How a project refers to its input images, graphics and hotspot bitmaps.
// So that a project folder can be moved together with its files, a file in
// the project's own folder is stored by its bare name, and the readers look
// for a missing file next to the project file and then in a folder the user
// points to. Paths use "/"; stored paths of Windows-made projects may hold
// "\", which counts as a separator too.

#include <string>
#include <vector>

namespace vdr {

// The folder in which the project being read looks for missing files, ending
// in "/" (empty: none). The project reader sets it before it reads; a folder
// the user points to replaces it for the rest of the reading. Only one
// project is read at a time, on the GUI thread.
extern std::wstring projectImageFolder;

// True for a regular file that opens for reading (a folder opens too on
// Linux, but is no file).
bool fileExists(const std::wstring& path);

// What a path names that exists but is no regular file, so that a message
// can say what it found there instead of calling it missing (a pipe or a
// device would block or stream forever if it were opened as an image).
enum class NonFileKind { None, Folder, Pipe, Device, Other };
NonFileKind nonFileKind(const std::wstring& path);

// What the writer stores for `file` in the project `projectFile`: its bare
// name when both lie in the same folder (also when neither names a folder),
// else `file` unchanged. Folders compare case-sensitively, as Linux names do.
std::wstring projectRelativePath(const std::wstring& projectFile, const std::wstring& file);

// The path to read a stored file from, or empty when it cannot be found:
// the stored path as it is, then with every "\" as "/", then the file's name
// in `projectFolder`, then in the folders the user points to through the
// relocateMissingImage entry of the callback table until one holds the file
// (which then becomes projectImageFolder) or the user cancels.
std::wstring resolveProjectFilePath(const std::wstring& stored, const std::wstring& projectFolder);

// Completes every relative path with `folder` (the project file's folder).
// Nothing changes the process's current folder.
void completeImagePaths(std::vector<std::wstring>& paths, const std::wstring& folder);

// An output path a project stores, as the project read from `projectFile`
// means it: a relative one (its "\" read as "/") below the project file's
// folder, wherever the program runs; an absolute one as it is.
std::wstring storedOutputPath(const std::wstring& stored, const std::wstring& projectFile);
// Whether the path lies outside the folder of `projectFile` (its links and
// ".." resolved, also those of a file not yet there): a stored output there
// is said before anything is written.
bool outsideProjectFolder(const std::wstring& path, const std::wstring& projectFile);
// The text that says so in the user's language, naming where the output
// lands (links and ".." resolved) and the project's folder; the same in
// English for the console.
std::wstring outsideProjectFolderText(const std::wstring& path, const std::wstring& projectFile);
std::wstring outsideProjectFolderNote(const std::wstring& path, const std::wstring& projectFile);

} // namespace vdr
