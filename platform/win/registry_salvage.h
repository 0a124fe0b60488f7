// What a settings store that was set aside still holds: the registry store
// moves a hive file it cannot read whole aside (TakeRegistrySetAsides), and
// start-up reads from that copy what it can.
#pragma once
#pragma GCC visibility push(default)

#include <string>
#include <utility>
#include <vector>

namespace qx {

// The string values (REG_SZ, REG_EXPAND_SZ) of one key of a hive file that
// was set aside, as far as the file still reads: lines that do not read are
// skipped. keyPath runs from the hive's root ("SOFTWARE\\..."). Name and
// value pairs in the file's order; none when the file cannot be read or
// lacks the key.
std::vector<std::pair<std::u16string, std::u16string>> ReadSetAsideStrings(const std::u16string& file,
                                                                          const std::u16string& keyPath);

} // namespace qx

#pragma GCC visibility pop
