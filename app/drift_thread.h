#pragma once

// Body of each drift thread: moves the window leftwards for ever.
void __cdecl DriftThread(void* argument);
