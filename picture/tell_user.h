#pragma once

// The one place that tells the user something: a message box with no owner,
// which waits until it is dismissed. The tests link their own definition, so
// that no box ever waits for them.
void TellUser(const char* text, const char* caption);
