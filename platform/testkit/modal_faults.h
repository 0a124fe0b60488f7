// What the test kit found wrong with the modal windows it saw run.
#pragma once
#pragma GCC visibility push(default)

#include <string>
#include <vector>

namespace qx::testkit {

// Modal dialogs and boxes found, once they ran, without an owner while the
// thread showed another window taking input, or with an owner (or one of
// its owners) taking input while they were up; clears the record. Looked
// at on every thread the kit answers on.
std::vector<std::string> TakeModalFaults();

} // namespace qx::testkit

#pragma GCC visibility pop
