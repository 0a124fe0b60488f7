// Ids of the configuration transfer window, which the transfer library
// (loaded by name) shows in the main program.
#pragma once

namespace transfer_window {

constexpr int kConfigWindow = 273; // the dialog
constexpr int kFileGrid = 1252;
constexpr int kEditButton = 1266;
constexpr int kReceiveCurrent = 1411;

} // namespace transfer_window
