#include "zodovdlgmp_wire.h"

#include "lebytes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr BYTE kReplyGroup = 0x8A, kRequestGroup = 0x0A;
// Bytes a reply must have for the fields of its kind.
constexpr WORD kKindEnd = 6, kAnswerEnd = 9, kEntryEnd = 13;
// Where the name length byte of each layout stands; the name follows it.
constexpr WORD kLayout1NameAt = 141, kLayout2NameAt = 143;

} // namespace

BOOL ParseMpListReply(const BYTE* data, WORD length, MpListReply* reply) {
    if (!reply) return FALSE;
    *reply = MpListReply{};
    if (!data || length < kKindEnd || data[1] != kReplyGroup) return FALSE;
    const BYTE kind = data[5];
    switch (kind) {
    case MPLIST_REPLY_DELETE:
    case MPLIST_REPLY_RENAME:
    case MPLIST_REPLY_DOWNLOAD:
        if (length < kAnswerEnd) return FALSE;
        reply->kind = kind;
        reply->result = LeWord(data + 6);
        reply->reason = data[8];
        return TRUE;
    case MPLIST_REPLY_ENTRY:
        break;
    default:
        return FALSE;
    }
    if (length < kEntryEnd) return FALSE;
    reply->kind = kind;
    reply->layout = data[6];
    reply->capacity = LeWord(data + 7);
    reply->count = LeWord(data + 9);
    tagMP_INFO_DATA_TYPE& e = reply->entry;
    e.wNumber = LeWord(data + 11);
    WORD nameAt = 0;
    if (reply->layout == 1) {
        nameAt = kLayout1NameAt;
        if (length <= nameAt) return TRUE;
        e.abStamp[5] = data[13];
        e.abStamp[4] = data[14];
        e.abStamp[3] = data[15];
        e.abStamp[2] = data[16];
        e.abStamp[1] = data[17];
        e.wAttribute = LeWord(data + 18);
        e.dwHasExtra = data[20];
        if (e.dwHasExtra) memcpy(e.abExtra, data + 21, sizeof e.abExtra);
    } else if (reply->layout == 2) {
        nameAt = kLayout2NameAt;
        if (length <= nameAt) return TRUE;
        memcpy(e.abStamp, data + 13, sizeof e.abStamp);
        e.wAttribute = LeWord(data + 20);
        e.dwHasExtra = data[22];
        if (e.dwHasExtra) memcpy(e.abExtra, data + 23, sizeof e.abExtra);
    } else {
        return TRUE;
    }
    const BYTE n = data[nameAt];
    if (size_t(length) < size_t(nameAt) + 1 + n) {
        // The name is not all there: the entry is not taken.
        e = tagMP_INFO_DATA_TYPE{};
        return TRUE;
    }
    reply->nameLength = n;
    memcpy(e.szName, data + nameAt + 1, std::min<size_t>(n, kMpNameKept));
    reply->hasEntry = true;
    return TRUE;
}

std::vector<BYTE> BuildMpListRequest(BYTE sequence, BYTE command, WORD number, BYTE lastDeletion,
                                     const char* name, int nameBytes) {
    std::vector<BYTE> r(kMpRequestLength, 0);
    r[1] = kRequestGroup;
    r[4] = sequence;
    r[5] = command;
    if (command != MPLIST_CMD_LIST) {
        r[6] = BYTE(number);
        r[7] = BYTE(number >> 8);
    }
    if (command == MPLIST_CMD_DELETE) r[8] = lastDeletion;
    if (command == MPLIST_CMD_RENAME && name && nameBytes > 0) {
        const size_t n = std::min<size_t>(size_t(nameBytes), kMpRenameNameMax);
        memcpy(r.data() + 8, name, strnlen(name, n));
    }
    return r;
}

BOOL CMpListAssembly::Take(const MpListReply& reply) {
    if (reply.kind != MPLIST_REPLY_ENTRY || (reply.layout != 1 && reply.layout != 2)) return FALSE;
    // A new list begins after a complete one, and when the reply's count
    // leaves no room for its entry in the list under way (the tester's list
    // changed while it was being sent): a list never holds more entries than
    // the count of the reply that completes it.
    if (m_nMarker == -1 || m_list.size() >= reply.count) m_list.clear();
    if (reply.count != 0 && reply.hasEntry) {
        m_nNameFieldSize = reply.nameLength;
        m_nMarker = reply.entry.wNumber;
        m_list.push_back(reply.entry);
    }
    // A list with count 0 is complete and empty.
    if (m_list.size() < reply.count) return FALSE;
    m_nMarker = -1;
    return TRUE;
}
