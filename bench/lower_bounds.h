#pragma once

// What loading a picture cannot go below, for the benchmarks to set our
// decoder against. Both read only the trusted files the benchmarks write.

#include "display_block.h"

// The limit of any loader: one fread of the whole file into a fresh block,
// then one pass writing the 4-byte display pixels into a fresh display block.
bool LoadAtLimit(const char* path, DisplayBlock* out);

// The memory work the decoder's structure itself asks for, with no per-pixel
// work: one read per row (through a stream buffer of the decoder's size, as
// the decoder reads) into a fresh staging block, one plain pass copying
// the rows into a fresh image block, then one plain pass (no byte reordering)
// writing a fresh display block, each block freed when the next is done.
bool LoadAtDesignFloor(const char* path, DisplayBlock* out);
