/*
 * Adds the shared setting rows to an item list, checking first that the view holds the bytes.
 */
#include "servicerows.h"

#include "../vdsl/xdslconfig.h"

void AddBridgeVlanItems(IpItems& items, IpBytes bytes, size_t offset) {
    if (!bytes.Has(offset, 4)) return;
    for (const XdslRow& row : XdslBridgeVlanRows(bytes.data + offset))
        items.Add(row.first, row.second);
}

void AddRouterItem(IpItems& items, IpBytes bytes, size_t offset) {
    if (!bytes.Has(offset)) return;
    const XdslRow row = XdslRouterRow(bytes.data[offset]);
    items.Add(row.first, row.second);
}

// Each byte is checked by itself, so a view that ends after the first still yields the firewall
// row.
void AddFirewallItems(IpItems& items, IpBytes bytes, size_t offset) {
    if (bytes.Has(offset)) items.Add(5551, IpText(bytes.data[offset] ? 5552 : 5553));
    if (bytes.Has(offset + 1)) items.Add(5554, IpText(bytes.data[offset + 1] ? 5555 : 5556));
}
