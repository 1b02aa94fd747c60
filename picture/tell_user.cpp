#include "tell_user.h"

#include <windows.h>

void TellUser(const char* text, const char* caption)
{
    MessageBoxA(nullptr, text, caption, MB_OK);
}
