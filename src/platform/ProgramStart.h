#pragma once

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace cnf {

// Ignores signo while this program runs; StartProgram gives the started
// program the disposition this one inherited.
void IgnoreSignalUntilStart(int signo);

// The path exec should take for the program name: "./NAME" when the current
// folder holds anything of that name (a program lives beside its data), else
// the bare name, looked up in PATH.
std::string ProgramPath(std::string_view name);

// Replaces this process with the named program, without arguments beyond its
// name, the inherited signal dispositions put back. Returns only when it could
// not be started, with why ("./QX: Permission denied"). A "./NAME" that exists
// but cannot run is reported as such, never passed over for another program of
// that name in PATH.
Failure StartProgram(std::string_view name);

// The shells' exit status for a program that could not be started, from the
// errno of its failure: 127 not found, 126 found but not runnable.
int StartFailureStatus(int error);

}  // namespace cnf
