// The protocols every result family's layout checks open: the seeds of each
// result-page fuzz target wrapped as protocol files (the record chosen from
// an input as the target chooses it), and a record of every type a family
// registers with a body of a pattern.
#pragma once

#include "result_pages.h"

#include "afx.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace family_protocols {

// A result-page fuzz target: its seed folder, its types and how an input
// picks one (record_choice.h for the targets that read byte 1 as well,
// record_input.h for the others).
struct SeedFamily {
    const char* folder;
    const WORD* types;
    size_t count;
    bool choiceReadsByte1;
};

// Every family's fuzz target.
const std::vector<SeedFamily>& Families();

// The records of a family's seeds by container version, each as its
// target reads it.
std::map<int, std::vector<viewerhost::Bytes>> SeedRecords(const SeedFamily& family);

// A body for a record type: bytes of a pattern that gives counts, long
// numbers and texts of many digits.
viewerhost::Bytes PatternBody(WORD type, size_t size);

// Calls check with a protocol of one record of each of the family's types,
// its body of the pattern at a short and at a long size, and a name for the
// messages.
using ProtocolCheck =
    std::function<void(int version, const std::vector<viewerhost::Bytes>& records, const std::string& where)>;
void ForEveryTypeRecord(const SeedFamily& family, const ProtocolCheck& check);

} // namespace family_protocols
