#pragma once

// The names the program shows the system; copies find each other by them.
constexpr char kWindowClassName[] = "BRELLOW_CLASS";
constexpr char kWindowTitle[] = "Brellow_App";
