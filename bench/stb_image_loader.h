#pragma once

// The job done the way a user of stb_image would do it: load the file with
// the library, then bring its pixels into the display layout (blue, green,
// red, zero), rows in the order the library gives them (top row first).

#include "display_block.h"

bool LoadWithStbImage(const char* path, DisplayBlock* out);
