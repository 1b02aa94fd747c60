#pragma once

// Ending the message loop from inside a system loop. The pop-up menu's and
// the window move's own loops take a quit message posted while they run and
// end on it, so the message loop in WinMain never sees it. A quit asked for
// is therefore remembered, and posted again once such a loop has returned.

// Posts a quit message and remembers that one was asked for.
void RequestQuit();
// Posts the quit message again if one was asked for; called after each call
// that runs a system loop.
void RepostRequestedQuit();
