/*
 * Turns the packets of an upload into records of a configuration image. OnPacket copies a packet,
 * Walk cuts it into records and OnRecord routes each one: straight to the image, into a prepared
 * fixed-size block, into an entry list, or to OnPiece, which joins long records and hands them to
 * OnJoined. The last packet runs Complete, which turns the lists into records. Lists, join state
 * and shared-list ids last from packet to packet, so a receiver serves one upload at a time, with
 * Reset before each.
 */
#include "configreceiver.h"

#include "configblocks.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr BYTE kFixedLastIndex = 2;
constexpr BYTE kBlock171LastIndex = 5;

// The table blocks of a fixed size, which are filled entry by entry.
const TableBlockRule* FindPreparedRule(WORD id) {
    const TableBlockRule* rule = FindTableBlockRule(id);
    return rule && FixedTableBlockBytes(*rule) ? rule : nullptr;
}

} // namespace

// The count must fit the instance byte, and the record length its 16-bit word: for 291-byte
// entries 65530 / 291 gives 225.
int CConfigReceiver::MaxElements(DWORD entryBytes) {
    return int(std::min<DWORD>(255, (0xFFFFu - 5) / entryBytes));
}

// A stored size of 5 + 10 * 55 = 555 gives block 167 room for its ten entries. Block 251 stores 30
// entries of 210 bytes (6305), but its list keeps whole 215-byte sub-records, header included.
CConfigReceiver::CConfigReceiver()
    : m_list167{167, 555, 55, kMaxShortEntries, {}}, m_list213{213, 715, 71, kMaxShortEntries, {}},
      m_list176{176, 505, 50, kMaxShortEntries, {}}, m_list251{251, 6305, 215, kMaxBlock251Entries, {}},
      m_list185{185, 0, 291, MaxElements(291), {}}, m_list244{244, 0, 292, MaxElements(292), {}},
      m_list259{259, 0, 298, MaxElements(298), {}}, m_list264{264, 0, 308, MaxElements(308), {}},
      m_list274{274, 0, 323, MaxElements(323), {}} {
    // A prepared record starts as a header plus zeros, so entries can be copied in at their index.
    for (const TableBlockRule& rule : TableBlockRules()) {
        const DWORD stored = FixedTableBlockBytes(rule);
        if (!stored) continue;
        Prepared block{rule.wBlockId, std::vector<BYTE>(stored)};
        PutConfigHeader(block.record.data(), stored, rule.wBlockId, 0);
        m_prepared.push_back(std::move(block));
    }
    m_join.resize(kJoinArea);
}

void CConfigReceiver::Reset() {
    for (EntryList* list : {&m_list167, &m_list213, &m_list176, &m_list251, &m_list185, &m_list244,
                            &m_list259, &m_list264, &m_list274})
        list->bytes.clear();
    m_wSecondPartId = m_wLongEntryId = 0;
    m_dwExpected = m_dwPieceSize = m_dwReceived = m_dwJoinEnd = 0;
    m_nDamage = 0;
}

CConfigReceiver::Prepared* CConfigReceiver::FindPrepared(WORD blockId) {
    for (Prepared& block : m_prepared)
        if (block.wBlockId == blockId) return &block;
    return nullptr;
}

bool CConfigReceiver::OnPacket(const BYTE* packet, size_t size, CHxcfgConfigWrap& image,
                               const BYTE* deviceInfo, int deviceInfoLength) {
    ZODOV_CONFIG_TYPE copy;
    memset(&copy, 0, sizeof copy);
    if (!packet || size < 3) return false;
    // Bytes missing from a short packet stay zero, and a zero length word ends the walk.
    memcpy(&copy, packet, std::min(size, sizeof copy));
    const BYTE op = copy.bOperation;
    if (op != CFG_OP_UPLOAD_CURRENT && op != CFG_OP_UPLOAD_FACTORY && op != CFG_OP_UPLOAD_OTHER) return false;
    Walk(copy.abData, image);
    if (!copy.bLast) return false;
    Complete(image, deviceInfo, deviceInfoLength);
    return true;
}

void CConfigReceiver::Walk(const BYTE* data, CHxcfgConfigWrap& image) {
    DWORD pos = 0;
    while (pos + 2 <= CONFIG_PACKET_DATA) {
        const DWORD length = LeWord(data + pos);
        if (length == 0) return;
        // OnRecord reads five header bytes and takes length - 5, so a shorter record would wrap
        // the body size. After a bad length the next record can't be found, so the rest of the
        // packet is given up.
        if (length < 5 || pos + length > CONFIG_PACKET_DATA) {
            ++m_nDamage;
            return;
        }
        OnRecord(data + pos, length, image);
        pos += length;
    }
}

// The first part of an entry appends it zero-filled; the second then finds the index present and
// fills in from offset 120.
bool CConfigReceiver::PutElement(EntryList& list, DWORD index, DWORD offset, const BYTE* bytes, DWORD count) {
    if (index < DWORD(list.Count())) {
        memcpy(list.bytes.data() + size_t(index) * list.dwEntryBytes + offset, bytes, count);
        return true;
    }
    if (list.Count() >= list.nMax) return false;
    const size_t at = list.bytes.size();
    list.bytes.resize(at + list.dwEntryBytes);
    memcpy(list.bytes.data() + at + offset, bytes, count);
    return true;
}

void CConfigReceiver::OnRecord(const BYTE* rec, DWORD length, CHxcfgConfigWrap& image) {
    const WORD id = LeWord(rec + 2);
    const BYTE index = rec[4];
    const BYTE* body = rec + 5;
    const DWORD bodyBytes = length - 5;
    // An entry sub-record of a block must carry exactly one entry.
    auto entryFits = [&](DWORD entryBytes) {
        if (bodyBytes == entryBytes) return true;
        ++m_nDamage;
        return false;
    };

    if (const TableBlockRule* rule = FindPreparedRule(id); rule && id != 171) {
        if (!entryFits(rule->wEntryBytes)) return;
        if (index > kFixedLastIndex) {
            ++m_nDamage;
            return;
        }
        // Never null here: the constructor prepared a block for each rule that FindPreparedRule
        // accepts.
        Prepared& block = *FindPrepared(id);
        memcpy(block.record.data() + 5 + size_t(index) * rule->wEntryBytes, body, rule->wEntryBytes);
        block.record[4] = index;
        // The entry with index 2 hands the block over, so entries 0 and 1 have to come before it.
        if (index == kFixedLastIndex) image.AddRecords(block.record.data(), 1);
        return;
    }
    switch (id) {
    case 171:
    case 172: {
        const DWORD part = id == 171 ? TABLE_FIRST_PART : 291 - TABLE_FIRST_PART;
        if (!entryFits(part)) return;
        if (index > kBlock171LastIndex) {
            ++m_nDamage;
            return;
        }
        Prepared& block = *FindPrepared(171);
        // The second part of entry 2 lands at 5 + 2 * 291 + 120 = 707.
        const size_t at = 5 + size_t(index) * 291 + (id == 171 ? 0 : TABLE_FIRST_PART);
        memcpy(block.record.data() + at, body, part);
        if (id == 171) block.record[4] = index;
        if (id == 172 && index == kBlock171LastIndex) image.AddRecords(block.record.data(), 1);
        return;
    }
    case 167:
    case 213:
    case 176: {
        EntryList& list = id == 167 ? m_list167 : id == 213 ? m_list213 : m_list176;
        if (!entryFits(list.dwEntryBytes)) return;
        if (list.Count() < list.nMax) list.bytes.insert(list.bytes.end(), body, body + list.dwEntryBytes);
        return;
    }
    case 251:
        if (!entryFits(210)) return;
        // The sub-record is kept with its header, which makes up the 215 bytes; Complete skips
        // that header again.
        if (m_list251.Count() < m_list251.nMax)
            m_list251.bytes.insert(m_list251.bytes.end(), rec, rec + length);
        return;
    case 184:
    case 185:
    case 243:
    case 246:
    case 244:
    case 247: {
        const bool first = id == 184 || id == 243 || id == 246;
        EntryList& list = (id == 184 || id == 185) ? m_list185 : m_list244;
        const DWORD part = first ? TABLE_FIRST_PART : list.dwEntryBytes - TABLE_FIRST_PART;
        if (!entryFits(part)) return;
        PutElement(list, index, first ? 0 : TABLE_FIRST_PART, body, part);
        // Both ids share one list; the latest second part decides which one it is rebuilt as.
        if (id == 244 || id == 247) m_wSecondPartId = id;
        return;
    }
    case CONFIG_PIECE_BLOCK:
        OnPiece(rec, length, image);
        return;
    default:
        image.AddRecords(rec, 1);
        return;
    }
}

void CConfigReceiver::OnPiece(const BYTE* rec, DWORD length, CHxcfgConfigWrap& image) {
    const DWORD piece = rec[4];
    const DWORD bytes = length - 5;
    // Piece 1 opens a long record: its body begins with that record's own length word, and its
    // size sets the step at which later pieces are placed.
    if (piece == 1) {
        if (bytes < 2) {
            ++m_nDamage;
            m_dwExpected = m_dwPieceSize = m_dwReceived = m_dwJoinEnd = 0;
            return;
        }
        if (m_dwReceived) ++m_nDamage; // the long record before it never ended
        m_dwExpected = LeWord(rec + 5);
        m_dwPieceSize = bytes;
        m_dwReceived = m_dwJoinEnd = 0;
    }
    const DWORD offset = (piece - 1) * m_dwPieceSize;
    // The bound matters: piece 255 at full size would end at 254 * 267 + 267 = 68085, past the
    // 65535-byte area. For piece 0 the offset wraps, and the test for it keeps that offset unused.
    if (piece == 0 || m_dwPieceSize == 0 || offset + bytes > kJoinArea) {
        ++m_nDamage;
        return;
    }
    memcpy(m_join.data() + offset, rec + 5, bytes);
    m_dwReceived += bytes;
    m_dwJoinEnd = std::max(m_dwJoinEnd, offset + bytes);
    // A record ends when its bytes are in or when a piece shorter than the first arrives: 303
    // bytes come as 267 and 36.
    if (m_dwReceived < m_dwExpected && bytes >= m_dwPieceSize) return;

    const DWORD joined = m_dwJoinEnd;
    // A repeated piece raises the byte count but not the end, so both must agree with the length
    // word.
    const bool whole = m_dwReceived == m_dwExpected && joined == m_dwExpected && joined >= 5;
    m_dwExpected = m_dwPieceSize = m_dwReceived = m_dwJoinEnd = 0;
    if (!whole) {
        ++m_nDamage;
        return;
    }
    OnJoined(m_join.data(), joined, image);
}

void CConfigReceiver::OnJoined(const BYTE* rec, DWORD length, CHxcfgConfigWrap& image) {
    const WORD id = LeWord(rec + 2);
    EntryList* list = id == 259                  ? &m_list259
                      : (id == 264 || id == 270) ? &m_list264
                      : id == 274                ? &m_list274
                                                 : nullptr;
    if (!list) {
        image.AddRecords(rec, 1);
        return;
    }
    if (length != list->dwEntryBytes + 5) {
        ++m_nDamage;
        return;
    }
    // Only the payload enters the list; Complete writes one header for all entries.
    if (list->Count() < list->nMax) list->bytes.insert(list->bytes.end(), rec + 5, rec + length);
    if (list == &m_list264) m_wLongEntryId = id;
}

void CConfigReceiver::Complete(CHxcfgConfigWrap& image, const BYTE* deviceInfo, int deviceInfoLength) {
    if (m_dwReceived) { // a long record whose last piece never came
        ++m_nDamage;
        m_dwExpected = m_dwPieceSize = m_dwReceived = m_dwJoinEnd = 0;
    }
    // Rebuilds a block with the instance byte its kind of table uses: n - 1 for the fixed-size
    // blocks, n * 10 for block 251 (25 entries give 250) and n itself for the variable ones. An
    // empty list adds no record.
    auto rebuild = [&](EntryList& list, WORD id) {
        const int n = list.Count();
        if (n == 0) return;
        std::vector<BYTE> record;
        if (list.dwStoredBytes) { // fixed-size block: n entries, rest zero
            record.assign(list.dwStoredBytes, 0);
            if (&list == &m_list251) {
                PutConfigHeader(record.data(), list.dwStoredBytes, id, BYTE(n * 10));
                for (int i = 0; i < n; ++i)
                    memcpy(record.data() + 5 + size_t(i) * 210, list.bytes.data() + size_t(i) * 215 + 5, 210);
            } else {
                PutConfigHeader(record.data(), list.dwStoredBytes, id, BYTE(n - 1));
                memcpy(record.data() + 5, list.bytes.data(), list.bytes.size());
            }
        } else {
            record.assign(5 + list.bytes.size(), 0);
            PutConfigHeader(record.data(), DWORD(record.size()), id, BYTE(n));
            memcpy(record.data() + 5, list.bytes.data(), list.bytes.size());
        }
        image.AddRecords(record.data(), 1);
        list.bytes.clear();
    };
    rebuild(m_list167, 167);
    rebuild(m_list213, 213);
    rebuild(m_list176, 176);
    rebuild(m_list251, 251);
    rebuild(m_list185, 185);
    rebuild(m_list244, m_wSecondPartId ? m_wSecondPartId : 244);
    rebuild(m_list259, 259);
    rebuild(m_list264, m_wLongEntryId ? m_wLongEntryId : 264);
    rebuild(m_list274, 274);
    m_wSecondPartId = m_wLongEntryId = 0;

    if (deviceInfo && deviceInfoLength > 0) image.SetData(deviceInfo, deviceInfoLength);
    image.SetText("-");
}
