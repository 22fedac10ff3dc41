#include "ui/MyMDIArea.h"
