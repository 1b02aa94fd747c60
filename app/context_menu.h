#pragma once

#include <windows.h>

// Opens the context menu at the press and carries out the chosen command.
void RunContextMenu(HWND hwnd, LPARAM lParam);
