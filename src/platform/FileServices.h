#pragma once

#include <string>
#include <string_view>

namespace cnf {

// result = -1 when the named file can be opened for reading, else 0 (a
// missing file, a directory, no permission). A device, FIFO or socket counts
// as there (-1) without being opened. Nothing is created.
void FileExists(std::string_view name, int& result);
// Deletes the named ordinary file (or a symbolic link to one): result = 0 when
// deleted, else a DOS-style error number (2 file not found, 3 path not found,
// 5 access denied, also for a directory, device, FIFO or socket, which are never
// deleted; or another non-zero number).
void DeleteFile(std::string_view name, int& result);
// A few words for a DOS-style error number of DeleteFile ("access denied").
std::string DosErrorText(int number);

}  // namespace cnf
