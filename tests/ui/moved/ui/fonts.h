// Where the text box's tests still find it, until they move with the box.
#pragma once

#include "desktop/fonts.h"
#include "desktop/program_look.h"
#include "windows/face_box.h"
