// The tester's protocol-list exchange on the wire: the requests the PC sends
// (type 0xFD, data byte 1 = 0x0A) and the tester's replies (type 0xFC, data
// byte 1 = 0x8A), and the list a series of entry replies builds. Replies are
// outside input: a field is read only when the record's length covers it.
#pragma once

#include "strace.h"

#include <vector>

// Request commands.
#define MPLIST_CMD_LIST 4
#define MPLIST_CMD_DOWNLOAD 5
#define MPLIST_CMD_DELETE 6
#define MPLIST_CMD_RENAME 7
// Reply kinds.
#define MPLIST_REPLY_ENTRY 2
#define MPLIST_REPLY_DELETE 3
#define MPLIST_REPLY_RENAME 4
#define MPLIST_REPLY_DOWNLOAD 5
// The result of a refused request, and the reason "protocol in use".
#define MPLIST_REFUSED 0xFFFF
#define MPLIST_REASON_IN_USE 1

// Bytes of a request that are sent, and how many name bytes fit into them.
constexpr WORD kMpRequestLength = 142;
constexpr int kMpRenameNameMax = kMpRequestLength - 8;
// A received name keeps at most this many bytes (and a terminating NUL).
constexpr int kMpNameKept = 135;

#pragma pack(push, 1)
// One protocol of the tester.
struct tagMP_INFO_DATA_TYPE {
    WORD wNumber;
    BYTE abStamp[7];
    BYTE bReserved;
    WORD wAttribute;
    DWORD dwHasExtra;
    char szName[136];
    BYTE abExtra[120];
};
#pragma pack(pop)
static_assert(sizeof(tagMP_INFO_DATA_TYPE) == 272);

// One reply, self-contained (no pointer into the record).
struct MpListReply {
    BYTE kind = 0; // 0: not a reply this exchange reads
    // Kinds 3 to 5.
    WORD result = 0;
    BYTE reason = 0;
    // Kind 2.
    BYTE layout = 0;
    WORD capacity = 0, count = 0;
    bool hasEntry = false; // layout 1 or 2 with the whole entry in the record
    BYTE nameLength = 0;   // the entry's name length byte, as sent
    tagMP_INFO_DATA_TYPE entry{};
};

// Reads a 0xFC record's data; FALSE (and kind 0) when it is no reply of the
// exchange or too short for its kind.
BOOL ParseMpListReply(const BYTE* data, WORD length, MpListReply* reply);

// A request's 142 bytes.
std::vector<BYTE> BuildMpListRequest(BYTE sequence, BYTE command, WORD number, BYTE lastDeletion = 0,
                                     const char* name = nullptr, int nameBytes = 0);

// The list that entry replies build, in arrival order.
class CMpListAssembly {
public:
    // Takes one entry reply; TRUE when it completed a list (List() then
    // holds it, and the next entry begins a new one).
    BOOL Take(const MpListReply& reply);
    const std::vector<tagMP_INFO_DATA_TYPE>& List() const { return m_list; }
    // The name length byte of the last entry received; 0 before the first.
    int NameFieldSize() const { return m_nNameFieldSize; }
    int Marker() const { return m_nMarker; }

private:
    std::vector<tagMP_INFO_DATA_TYPE> m_list;
    int m_nMarker = -1; // -1: no list under way, else the last entry's number
    int m_nNameFieldSize = 0;
};
