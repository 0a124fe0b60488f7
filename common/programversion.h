// The version block of the running program's own file.
#pragma once

#include <windows.h>

#include <vector>

// The whole block, for VerQueryValue; empty when the program's file name or
// its block cannot be read.
std::vector<BYTE> ReadProgramVersionBlock();
