// The program's name as the desktop and the boxes show it.
#pragma once
#pragma GCC visibility push(default)

#include <string>

namespace qx::ui {

// The caption of a box given an empty one, and the desktop's title of a
// window without one: the application's name, or without one the program
// file's name without folder and extension.
std::u16string ProgramName();

} // namespace qx::ui

#pragma GCC visibility pop
