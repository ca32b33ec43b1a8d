#pragma once

#include <string>
#include <string_view>

namespace cnf {

// The path exec should take for the program name: "./NAME" when the current
// folder holds an executable of that name (a program lives beside its data),
// else the bare name, looked up in PATH.
std::string ProgramPath(std::string_view name);

// Replaces this process with the named program, without arguments beyond its
// name. Returns only when it could not be started, with the errno of the failure.
int StartProgram(std::string_view name);

// The shells' exit status for a program that could not be started:
// 127 not found, 126 found but not runnable.
int StartFailureStatus(int error);

}  // namespace cnf
