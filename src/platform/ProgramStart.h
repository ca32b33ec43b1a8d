#pragma once

#include <string>
#include <string_view>

namespace cnf {

// Ignores signo while this program runs; StartProgram gives the started
// program the disposition this one inherited.
void IgnoreSignalUntilStart(int signo);

// The path exec should take for the program name: "./NAME" when the current
// folder holds anything of that name (a program lives beside its data), else
// the bare name, looked up in PATH.
std::string ProgramPath(std::string_view name);

// Why a program could not be started, and the shells' exit status for it:
// 127 not found, 126 found but not runnable.
struct StartFailure {
  std::string reason;  // "./QX: Permission denied"
  int status = 127;
};

// Replaces this process with the named program, without arguments beyond its
// name, the inherited signal dispositions put back. Returns only when it could
// not be started. A "./NAME" that exists but cannot run is reported as such,
// never passed over for another program of that name in PATH.
StartFailure StartProgram(std::string_view name);

// The shells' exit status for a program that could not be started:
// 127 not found, 126 found but not runnable.
int StartFailureStatus(int error);

}  // namespace cnf
