#pragma once

// Keeps the libraries the program and the system's own libraries load later
// (the open dialog brings many) from being taken from the program's folder
// or the current folder, where a downloaded file may lie beside it: only the
// system folder is searched where the system allows it, else the current
// folder is left out; older systems search as they always did.
void RestrictDllSearch();
