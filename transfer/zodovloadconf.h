// CZodovLoadConf: turns a configuration image into the queue of packets of
// a download. Records travel whole while they fit, table blocks entry by
// entry, long records in numbered pieces; a closing packet carries the
// configuration's block 255.
#pragma once

#include "configpacket.h"

#include "cfgselectionmap.h"
#include "structfile.h"

class CZodovLoadConf {
public:
    // Fills the queue; 1 on success, 0 when nothing was left to send (after
    // telling the user, with owner as the message's parent). modeFlag 1
    // leaves out block 204.
    BOOL BuildPackets(HWND owner, const CStructFile& config, const CHxcfgSelection* map,
                      CConfigPacketQueue& queue, int modeFlag, BYTE operation);

    // The record after previous (the first for null) that the map does not
    // exclude; index advances past excluded ones. Marks unknown candidates
    // while index is below count.
    const BYTE* NextRecordToSend(const CStructFile& config, const CHxcfgSelection* map, const BYTE* previous,
                                 int& index, int count);

    static bool IsKnownBlock(const BYTE* record);
    // Records of the configuration that the tester does not know.
    static int CountUnlistedBlocks(const CStructFile& config);

    BOOL HasUnlistedBlocks() const { return m_bUnlisted; }
    // The highest profile number block 256 lists as in use (-1: none).
    int HighestProfile() const { return m_nHighestProfile; }

private:
    struct Writer; // the packet being filled and the queue

    // Handles one record; true when the caller copies it whole.
    bool PackBlock(const BYTE* record, Writer& out, int modeFlag);
    void PackTable(const BYTE* record, DWORD length, Writer& out);
    void SplitLongBlock(const BYTE* record, DWORD length, Writer& out);
    void ReadProfileUse(const BYTE* record, DWORD length);

    int m_nHighestProfile = -1;
    BOOL m_bUnlisted = FALSE;
};
