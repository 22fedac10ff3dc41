#pragma once

// How the process ends when it is interrupted (SIGINT, SIGTERM, SIGHUP):
// not in the middle of its files, but after removing what only this process
// would have finished, so that an interrupted run leaves the earlier outputs
// as they were and nothing of its own in the temp and output folders.
//
// What is unfinished is found through the descriptors the process holds
// open: a work folder and an export's staging folder are held by their lock
// file, an output's temporary by its own descriptor. So the copies of the
// file code that other libraries link (the web export's) are covered as
// well, and nothing another process or the user made is ever touched.

namespace vdr::platform {

// From now on SIGINT, SIGTERM and SIGHUP end the process with exit code 128
// plus the signal's number (130, 143, 129) once removeOwnUnfinishedFiles has
// run. The handler only notes the signal and wakes a thread of its own,
// which does the removing; a second signal ends the process at once. A
// signal the process was started ignoring (nohup) stays ignored. False when
// the handlers could not be installed: the signals then keep their defaults.
// Once per process; later calls answer as the first did.
bool endOnInterruption();

// Removes the work folders and the staging folders this process holds (and
// the folder of the work folders once it is empty), and the temporaries of
// its outputs that are not in place yet. A staging folder whose entries
// have begun to move into place is a page half put in place: it is left to
// finish for at most waitMilliseconds (it is a few renames), and past that
// finished here, so that nothing of the run is left beside the page. The
// number of entries removed.
int removeOwnUnfinishedFiles(int waitMilliseconds);

} // namespace vdr::platform
