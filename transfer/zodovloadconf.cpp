/*
 * Turns the records of a configuration image into a queue of packets to send. BuildPackets walks
 * the records in image order through NextRecordToSend, which applies the selection map, and gives
 * each to PackBlock, which drops it, breaks it up or leaves it to be copied whole. A Writer passed
 * along these steps holds the packet being filled. Block 256 supplies the highest profile in use
 * on the way, so the profile blocks rely on it coming before them.
 */
#include "zodovloadconf.h"

#include "configblocks.h"
#include "xfertexts.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The field used counts the bytes taken in packet.abData; those behind them are zero. Close clears
// only abData, so the operation and the other packet fields carry over to the next packet.
struct CZodovLoadConf::Writer {
    CConfigPacketQueue& queue;
    ZODOV_CONFIG_TYPE packet;
    DWORD used = 0;

    void Close() {
        queue.push_back(packet);
        memset(packet.abData, 0, sizeof packet.abData);
        used = 0;
    }
    // A sub-record of k bytes: a packet that would pass the fill limit is
    // closed first.
    BYTE* Reserve(DWORD k) {
        if (used + k > CONFIG_PACKET_FILL) Close();
        used += k;
        return packet.abData + (used - k);
    }
    // A sub-record with the given header and body bytes.
    void PutRecord(WORD id, BYTE instance, const BYTE* body, DWORD bytes) {
        // The header takes 5 bytes: length (2, counting the header too), id (2) and instance (1).
        // A 10-byte body gives a record of length 15.
        BYTE* at = Reserve(bytes + 5);
        PutConfigHeader(at, bytes + 5, id, instance);
        memcpy(at + 5, body, bytes);
    }
};

namespace {

DWORD RecordLength(const BYTE* record) {
    return LeWord(record);
}
WORD RecordId(const BYTE* record) {
    return LeWord(record + 2);
}
BYTE RecordInstance(const BYTE* record) {
    return RecordLength(record) >= 5 ? record[4] : 0;
}

const BYTE* FindBlock255(const CStructFile& config) {
    for (const BYTE* rec = config.NextRecord(nullptr); rec; rec = config.NextRecord(rec))
        if (RecordId(rec) == 255) return rec;
    return nullptr;
}

} // namespace

bool CZodovLoadConf::IsKnownBlock(const BYTE* record) {
    return record && IsKnownConfigBlock(record, RecordLength(record));
}

int CZodovLoadConf::CountUnlistedBlocks(const CStructFile& config) {
    int count = 0;
    for (const BYTE* rec = config.NextRecord(nullptr); rec; rec = config.NextRecord(rec))
        if (!IsKnownBlock(rec)) ++count;
    return count;
}

const BYTE* CZodovLoadConf::NextRecordToSend(const CStructFile& config, const CHxcfgSelection* map,
                                             const BYTE* previous, int& index, int count) {
    const BYTE* candidate = config.NextRecord(previous);
    if (candidate && index < count && !IsKnownBlock(candidate)) m_bUnlisted = TRUE;
    if (!map) return candidate;
    while (candidate && map->Excludes(candidate, RecordLength(candidate))) {
        ++index;
        candidate = config.NextRecord(candidate);
    }
    return candidate;
}

BOOL CZodovLoadConf::BuildPackets(HWND owner, const CStructFile& config, const CHxcfgSelection* map,
                                  CConfigPacketQueue& queue, int modeFlag, BYTE operation) {
    m_bUnlisted = FALSE;
    // -1 is below every instance number, so blocks 258, 267 and 336 are dropped until block 256
    // has listed a profile.
    m_nHighestProfile = -1;
    int index = 0;
    const int count = config.GetRecordCount();
    const BYTE* record = NextRecordToSend(config, map, nullptr, index, count);
    if (!record) {
        XferMessage(owner, IDS_XFER_NOTHING_SELECTED, IDS_XFER_SEND_CAPTION, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    Writer out{queue, MakeConfigPacket(operation, 0)};
    while (record) {
        const DWORD length = RecordLength(record);
        // Stricter than Reserve: a record that would bring the packet exactly to the limit starts
        // a new one. PackBlock decides only afterwards, so a record it drops can still close a
        // packet.
        if (out.used && out.used + length >= CONFIG_PACKET_FILL) out.Close();
        if (PackBlock(record, out, modeFlag)) {
            memcpy(out.packet.abData + out.used, record, length);
            out.used += length;
        }
        ++index;
        record = NextRecordToSend(config, map, record, index, count);
    }
    // This packet goes out even when empty, as after a long block at the end, because it carries
    // the last mark.
    out.packet.bLast = 1;
    queue.push_back(out.packet);

    // Searched in the whole configuration, so the closing packet follows even when the map
    // excludes block 255. The 8 bytes start behind length and id, hence the minimum of 4 + 8 = 12.
    if (const BYTE* block255 = FindBlock255(config); block255 && RecordLength(block255) >= 12) {
        ZODOV_CONFIG_TYPE closing = MakeConfigPacket(CFG_OP_CLOSE, 0);
        memcpy(closing.abData, block255 + 4, 8);
        queue.push_back(closing);
    }
    return 1;
}

// Returns true only without having touched the writer, so the room the caller checked still holds
// for its copy.
bool CZodovLoadConf::PackBlock(const BYTE* record, Writer& out, int modeFlag) {
    const DWORD length = RecordLength(record);
    const WORD id = RecordId(record);
    if (id == 255 || id == 278 || (modeFlag == 1 && id == 204)) return false;
    if (FindTableBlockRule(id)) {
        PackTable(record, length, out);
        return false;
    }
    if (id == 256) ReadProfileUse(record, length);
    switch (id) {
    case 257:
    case 265:
    case 266:
    case 268:
    case 328:
    case 337:
        return false;
    case 258:
    case 267:
    case 336:
        // With highest profile 2, instances 0 to 2 go out and 3 is dropped.
        if (int(RecordInstance(record)) > m_nHighestProfile) return false;
        break;
    default:
        break;
    }
    if (length <= CONFIG_PACKET_FILL) return true;
    SplitLongBlock(record, length, out);
    return false;
}

// Pairs of profile number and use byte start at offset 5, and the first zero use byte ends the
// list. A 13-byte record has (13 - 5) / 2 = 4 pairs: 0 1, 3 1, 2 0, 5 1 give 3, since the last
// pair is never reached.
void CZodovLoadConf::ReadProfileUse(const BYTE* record, DWORD length) {
    const DWORD pairs = std::min<DWORD>(100, length > 5 ? (length - 5) / 2 : 0);
    for (DWORD i = 0; i < pairs; ++i) {
        const BYTE profile = record[5 + 2 * i];
        if (record[6 + 2 * i] == 0) break;
        m_nHighestProfile = std::max<int>(m_nHighestProfile, profile);
    }
}

void CZodovLoadConf::PackTable(const BYTE* record, DWORD length, Writer& out) {
    const TableBlockRule& rule = *FindTableBlockRule(RecordId(record));
    const BYTE* payload = record + 5;
    const int entries = TableEntryCount(rule, record, length);
    const DWORD entryBytes = rule.wEntryBytes;
    for (int i = 0; i < entries; ++i) {
        const BYTE* entry = payload + size_t(i) * entryBytes;
        switch (rule.kind) {
        case TableKind::TwoParts: {
            // Both parts carry the same entry number. Each reserves its own room, so they may land
            // in different packets.
            out.PutRecord(rule.wFirstPartId, BYTE(i), entry, TABLE_FIRST_PART);
            out.PutRecord(rule.wSecondPartId, BYTE(i), entry + TABLE_FIRST_PART,
                          entryBytes - TABLE_FIRST_PART);
            break;
        }
        case TableKind::LongEntries: {
            // The entry record never fits behind anything: the packet is
            // closed, and the piece path closes one more.
            out.Reserve(entryBytes + 5);
            std::vector<BYTE> entryRecord(entryBytes + 5);
            PutConfigHeader(entryRecord.data(), entryBytes + 5, rule.wBlockId, BYTE(i));
            memcpy(entryRecord.data() + 5, entry, entryBytes);
            SplitLongBlock(entryRecord.data(), DWORD(entryRecord.size()), out);
            break;
        }
        default:
            out.PutRecord(rule.wBlockId, BYTE(i), entry, entryBytes);
            break;
        }
    }
}

// Cuts up the complete record, its own header included, with each piece alone at the start of a
// packet; that is why a partly filled packet is closed first. A record 10 bytes longer than two
// full pieces gives pieces 1 and 2 at full size and piece 3 with 10 bytes.
void CZodovLoadConf::SplitLongBlock(const BYTE* record, DWORD length, Writer& out) {
    if (out.used) out.Close();
    BYTE piece = 1;
    for (DWORD offset = 0; offset < length; offset += CONFIG_PIECE_BYTES, ++piece) {
        const DWORD bytes = std::min<DWORD>(CONFIG_PIECE_BYTES, length - offset);
        PutConfigHeader(out.packet.abData, bytes + 5, CONFIG_PIECE_BLOCK, piece);
        memcpy(out.packet.abData + 5, record + offset, bytes);
        out.Close();
    }
    out.used = 0;
}
