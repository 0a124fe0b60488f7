/*
 * Holds one structured file in memory as a header plus a body, and reads, edits and writes it. The
 * body is a single buffer: a length word that does not count itself, then a head with three offset
 * fields, then the data item, the text item and the record list. Offsets count from behind the
 * length word, and 0 means the item is absent. Loading checks the header and hands the body to
 * SetBody; edits go through SpliceBody or a rebuild, which keep length word and offsets in step;
 * saving writes header and body as one image. An edit may move the buffer, so pointers obtained
 * earlier must be fetched again.
 */
#include "structfile.h"
#include "lebytes.h"

#include "structfile_io.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

inline void WrW(BYTE* p, WORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}
inline void WrD(BYTE* p, DWORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

const char kUnknownFileType[] = "- Tarvo GmbH. Unknown file type-";
constexpr size_t kDataField = 1;
constexpr size_t kTextField = 5;
constexpr size_t kListField = 9;
constexpr DWORD kVersionWritten = 0x00030000;
// The whole buffer (length word and body) must stay addressable by the
// signed 32-bit capacity.
constexpr size_t kMaxImage = size_t(INT_MAX);

} // namespace

CStructFile::CStructFile(const BYTE* bodyImage) {
    m_Header.wHeaderLength = 0xFFFF;
    m_Header.dwVersion = 0xFFFFFFFF;
    memset(m_Header.szFileType, 0, sizeof(m_Header.szFileType));
    SetBody(bodyImage);
    // SetBody marks the object as modified, so the flag is cleared after it; a newly built object
    // has nothing to save.
    m_bModified = FALSE;
}

CStructFile::~CStructFile() {
    delete[] m_pBuffer;
}

void CStructFile::Clear() {
    m_strPath.Empty();
    m_strPathW.Empty();
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_pBody = nullptr;
    m_nCapacity = 0;
    MakeEmptyBody();
    m_bModified = FALSE;
}

LPCSTR CStructFile::GetFileType() const {
    return kUnknownFileType;
}

// Capacity only grows, and a request that already fits changes nothing. A larger one gets a zeroed
// block and takes the current body along; that copy fits because the old body lay within the
// smaller old capacity. If it fails, buffer and body are as before. A caller that doesn't need the
// old contents sets m_pBody to null first, which skips the copy.
BOOL CStructFile::Reserve(size_t bytes) {
    if (bytes <= size_t(m_nCapacity) && m_pBuffer) return TRUE;
    if (bytes > kMaxImage) return FALSE;
    BYTE* block = new (std::nothrow) BYTE[bytes];
    if (!block) return FALSE;
    memset(block, 0, bytes);
    if (m_pBody) memcpy(block, m_pBody, size_t(GetBodyLength()) + 4);
    delete[] m_pBuffer;
    m_pBuffer = block;
    m_nCapacity = int(bytes);
    m_pBody = m_pBuffer;
    return TRUE;
}

BOOL CStructFile::MakeEmptyBody() {
    m_pBody = nullptr;
    if (!Reserve(4 + kBodyHeadLength)) return FALSE;
    m_pBody = m_pBuffer;
    // Needed although Reserve clears new blocks: a buffer that was large enough is reused and
    // still holds the previous body. The zeroed offset fields say that there is no data, text or
    // list.
    memset(m_pBody, 0, 4 + kBodyHeadLength);
    WrD(m_pBody, kBodyHeadLength);
    return TRUE;
}

DWORD CStructFile::GetBodyLength() const {
    return m_pBody ? LeDword(m_pBody) : 0;
}

// There is no size to check against here, so the caller must guarantee that the image really holds
// as many bytes as its length word says.
BOOL CStructFile::SetBody(const BYTE* bodyImage) {
    if (!bodyImage) return SetBody(nullptr, 0);
    return SetBody(bodyImage, size_t(LeDword(bodyImage)) + 4);
}

BOOL CStructFile::SetBody(const BYTE* bodyImage, size_t size) {
    // An absent or too short image counts as an empty body, not as an error. An image whose length
    // word exceeds the bytes supplied is refused further down, before the present body is touched.
    if (!bodyImage || size < 4 || LeDword(bodyImage) < kMinBodyImage) {
        BOOL ok = MakeEmptyBody();
        m_bModified = TRUE;
        return ok;
    }
    size_t n = LeDword(bodyImage);
    if (n > size - 4 || n + 4 > kMaxImage) return FALSE;
    // The image may lie inside our own buffer (SetBody(GetBody())).
    std::vector<BYTE> copy;
    // Reserve may free the buffer that the image lies in, and the final memcpy must not overlap
    // its source, so such an image is copied out first.
    if (m_pBuffer && bodyImage >= m_pBuffer && bodyImage < m_pBuffer + m_nCapacity) {
        copy.assign(bodyImage, bodyImage + n + 4);
        bodyImage = copy.data();
    }
    m_pBody = nullptr; // nothing to keep
    if (!Reserve(n + 4)) return FALSE;
    m_pBody = m_pBuffer;
    memcpy(m_pBody, bodyImage, n + 4);
    m_bModified = TRUE;
    return TRUE;
}

// Converts an image whose record list starts with a one-byte count, where ListFirst expects a
// word. Text, data and records are copied singly into a fresh object, which lays them out in the
// current form. This object's own body is replaced only at the end, so a failure while converting
// leaves it unchanged.
BOOL CStructFile::SetBodyVersion1(const BYTE* bodyImage, size_t size) {
    if (!bodyImage || size < 4 || size_t(LeDword(bodyImage)) > size - 4) return FALSE;
    // Read the old image through a second object, which checks every item.
    CStructFile old;
    if (!old.SetBody(bodyImage, size)) return FALSE;
    CStructFile fresh;
    CStringA text;
    if (old.GetText(text) && !fresh.SetText(text)) return FALSE;
    int dataLength = 0;
    const BYTE* data = old.GetData(&dataLength);
    if (data && !fresh.SetData(data, dataLength)) return FALSE;
    DWORD n = old.GetBodyLength();
    DWORD list = old.BodyOffsetField(kListField);
    if (list >= kBodyHeadLength && list < n) {
        DWORD count = old.BodyBytes()[list], pos = list + 1, length;
        // The walk ends at the stored count or at the first record that does not fit into the
        // body, whichever comes first; the records before that point are kept.
        for (DWORD i = 0; i < count && (length = old.RecordFitsAt(pos)) != 0; ++i, pos += length)
            if (!fresh.AddRecords(old.BodyBytes() + pos, 1)) return FALSE;
    }
    if (!SetBody(fresh.GetBody())) return FALSE;
    m_bModified = TRUE;
    return TRUE;
}

BOOL CStructFile::CopyBody(BYTE* dest, DWORD size) const {
    if (!m_pBody || !dest) return FALSE;
    size_t need = size_t(GetBodyLength()) + 4;
    if (size < need) return FALSE;
    memcpy(dest, m_pBody, need);
    return TRUE;
}

BYTE* CStructFile::GetItem(DWORD offset) const {
    if (!m_pBody || offset == 0 || offset >= GetBodyLength()) return nullptr;
    return BodyBytes() + offset;
}

DWORD CStructFile::BodyOffsetField(size_t fieldPos) const {
    return LeDword(BodyBytes() + fieldPos);
}

void CStructFile::SetBodyOffsetField(size_t fieldPos, DWORD value) {
    WrD(BodyBytes() + fieldPos, value);
}

// Delivers the item's place and its full size, including its own length word: a length word of 5
// gives size 7. The comparisons subtract from n instead of adding to off, so a huge offset from a
// damaged file cannot wrap round and pass; n < 2 is excluded first for the same reason.
bool CStructFile::DataExtent(DWORD& offset, DWORD& size) const {
    if (!m_pBody) return false;
    DWORD n = GetBodyLength();
    DWORD off = BodyOffsetField(kDataField);
    if (off < kBodyHeadLength || n < 2 || off > n - 2) return false;
    DWORD total = DWORD(LeWord(BodyBytes() + off)) + 2;
    if (total > n - off) return false;
    offset = off;
    size = total;
    return true;
}

bool CStructFile::TextExtent(DWORD& offset, DWORD& size) const {
    if (!m_pBody) return false;
    DWORD n = GetBodyLength();
    DWORD off = BodyOffsetField(kTextField);
    if (off < kBodyHeadLength || n < 2 || off > n - 2) return false;
    DWORD total = DWORD(LeWord(BodyBytes() + off)) + 2;
    if (total > n - off) return false;
    offset = off;
    size = total;
    return true;
}

bool CStructFile::ListFirst(DWORD& countOffset, DWORD& count) const {
    if (!m_pBody) return false;
    DWORD n = GetBodyLength();
    DWORD off = BodyOffsetField(kListField);
    if (off < kBodyHeadLength || n < 2 || off > n - 2) return false;
    countOffset = off;
    count = LeWord(BodyBytes() + off);
    return true;
}

// Returns the record's length, or 0 when no whole record lies at the offset. The list walks rely
// on that 0 to stop, and as an accepted length is at least kMinRecordLength, they advance with
// each step.
DWORD CStructFile::RecordFitsAt(DWORD offset) const {
    DWORD n = GetBodyLength();
    if (!m_pBody || n < kMinRecordLength || offset > n - kMinRecordLength) return 0;
    DWORD length = LeWord(BodyBytes() + offset);
    if (length < kMinRecordLength || length > n - offset) return 0;
    return length;
}

const BYTE* CStructFile::GetData(int* length) const {
    DWORD off, size;
    if (!DataExtent(off, size)) {
        if (length) *length = 0;
        return nullptr;
    }
    if (length) *length = int(size - 2);
    return BodyBytes() + off + 2;
}

BOOL CStructFile::GetText(CStringA& text) const {
    DWORD off, size;
    if (!TextExtent(off, size)) {
        text.Empty();
        return FALSE;
    }
    const char* chars = reinterpret_cast<const char*>(BodyBytes() + off + 2);
    DWORD room = size - 2, len = 0;
    // The text ends at its first zero or at the end of the item, so an item without a terminator
    // is read within its bounds. An item that is present but empty gives TRUE with an empty text.
    while (len < room && chars[len])
        ++len;
    text = CStringA(chars, int(len));
    return TRUE;
}

// Replaces oldSize bytes at offset by newSize bytes, taken from src or zero when src is null, and
// moves the rest of the body. The size checks and the allocation come before the first change, so
// on FALSE the body is intact. The caller sets the offset field of an item it has just inserted.
BOOL CStructFile::SpliceBody(DWORD offset, DWORD oldSize, const BYTE* src, DWORD newSize, bool inserting) {
    DWORD n = GetBodyLength();
    if (offset > n || oldSize > n - offset) return FALSE;
    size_t newN = size_t(n) - oldSize + newSize;
    if (newN + 4 > kMaxImage) return FALSE;
    // src may point into the body; keep a copy across the move.
    std::vector<BYTE> item;
    if (src) item.assign(src, src + newSize);
    if (!Reserve(newN + 4)) return FALSE;
    BYTE* body = BodyBytes();
    size_t tail = size_t(n) - offset - oldSize;
    memmove(body + offset + newSize, body + offset + oldSize, tail);
    if (src)
        memcpy(body + offset, item.data(), newSize);
    else
        memset(body + offset, 0, newSize);
    WrD(m_pBody, DWORD(newN));
    // Items behind the place move with their bytes; offsets that did not
    // name an item in the old body are dropped.
    for (size_t field : {kDataField, kTextField, kListField}) {
        DWORD v = BodyOffsetField(field);
        if (v == 0) continue;
        if (v > n) {
            SetBodyOffsetField(field, 0);
            continue;
        }
        // On insertion, an item starting exactly at the place is pushed back as well; on
        // replacement, that item is the one being replaced and stays. Replacing 10 bytes at 40 by
        // 14 leaves the offset 40 alone and turns a list offset of 50 into 54. The 64-bit sum also
        // covers a shrinking item.
        if (inserting ? v >= offset : v > offset)
            SetBodyOffsetField(field, DWORD(int64_t(v) + newSize - oldSize));
    }
    return TRUE;
}

BOOL CStructFile::SetText(LPCSTR text) {
    if (!m_pBody) return FALSE;
    if (!text) text = "";
    size_t len = strlen(text);
    // The stored length counts the terminating zero and must fit into a word, hence 0xFFFE and not
    // 0xFFFF. "abc" becomes a 6-byte item: length word 4, three characters and the zero left by
    // the vector's initialisation.
    if (len > 0xFFFE) return FALSE;
    std::vector<BYTE> item(len + 3);
    WrW(item.data(), WORD(len + 1));
    memcpy(item.data() + 2, text, len);
    DWORD off, oldSize = 0;
    bool inserting = !TextExtent(off, oldSize);
    if (inserting) {
        DWORD dataOff, dataSize;
        // New text goes directly behind the data item, or behind the head when there is no data,
        // which keeps the order data, text, records.
        off = DataExtent(dataOff, dataSize) ? dataOff + dataSize : DWORD(kBodyHeadLength);
        oldSize = 0;
    }
    if (!SpliceBody(off, oldSize, item.data(), DWORD(item.size()), inserting)) return FALSE;
    SetBodyOffsetField(kTextField, off);
    m_bModified = TRUE;
    return TRUE;
}

BOOL CStructFile::SetData(const BYTE* bytes, int length) {
    if (!m_pBody || length < 0 || length > 0xFFFF || (!bytes && length > 0)) return FALSE;
    std::vector<BYTE> item(size_t(length) + 2);
    WrW(item.data(), WORD(length));
    if (length) memcpy(item.data() + 2, bytes, size_t(length));
    DWORD off, oldSize = 0;
    bool inserting = !DataExtent(off, oldSize);
    if (inserting) {
        // New data goes in front of all other items; SpliceBody then shifts the text and list
        // offsets by the item's size.
        off = kBodyHeadLength;
        oldSize = 0;
    }
    if (!SpliceBody(off, oldSize, item.data(), DWORD(item.size()), inserting)) return FALSE;
    // Set after the splice, because SpliceBody may have shifted or dropped a stale value in this
    // field.
    SetBodyOffsetField(kDataField, off);
    m_bModified = TRUE;
    return TRUE;
}

BYTE* CStructFile::GetRecordList() const {
    DWORD off, count;
    return ListFirst(off, count) ? BodyBytes() + off : nullptr;
}

// Counts the records that can really be walked, not the stored number: with a stored count of 5
// and a third record that runs past the body's end, the result is 2.
int CStructFile::GetRecordCount() const {
    DWORD off, count;
    if (!ListFirst(off, count)) return 0;
    DWORD pos = off + 2, k = 0, length;
    while (k < count && (length = RecordFitsAt(pos)) != 0) {
        ++k;
        pos += length;
    }
    return int(k);
}

// Null asks for the first record. The walk is bounded only by the body's end, not by the stored
// count, so bytes behind the list could pass for a record; callers therefore limit their steps
// with GetRecordCount.
BYTE* CStructFile::NextRecord(const BYTE* record) const {
    if (!m_pBody) return nullptr;
    BYTE* body = BodyBytes();
    DWORD pos;
    if (!record) {
        DWORD off, count;
        if (!ListFirst(off, count)) return nullptr;
        pos = off + 2;
    } else {
        if (record < body || record >= body + GetBodyLength()) return nullptr;
        DWORD cur = DWORD(record - body);
        DWORD length = RecordFitsAt(cur);
        if (!length) return nullptr; // a record length of 0 ends the walk
        pos = cur + length;
    }
    return RecordFitsAt(pos) ? body + pos : nullptr;
}

BYTE* CStructFile::FindRecord(WORD blockId, BYTE instance) const {
    int count = GetRecordCount();
    BYTE* record = nullptr;
    for (int i = 0; i < count; ++i) {
        record = NextRecord(record);
        if (!record) break;
        if (LeWord(record + 2) != blockId) continue;
        // Instance 0 matches any record of that block id. Byte 4 holds the instance only in
        // records of at least 5 bytes, so shorter ones match no other instance.
        if (instance == 0 || (LeWord(record) >= 5 && record[4] == instance)) return record;
    }
    return nullptr;
}

BOOL CStructFile::ReplaceRecord(const BYTE* record) {
    if (!record) return FALSE;
    WORD length = LeWord(record);
    BYTE* found = FindRecord(LeWord(record + 2), 0);
    // Only a record of equal length is overwritten, so nothing moves and offsets and length word
    // stay valid. The memmove allows the source to lie in this body.
    if (!found || LeWord(found) != length) return FALSE;
    memmove(found, record, length);
    m_bModified = TRUE;
    return TRUE;
}

// The records must lie back to back, and the caller vouches that count of them are there, since
// their lengths are read without a limit. Without existing records a new list is appended to the
// body; otherwise the whole body is rebuilt with the new records behind the old ones.
BOOL CStructFile::AddRecords(const BYTE* records, int count) {
    if (!records || count <= 0 || count > 0xFFFF || !m_pBody) return FALSE;
    size_t sum = 0;
    const BYTE* p = records;
    for (int i = 0; i < count; ++i) {
        WORD length = LeWord(p);
        if (length < kMinRecordLength) return FALSE;
        sum += length;
        p += length;
    }
    int existing = GetRecordCount();
    if (existing == 0) {
        // The list goes at the end of the body.
        DWORD n = GetBodyLength();
        size_t newN = size_t(n) + sum + 2;
        if (newN + 4 > kMaxImage) return FALSE;
        std::vector<BYTE> copy(records, records + sum); // records may lie in the body
        if (!Reserve(newN + 4)) return FALSE;
        BYTE* body = BodyBytes();
        WrW(body + n, WORD(count));
        memcpy(body + n + 2, copy.data(), sum);
        WrD(m_pBody, DWORD(newN));
        SetBodyOffsetField(kListField, n);
        m_bModified = TRUE;
        return TRUE;
    }
    // Rebuild the body in canonical order: data, text, then all records.
    if (existing + count > 0xFFFF) return FALSE;
    size_t old = 0;
    const BYTE* r = nullptr;
    for (int i = 0; i < existing; ++i) {
        r = NextRecord(r);
        if (!r) return FALSE;
        old += LeWord(r);
    }
    if (old + sum > kMaxRecordBytes) return FALSE;
    std::vector<BYTE> all;
    all.reserve(old + sum);
    const BYTE* first = NextRecord(nullptr);
    // The records of a list are contiguous, so the summed lengths cover all of them in one copy.
    all.insert(all.end(), first, first + old);
    all.insert(all.end(), records, records + sum);
    CStructFile rebuilt;
    CStringA text;
    if (GetText(text) && !rebuilt.SetText(text)) return FALSE;
    int dataLength = 0;
    const BYTE* data = GetData(&dataLength);
    if (data && !rebuilt.SetData(data, dataLength)) return FALSE;
    // The rebuilt object has no records yet, so this call takes the append branch above and does
    // not recurse further. Until SetBody below, this object's body is unchanged.
    if (!rebuilt.AddRecords(all.data(), existing + count)) return FALSE;
    if (!SetBody(rebuilt.GetBody())) return FALSE;
    m_bModified = TRUE;
    return TRUE;
}

// Opens a gap of count zero bytes inside a record and lengthens it by count; offset may equal the
// record's length, which extends it at the end. The pointer must be the start of a record in this
// list, which the walk verifies. Use the returned pointer afterwards, as the splice may have moved
// the buffer.
BYTE* CStructFile::InsertRecordBytes(const BYTE* record, WORD offset, WORD count) {
    if (!record || !m_pBody) return nullptr;
    size_t listBytes = 0;
    bool found = false;
    const BYTE* r = nullptr;
    for (int i = 0, n = GetRecordCount(); i < n && (r = NextRecord(r)) != nullptr; ++i) {
        found = found || r == record;
        listBytes += LeWord(r);
    }
    const DWORD length = found ? LeWord(record) : 0;
    if (!found || offset > length || length + count > 0xFFFF || listBytes + count > kMaxRecordBytes)
        return nullptr;
    const DWORD at = DWORD(record - BodyBytes());
    if (!SpliceBody(at + offset, 0, nullptr, count, true)) return nullptr;
    BYTE* moved = BodyBytes() + at;
    WrW(moved, WORD(length + count));
    m_bModified = TRUE;
    return moved;
}

BOOL CStructFile::LoadImage(const BYTE* data, size_t size) {
    // Preset for the early returns below, which mean that the image ends too soon.
    m_loadFault = LoadFault::kCut;
    if (!data || size < kHeaderLength) {
        MakeEmptyBody();
        return FALSE;
    }
    memcpy(&m_Header, data, kHeaderLength);
    m_Header.szFileType[sizeof(m_Header.szFileType) - 1] = 0;
    if (size - kHeaderLength < 4) return FALSE; // no body length word
    // The upper half of the version selects the layout: the 0x00030000 written by BuildFileImage
    // gives 3, within the accepted 2 to 4.
    DWORD layout = m_Header.dwVersion >> 16;
    if (layout < 2 || layout > 4) {
        m_loadFault = LoadFault::kBadLayout;
        return FALSE;
    }
    // The body length word must not promise more than the file holds (which
    // a word below the smallest body may: that body is taken as empty);
    // bytes behind the body are ignored.
    const BYTE* bodyImage = data + kHeaderLength;
    const size_t held = size - kHeaderLength;
    m_loadFault = size_t(LeDword(bodyImage)) > held - 4 ? LoadFault::kCut : LoadFault::kNone;
    const BOOL ok = SetBody(bodyImage, held);
    if (!ok && m_loadFault == LoadFault::kNone) m_loadFault = LoadFault::kRefused;
    return ok;
}

BOOL CStructFile::Load(LPCSTR path) {
    return Load(path ? qx::PathFromAnsi(path).c_str() : nullptr);
}

BOOL CStructFile::Load(LPCWSTR path) {
    std::vector<BYTE> bytes;
    const bool read = path && qx::structfile::ReadWholeFile(path, bytes);
    if (!read || bytes.size() < kHeaderLength) {
        m_loadFault = read ? LoadFault::kCut : LoadFault::kUnreadable;
        MakeEmptyBody();
        return FALSE;
    }
    BOOL ok = LoadImage(bytes.data(), bytes.size());
    if (ok) SetPath(path);
    // SetBody and its failure paths may have set the flag; after a load there are no edits to
    // save.
    m_bModified = FALSE;
    return ok;
}

void CStructFile::SetPath(LPCSTR path) {
    // The argument may be this object's own path string, so it is copied before the member is
    // replaced.
    const CStringA copy = path ? CStringA(path) : CStringA();
    m_strPath = copy;
    m_strPathW = path ? qx::PathFromAnsi(static_cast<LPCSTR>(copy)).c_str() : u"";
}

void CStructFile::SetPath(LPCWSTR path) {
    // The path may be our own (Save(GetPathW())): copy it before replacing it.
    const CString copy = path ? CString(path) : CString();
    m_strPathW = copy;
    m_strPath = path ? qx::PathToAnsi(static_cast<LPCWSTR>(copy)).c_str() : "";
}

std::vector<BYTE> CStructFile::BuildFileImage() const {
    std::vector<BYTE> image;
    if (!m_pBody) return image;
    size_t bodyImage = size_t(GetBodyLength()) + 4;
    // The resize fills with zeros, so a type name shorter than its field is padded without further
    // work.
    image.resize(kHeaderLength + bodyImage);
    WrW(image.data(), WORD(kHeaderLength));
    WrD(image.data() + 2, kVersionWritten);
    LPCSTR type = GetFileType();
    if (type) {
        size_t len = strlen(type);
        if (len > 35) len = 35;
        memcpy(image.data() + 6, type, len);
    }
    memcpy(image.data() + kHeaderLength, m_pBody, bodyImage);
    return image;
}

BOOL CStructFile::Save(LPCSTR path) {
    if (!path) return FALSE;
    return Save(qx::PathFromAnsi(path).c_str());
}

BOOL CStructFile::Save(LPCWSTR path) {
    if (!m_pBody || !path || !*path) return FALSE;
    std::vector<BYTE> image = BuildFileImage();
    if (!qx::structfile::WriteFileReplacing(path, image)) return FALSE;
    // Header, path and modified flag follow only after the file has been written; a failed save
    // leaves the object still marked as modified under its old path.
    memcpy(&m_Header, image.data(), kHeaderLength);
    SetPath(path);
    m_bModified = FALSE;
    return TRUE;
}
