// Texts of the SIP message log.
#include "win/resources.h"

namespace {
const qx::StringTableEntry kSipLogStrings[] = {
    {60298, u"No log data available"},
    {60299, u"Log data error"},
    {60300, u"Attention: Only the last 100 entries are displayed!"},
};
QX_STRING_TABLE(kSipLogStrings);
} // namespace
