#pragma once

// The part of the process's command line that WinMain works from: the line
// without the program's name and the separators after it. A name that
// begins with a double quote runs to the next double quote, which goes with
// it, or to the end of the line; any other name is the run of bytes above
// 0x20 at the start (none if the line starts with a blank). Every byte from
// 0x01 to 0x20 after the name is skipped; blanks at the end stay. Bytes
// compare as unsigned values, so letters above 0x7F are never taken for
// blanks. Points into line; null only for a null line.
const char* CommandTail(const char* line);
