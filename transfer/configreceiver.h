// CConfigReceiver: takes the configuration packets a tester sends apart
// into a configuration image. Table blocks that travel entry by entry are
// put back together, long records are joined from their pieces, and the
// last packet completes the image with the tester's device information.
//
// Everything in a packet is outside input: a walk that runs out of the
// packet, an entry whose index or length does not fit its block, a piece
// that lies outside the joining area or a joined record whose length word
// disagrees with what arrived is dropped and counted as damage.
#pragma once

#include "configpacket.h"

#include "hxcfgconfigwrap.h"

#include <vector>

class CConfigReceiver {
public:
    CConfigReceiver();

    // Forgets lists, pieces and damage (before every request).
    void Reset();

    // Takes one packet (its 275 bytes; fewer are read as far as they go).
    // Packets of other operations than 7, 9 and 14 are ignored. True when
    // it was the last packet: the image is then complete.
    bool OnPacket(const BYTE* packet, size_t size, CHxcfgConfigWrap& image, const BYTE* deviceInfo,
                  int deviceInfoLength);

    // What was dropped since the last Reset.
    int Damage() const { return m_nDamage; }

    // Limits of the lists of the tester's variable-length tables.
    static constexpr int kMaxShortEntries = 10;    // 167, 213, 176
    static constexpr int kMaxBlock251Entries = 25; // its instance byte holds entries x 10
    static constexpr DWORD kJoinArea = 65535;

private:
    struct EntryList {
        WORD wBlockId;       // the block it is rebuilt as
        DWORD dwStoredBytes; // record length of a fixed-size block, 0: 5 + n x entry
        DWORD dwEntryBytes;
        int nMax;
        std::vector<BYTE> bytes;
        int Count() const { return int(bytes.size() / dwEntryBytes); }
    };
    struct Prepared {
        WORD wBlockId;
        std::vector<BYTE> record;
    };

    void Walk(const BYTE* data, CHxcfgConfigWrap& image);
    void OnRecord(const BYTE* rec, DWORD length, CHxcfgConfigWrap& image);
    void OnPiece(const BYTE* rec, DWORD length, CHxcfgConfigWrap& image);
    void OnJoined(const BYTE* rec, DWORD length, CHxcfgConfigWrap& image);
    void Complete(CHxcfgConfigWrap& image, const BYTE* deviceInfo, int deviceInfoLength);
    Prepared* FindPrepared(WORD blockId);
    // Appends or overwrites element index of a list; false when the list is full.
    bool PutElement(EntryList& list, DWORD index, DWORD offset, const BYTE* bytes, DWORD count);
    static int MaxElements(DWORD entryBytes);

    std::vector<Prepared> m_prepared;
    EntryList m_list167, m_list213, m_list176, m_list251, m_list185, m_list244, m_list259, m_list264,
        m_list274;
    WORD m_wSecondPartId = 0; // 244 or 247: the id the shared list is rebuilt as
    WORD m_wLongEntryId = 0;  // 264 or 270
    std::vector<BYTE> m_join;
    DWORD m_dwExpected = 0, m_dwPieceSize = 0, m_dwReceived = 0, m_dwJoinEnd = 0;
    int m_nDamage = 0;
};
