// Where the text box's tests still find it, until they move with the box.
#pragma once

#include "desktop/language.h"
