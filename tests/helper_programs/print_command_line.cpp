// Prints the command line WinMain receives, between angle brackets, so a
// test can see exactly what a way of starting a program hands it.
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    std::printf("<%s>\n", commandLine ? commandLine : "(null)");
    return 0;
}
