// Texts of the Ethernet result pages in the library's string table.
#include "win/resources.h"

namespace {
const qx::StringTableEntry kEthernetStrings[] = {
    {5128, u"Traffic gen."},
};
QX_STRING_TABLE(kEthernetStrings);
} // namespace
