#pragma once

// Shared by the resource script and the code.
#define IDI_APP 101
#define IDR_CONTEXT_MENU 102

#define ID_CLOSE 40001
#define ID_CLOSE_ALL 40002
#define ID_GIVE_SPEED 40003
