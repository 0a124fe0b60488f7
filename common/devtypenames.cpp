#include "devtypenames.h"

namespace {

// The model names; null marks a code that no model uses.
const char16_t* const kModelNames[DEVTYPE_COUNT] = {
    u"Nano",           // 0
    u"Nano S",         // 1
    u"Nano Plus",      // 2
    u"Vista",          // 3
    u"Vista 2",        // 4
    u"Vista Pro",      // 5
    u"Flex 100",       // 6
    u"Flex 200",       // 7
    u"Flex 300",       // 8
    u"Copper Check",   // 9
    u"Copper Pro",     // 10
    u"S2M Analyser",   // 11
    u"S2M Analyser 2", // 12
    u"Unknown",        // 13: also shown for every code of 64 and above
    u"xDSL 1",         // 14
    u"xDSL 2",         // 15
    u"xDSL 2 Plus",    // 16
    u"VDSL Master",    // 17
    u"G.fast Master",  // 18
    u"Ether 1G",       // 19
    u"Ether 10G",      // 20
    u"IP Tester",      // 21
    u"IP Tester 2",    // 22
    u"Fiber Scout",    // 23
    u"PON Scout",      // 24
    u"Combo 4",        // 25
    u"Combo 5",        // 26
    u"Combo 6",        // 27
    u"CardTrace",      // 28: the PC card line interfaces
    u"CardTrace 2",    // 29
};

// Filled on first use, so that tables of other static objects may read it
// whatever the order of construction; never changed afterwards.
const CString* Table() {
    static const CString* table = [] {
        static CString names[DEVTYPE_COUNT];
        for (int code = 0; code < DEVTYPE_COUNT; ++code) {
            if (kModelNames[code])
                names[code] = kModelNames[code];
            else
                names[code].Format(u"%d", code);
        }
        return names;
    }();
    return table;
}

// Built during static construction, before the program's start-up runs.
[[maybe_unused]] const CString* const kBuiltAtStart = Table();

} // namespace

const CDevTypeNames DevTypeNames;

const CString& CDevTypeNames::operator[](int code) const {
    if (code < 0 || code >= DEVTYPE_COUNT) code = DEVTYPE_UNKNOWN;
    return Table()[code];
}
