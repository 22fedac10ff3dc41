#include "exefinder/ExefinderMain.h"

int main(int argc, char** argv)
{
    return vdr::exefinder::exefinderMain(argc, argv);
}
