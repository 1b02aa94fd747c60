#include "quit_request.h"

#include <windows.h>

namespace {

// Only the window's thread asks for a quit or posts one.
bool g_quitRequested = false;

} // namespace

void RequestQuit()
{
    g_quitRequested = true;
    PostQuitMessage(0);
}

void RepostRequestedQuit()
{
    if (g_quitRequested)
        PostQuitMessage(0);
}
