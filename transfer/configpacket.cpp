/*
 * Builds blank configuration packets, zeroed first so that unused data reads as length 0.
 */
#include "configpacket.h"

#include <cstring>

ZODOV_CONFIG_TYPE MakeConfigPacket(BYTE operation, BYTE last) {
    ZODOV_CONFIG_TYPE packet;
    memset(&packet, 0, sizeof packet);
    packet.bMarker = 0xFF;
    packet.bOperation = operation;
    packet.bLast = last;
    return packet;
}
