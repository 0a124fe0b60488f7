/*
 * Fills and maintains a document of length-prefixed records, taken from an older protocol object,
 * a file or memory image, or received streams. A record starts with its total length and its type,
 * two bytes each; the body follows at offset 4 in version 5 streams and at 6 in version 6.
 * Received records are added directly, joined from fragments or consumed as block identities.
 * Loading and receiving both end by converting records to host order and then upgrading old
 * overview records. The version must be set before that conversion, since it determines the body
 * offset.
 */
#include "hmp5.h"

#include "measprot.h"
#include "mphost.h"

#include <cstring>
#include <string>
#include <vector>

CHmp5::CHmp5() {
    // FragmentStep later clears only the bytes that earlier parts reached, so the whole buffer has
    // to start at zero.
    memset(m_abAssembly, 0, sizeof m_abAssembly);
}

CHmp5::CHmp5(CMeasureProtocol& old) : CHmp5() {
    // Only a header whose first element is 4 is converted; otherwise the document stays empty and
    // the state says so.
    if (!old.m_pHeader || old.m_pHeader[0] != 4) {
        m_nState = STATE_NOT_CONVERTED;
        return;
    }
    WriteCustomerAddress(old.m_strCustomer[0], old.m_strCustomer[1], old.m_strCustomer[2],
                         old.m_strCustomer[3]);
    WriteInstallerAddress(old.m_strInstaller[0], old.m_strInstaller[1], old.m_strInstaller[2],
                          old.m_strInstaller[3]);
    int type = 0, size = 0;
    const BYTE* block = nullptr;
    std::vector<BYTE> record;
    while (old.GetNextBlock(type, size, block)) {
        // The length field is 16 bits wide and counts its own four header bytes, so a body may
        // have at most 65531 bytes. A longer block is skipped and the rest still converted.
        if (size < 0 || size > 0xFFFF - 4) {
            MpBeep(); // a rest longer than a record can hold
            continue;
        }
        record.assign(size_t(size) + 4, 0);
        MpPutWord(record.data(), WORD(size + 4));
        MpPutWord(record.data() + 2, WORD(type & MP_TYPE_MASK));
        memcpy(record.data() + 4, block, size_t(size));
        AddRecords(record.data(), 1);
    }
    m_nState = STATE_COMPLETE;
    m_nVersion = 5;
}

CHmp5::~CHmp5() = default;

// These pointers refer to records in the body, so they must be dropped whenever the body is freed
// or replaced.
void CHmp5::ClearSlots() {
    memset(m_apStatistic, 0, sizeof m_apStatistic);
    memset(m_apStatistic02, 0, sizeof m_apStatistic02);
    memset(m_apTrHops, 0, sizeof m_apTrHops);
    m_pCfIField = nullptr;
    m_pCfExtra = nullptr;
}

void CHmp5::Clear() {
    CStructFile::Clear();
    // With no remembered identity, the next block may start at any sequence number.
    m_pLastIdentity.reset();
    m_nState = STATE_EMPTY;
    // The slots pointed into the body just freed.
    ClearSlots();
}

LPCSTR CHmp5::GetFileTypeName() const {
    return m_nVersion < 6 ? MP_FILE_TYPE_V5 : MP_FILE_TYPE_V6;
}

void CHmp5::AfterLoad() {
    ClearSlots();
    // The stored type string decides the version; an unknown string leaves the current one in
    // place.
    const char* type = GetHeader().szFileType;
    if (strcmp(type, MP_FILE_TYPE_V6) == 0)
        m_nVersion = 6;
    else if (strcmp(type, MP_FILE_TYPE_V5) == 0)
        m_nVersion = 5;
    ConvertToHostOrder();
    UpgradeOverviewRecords();
    m_nState = STATE_COMPLETE;
}

BOOL CHmp5::LoadFromFile(LPCSTR path) {
    BOOL ok = Load(path);
    // Runs after a failed load as well and sets the state to complete, so only the return value
    // reports the failure.
    AfterLoad();
    // Converting records at intake is not a change of the document.
    SetModified(FALSE);
    return ok;
}

BOOL CHmp5::LoadFromMemory(const BYTE* data, size_t size) {
    BOOL ok = LoadImage(data, size);
    AfterLoad();
    SetModified(FALSE);
    return ok;
}

// The count written in the record list itself, as opposed to GetRecordCount, which bounds the
// walks below; 0 when there is no list.
int CHmp5::GetStatedRecordCount() const {
    DWORD offset = 0, count = 0;
    return ListFirst(offset, count) ? int(count) : 0;
}

BYTE* CHmp5::FindRecord(WORD type, WORD line) const {
    int count = GetRecordCount();
    BYTE* record = nullptr;
    for (int i = 0; i < count; ++i) {
        record = NextRecord(record);
        if (!record) break;
        if (MpGetWord(record + 2) != type) continue;
        if (line == 0 || (MpGetWord(record) >= 5 && record[4] == line)) return record;
    }
    return nullptr;
}

int CHmp5::ConvertToHostOrder() {
    size_t bodyOffset = MpBodyOffset(m_nVersion);
    int converted = 0, count = GetRecordCount();
    BYTE* record = nullptr;
    // Walks every record on each call, including those converted after an earlier stream, so it
    // relies on MpRecordToHostOrder to leave a finished record alone.
    for (int i = 0; i < count; ++i) {
        record = NextRecord(record);
        if (!record) break;
        if (MpRecordToHostOrder(record, MpGetWord(record), bodyOffset)) ++converted;
    }
    if (converted) SetModified();
    return converted;
}

int CHmp5::UpgradeOverviewRecords() {
    // The older layout lacks the byte at body offset 3 (record offset 9).
    constexpr WORD kCurrentLength = 263, kMissingByte = 9;
    int upgraded = 0, count = GetRecordCount();
    BYTE* record = nullptr;
    for (int i = 0; i < count; ++i) {
        record = NextRecord(record);
        if (!record) break;
        const WORD length = MpGetWord(record);
        // An old record of 262 bytes grows to 263 and is skipped on the next pass. One shorter
        // than 9 bytes does not reach the insertion point.
        if (MpGetWord(record + 2) != MP_OVERVIEW_TYPE || length >= kCurrentLength || length < kMissingByte)
            continue;
        BYTE* moved = InsertRecordBytes(record, kMissingByte, 1);
        if (!moved) continue; // no room: the page reads the record as it is
        // The insertion may relocate the record, so the walk has to go on from the returned
        // pointer.
        record = moved;
        ++upgraded;
    }
    return upgraded;
}

// Expects four lines and keeps one record per type: an existing one is replaced, otherwise a new
// one is added.
BOOL CHmp5::WriteAddress(WORD type, const CString* lines) {
    BYTE record[kAddressRecordLength] = {};
    MpPutWord(record, kAddressRecordLength);
    MpPutWord(record + 2, type);
    for (int i = 0; i < 4; ++i) {
        // Converted before measuring, because the field size counts bytes and not UTF-16 units. A
        // line that fills its field is cut there and has no terminator.
        std::string ansi =
            qx::ToAnsi(std::u16string_view(lines[i].GetString(), size_t(lines[i].GetLength())));
        size_t n = ansi.size() < size_t(kAddressLineSize) ? ansi.size() : size_t(kAddressLineSize);
        memcpy(record + 6 + i * kAddressLineSize, ansi.data(), n); // a shorter line keeps its zero terminator
    }
    if (!FindRecord(type, 0)) return AddRecords(record, 1);
    return ReplaceRecord(record);
}

BOOL CHmp5::WriteCustomerAddress(const CString& l1, const CString& l2, const CString& l3, const CString& l4) {
    const CString lines[4] = {l1, l2, l3, l4};
    return WriteAddress(MP_CUSTOMER_ADDRESS_TYPE, lines);
}

BOOL CHmp5::WriteInstallerAddress(const CString& l1, const CString& l2, const CString& l3,
                                  const CString& l4) {
    const CString lines[4] = {l1, l2, l3, l4};
    return WriteAddress(MP_INSTALLER_ADDRESS_TYPE, lines);
}

BOOL CHmp5::AddEmptyNotes() {
    // Existing notes are kept, so repeated calls neither erase nor duplicate them.
    if (FindRecord(MP_NOTES_TYPE, 0)) return TRUE;
    std::vector<BYTE> record(kNotesRecordLength, 0);
    MpPutWord(record.data(), kNotesRecordLength);
    MpPutWord(record.data() + 2, MP_NOTES_TYPE);
    return AddRecords(record.data(), 1);
}

// Checks that blocks of one transfer arrive without gaps: after sequence 7 only 8 with the same
// transfer id is accepted. A mismatch leaves the stored identity as it was, so 8 is still
// expected. The first block may carry any number. The caller must supply a full
// tagMpBlockIdentity.
BOOL CHmp5::CheckBlockIdentity(const BYTE* id) {
    if (!id) return FALSE;
    if (m_pLastIdentity) {
        // As numbers: nothing follows sequence number 255.
        if (id[1] != m_pLastIdentity->bTransferId || int(id[2]) != int(m_pLastIdentity->bSequence) + 1) {
            MpBeep();
            return FALSE;
        }
    } else {
        m_pLastIdentity = std::make_unique<tagMpBlockIdentity>();
    }
    memcpy(m_pLastIdentity.get(), id, sizeof(tagMpBlockIdentity));
    // Byte 3 tells whether more blocks follow: 0 ends the transfer, 1 keeps it open. With another
    // value the call fails, though the identity is already stored and the sequence has advanced.
    switch (id[3]) {
    case 0:
        m_nState = STATE_COMPLETE;
        return TRUE;
    case 1:
        m_nState = STATE_RECEIVING;
        return TRUE;
    default:
        MpBeep();
        return FALSE;
    }
}

void CHmp5::ResetAssembly() {
    // m_nFragExtent is left alone on purpose: the next first part needs it to know how much of the
    // buffer to clear.
    m_nFragTotal = 0;
    m_nFragSoFar = 0;
    m_bFragStarted = false;
}

// Places one part of a split record in the assembly buffer and adds the joined record once it is
// complete. Parts are numbered from 1. For example, version 6 parts of 100, 100 and 50 bytes land
// at 0, 100 and 200, and the third completes a record of 250.
void CHmp5::FragmentStep(const BYTE* record, WORD length, bool v6) {
    // The record header plus one byte for the part number.
    const int header = v6 ? 7 : 5;
    if (length < header) {
        MpBeep(); // no part number
        return;
    }
    int part = record[header - 1];
    int size = length - header;
    const BYTE* data = record + header;
    if (part == 0) {
        MpBeep();
        return;
    }
    if (part == 1) {
        if (size < 2) { // not even the joined record's length
            MpBeep();
            ResetAssembly();
            return;
        }
        // Start afresh, so that nothing of an earlier record shows through a
        // gap left by a missing part.
        memset(m_abAssembly, 0, size_t(m_nFragExtent));
        m_nFragExtent = 0;
        ResetAssembly();
        m_bFragStarted = true;
        // The first part begins with the joined record's own length field, which gives the total
        // to wait for.
        m_nFragTotal = MpGetWord(data);
        if (v6) m_nFragPartSize = size;
    } else if (!m_bFragStarted) {
        MpBeep(); // a part of a record whose first part never came
        return;
    }
    // Version 6 takes the size of the first part as the step, version 5 a fixed one; a wrong step
    // would misplace all later parts.
    int partSize = v6 ? m_nFragPartSize : kV5PartSize;
    long long at = (long long)(part - 1) * partSize;
    if (at + size > kAssemblySize) {
        MpBeep(); // beyond the assembly buffer: the record is given up
        ResetAssembly();
        return;
    }
    memcpy(m_abAssembly + at, data, size_t(size));
    m_nFragSoFar += size;
    if (at + size > m_nFragExtent) m_nFragExtent = int(at + size);
    // A part shorter than the step is the last one. A record that is an exact multiple of the step
    // has no short part, so there the byte total ends it.
    if (size < partSize || m_nFragSoFar == m_nFragTotal) {
        int joined = MpGetWord(m_abAssembly);
        int arrived = m_nFragSoFar;
        ResetAssembly();
        // The stated length must cover a header and lie within what was written, and at least that
        // many bytes must have arrived.
        if (joined < (v6 ? 6 : 4) || joined > m_nFragExtent || arrived < joined) {
            MpBeep(); // parts are missing
            return;
        }
        AddRecords(m_abAssembly, 1);
    }
}

// Splits a received stream into records and handles each by type. The result speaks only of the
// framing: it is FALSE for an empty or truncated stream, while refused identities or fragments
// leave it TRUE.
BOOL CHmp5::AddReceived(const BYTE* stream, int length, bool v6) {
    if (!stream || length <= 0) {
        m_nState = STATE_COMPLETE;
        return FALSE;
    }
    const int header = v6 ? 6 : 4;
    m_nVersion = v6 ? 6 : 5;
    BOOL whole = TRUE;
    int pos = 0;
    while (pos < length) {
        // A single leftover byte or a zero length ends the stream quietly, as padding would.
        if (length - pos < 2) break;
        WORD recordLength = MpGetWord(stream + pos);
        if (recordLength == 0) break;
        // The lower bound also guarantees that pos moves past a full header each time, and the
        // upper one keeps every read inside the stream.
        if (recordLength < header || recordLength > length - pos) {
            MpBeep(); // the stream is cut short here
            whole = FALSE;
            break;
        }
        const BYTE* record = stream + pos;
        switch (MpGetWord(record + 2)) {
        case MP_BLOCK_IDENTITY_TYPE:
            if (recordLength >= header + int(sizeof(tagMpBlockIdentity)))
                CheckBlockIdentity(record + header);
            else
                MpBeep();
            break;
        case MP_FRAGMENT_TYPE:
            FragmentStep(record, recordLength, v6);
            break;
        case MP_HIDDEN_V5_TYPE:
            // In a version 5 stream this type is dropped silently.
            if (v6) AddRecords(record, 1);
            break;
        default:
            AddRecords(record, 1);
            break; // a refused add is not reported
        }
        pos += recordLength;
    }
    // Done once after the loop, so that joined fragments are converted along with the directly
    // added records.
    ConvertToHostOrder();
    UpgradeOverviewRecords();
    return whole;
}

BOOL CHmp5::AddReceivedV5(const BYTE* stream, int length) {
    return AddReceived(stream, length, false);
}

BOOL CHmp5::AddReceivedV6(const BYTE* stream, int length) {
    return AddReceived(stream, length, true);
}
