/*
 * Decodes end-of-service records by a table that gives the offset of each field per record type.
 * DecodeServiceEnd finds the layout, adds a row for each setting the layout has, and ends with the
 * service state. WriteServiceEndCsv runs the same decoder on items made for CSV, so a new type
 * needs only a table entry as long as its fields are known here.
 */
#include "serviceend_data.h"

#include "servicerows.h"

#include <optional>

namespace {

// Where a layout keeps its fields (kNoServiceField for a field it lacks); the two
// firewall bytes follow the IPv6 settings flag.
struct ServiceEndLayout {
    WORD type;
    int bridge, nat, sipPort, rtspPort, quickLeave, ipv6Present;
    // Unsigned, unlike the offsets above, because each layout has a state and needs no marker for
    // a missing one.
    size_t state;
};

// Each state offset follows from the fields before it. For 576: router byte at 0, ports at 1 and
// 3, quick leave at 5, IPv6 flag at 6, firewall bytes at 7 and 8, state at 9.
constexpr ServiceEndLayout kServiceEndLayouts[] = {
    {269, kNoServiceField, kNoServiceField, kNoServiceField, kNoServiceField, kNoServiceField,
     kNoServiceField, 0},
    {453, kNoServiceField, kNoServiceField, kNoServiceField, kNoServiceField, kNoServiceField,
     kNoServiceField, 0},
    {278, 0, kNoServiceField, kNoServiceField, kNoServiceField, kNoServiceField, kNoServiceField, 4},
    {279, kNoServiceField, 0, kNoServiceField, kNoServiceField, kNoServiceField, kNoServiceField, 1},
    {311, kNoServiceField, 0, 1, kNoServiceField, kNoServiceField, kNoServiceField, 3},
    {321, kNoServiceField, 0, 1, kNoServiceField, kNoServiceField, 3, 6},
    {481, kNoServiceField, 0, 1, kNoServiceField, 3, 4, 7},
    {576, kNoServiceField, 0, 1, 3, 5, 6, 9},
};

const ServiceEndLayout* FindServiceEndLayout(WORD wholeType) {
    for (const ServiceEndLayout& layout : kServiceEndLayouts)
        if (layout.type == wholeType) return &layout;
    return nullptr;
}

// "%d" of the unaligned little-endian port at offset.
void AddPort(IpItems& items, UINT label, IpBytes body, int offset) {
    // The marker is -1 and must be ruled out before the cast, which would turn it into a huge
    // offset.
    if (offset != kNoServiceField && body.Has(size_t(offset), 2)) {
        CString value;
        value.Format(u"%d", int(body.Word(size_t(offset))));
        items.Add(label, value);
    }
}

} // namespace

bool IsServiceEndType(WORD wholeType) {
    return FindServiceEndLayout(wholeType) != nullptr;
}

void DecodeServiceEnd(IpBytes body, WORD wholeType, IpItems& items) {
    const ServiceEndLayout* layout = FindServiceEndLayout(wholeType);
    if (!layout) return;
    if (layout->bridge != kNoServiceField) AddBridgeVlanItems(items, body, size_t(layout->bridge));
    if (layout->nat != kNoServiceField) AddRouterItem(items, body, size_t(layout->nat));
    AddPort(items, 5462, body, layout->sipPort);
    AddPort(items, 7744, body, layout->rtspPort);
    if (layout->quickLeave != kNoServiceField && body.Has(size_t(layout->quickLeave)))
        items.Add(7273, IpText(body.data[layout->quickLeave] ? 59956 : 60457));
    // The firewall rows depend on the value of the flag too: a zero flag leaves them out.
    if (layout->ipv6Present != kNoServiceField && body.Byte(size_t(layout->ipv6Present)) > 0)
        AddFirewallItems(items, body, size_t(layout->ipv6Present) + 1);
    items.AddServiceState(body, layout->state);
}

BOOL WriteServiceEndCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!WriteIpCsvTitle(file, IDS_SERVICE_END_TITLE)) return FALSE;
    IpItems items(IpOut::Csv);
    DecodeServiceEnd(body, wholeType, items);
    return WriteIpCsv(file, items);
}
