// Where the text box's tests still find it, until they move with the box.
#pragma once

#include "windows/main_window.h"
