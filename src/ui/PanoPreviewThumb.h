#pragma once

#include "view/PanoPreviewThumb.h"
