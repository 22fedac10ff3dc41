// Lists saved by the database itself: each input type, and the hand-edited
// shapes the reader also takes (bare LF, no crop factor, no last line end).

#include <string>

#include "panorama/CameraDatabase.h"
#include "support/FuzzSupport.h"
#include "support/Seeds.h"

KORVANE_FUZZ_SEEDS(camera_database)
{
    vdr::CameraDatabase database;
    database.entries.push_back({"Canon", "EOS 5D", "Canon", "Canon EOS 5D", 24.0, 105.0, 24.0, 105.0, 1.0, 0});
    database.entries.push_back({"Nikon", "D7000", "NIKON CORPORATION", "NIKON D7000", 0.0, 0.0, 0.0, 0.0, 1.5, 1});
    database.entries.push_back({"Sony", "RX100", "SONY", "DSC-RX100", 0.0, 0.0, 0.0, 0.0, 1.0, 2});
    const korvane::fuzz::TemporaryFile file;
    database.save(file.path());
    sink("saved", file.contents());
    sink("hand-edited", "Fujifilm\tX100\tFUJIFILM\tX100\t23.00\t23.00\t35.00\t35.00\t\n"
                        "Olympus\tE-M5\tOLYMPUS IMAGING CORP.\tE-M5\t12.0\t50.0\t24.0\t100.0\t2.0\t1\t\t");
}
