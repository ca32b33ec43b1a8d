#pragma once

#include <string>
#include <string_view>

namespace cnf {

// The erase screen's interface speaks in DOS numbers: result = -1 when the
// named file can be opened for reading, else 0 (a missing file, a directory,
// no permission). A device, FIFO or socket counts as there (-1) without being
// opened. Nothing is created.
void FileExists(std::string_view name, int& result);
// Deletes the named ordinary file (or a symbolic link to one) with
// DeleteOrdinaryFile: result = 0 when deleted, else its failure as a DOS error
// number (2 file not found, 3 path not found, 4 too many open files, 5 access
// denied, also for a directory, device, FIFO or socket, which are never
// deleted; 8 not enough memory; 31 general failure for any other reason).
void DeleteFile(std::string_view name, int& result);
// The DOS error number for a reason (errno) of the system; never the errno itself.
int DosErrorNumber(int error);

}  // namespace cnf
