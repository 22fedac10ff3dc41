// Parameter-file texts as the gallery scan hands them over: JSON with
// comments of both kinds, strings with escapes and function expressions.

#include "support/Seeds.h"

KORVANE_FUZZ_SEEDS(webtour_scanner)
{
    sink("params", "{\n\"korvaneViewer\":\n{\"onclick\": function(e){ if (e) { go('}'); } },\n"
                   "// a line comment\r\n\"node\": {\"image\": {}, /* block */ \"view\": "
                   "{\"shortdescription\": \"say \\\"hi\\\" // \\\\\"}},\n\"version\": \"4.2\"\n}\n}");
    sink("nested", "[function(a){return function(){return {};};}, 'it\\'s', \"/*\", 1 / 2]");
}
