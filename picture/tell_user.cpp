/*
 * Passes both strings to the ANSI message box, discarding its result.
 */
#include "display_picture.h"

void TellUser(const char* text, const char* caption)
{
    MessageBoxA(nullptr, text, caption, MB_OK);
}
