// What the simulator checks of the files its command line names before it
// opens a port: a replay file must be a trace file, a configuration file a
// configuration. Each check gives the reason in a sentence when it fails.
#pragma once

#include "testersim.h"

#include <string>
#include <vector>

namespace testersim {

// True when path names a trace file that opens for reading; otherwise false
// and *why says why ("... is no trace file", "cannot read ...").
bool CheckTraceFile(const std::string& path, std::string* why);

// True, with its records, when path names a block file of the
// configuration's file type that loads; otherwise false and *why says why
// (the type a file of another kind names included).
bool CheckConfigFile(const std::string& path, std::vector<Bytes>* records, std::string* why);

// True, with its text, when path names a readable file of text; otherwise
// false and *why says why (a file with a NUL or another control byte than
// tab, line and page ends holds binary data, not script lines).
bool ReadScriptFile(const std::string& path, std::string* text, std::string* why);

// True when path names a folder; otherwise false and *why says why.
bool CheckFolder(const std::string& path, std::string* why);

} // namespace testersim
