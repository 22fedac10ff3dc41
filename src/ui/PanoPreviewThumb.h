#pragma once

// The overview thumbnail is one of the views.
#include "view/PanoPreviewThumb.h"
