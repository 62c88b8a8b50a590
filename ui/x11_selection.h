// Where the text box still finds the primary selection, until it moves into a
// folder of its own beside the desktop layer.
#pragma once

#include "desktop/x11_selection.h"
