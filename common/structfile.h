// CStructFile: the typed block file of the suite. A 42-byte header names the
// file type; behind it one body image holds an optional data item, an
// optional text item and a list of records. Configuration files, selection
// maps, configuration images and the measurement-protocol container are all
// block files; a derived class only supplies its file-type string.
//
// File: header (u16 42, u32 version word, char[36] type), u32 body length n,
// n body bytes. Body: u8 0, u32 data offset, u32 text offset, u32 record list
// offset, 12 reserved bytes, then the items. All numbers little-endian.
//
// Everything read from a file is checked against the bytes held: an item or
// record that does not fit in the body counts as absent, and walking the
// record list stops at the first record that is shorter than its own header
// (a length of 0 included) or runs past the body.
#pragma once

#include "afx.h"

#include <cstddef>
#include <vector>

// The measurement-protocol container derives from this class and is shared
// across the result viewer's library boundary, so the class stays visible.
#pragma GCC visibility push(default)

#pragma pack(push, 1)
struct tagSTF_HEADER {
    WORD wHeaderLength;  // 42
    DWORD dwVersion;     // layout version in the high 16 bits
    char szFileType[36]; // NUL-terminated, zero-padded
};
struct tagSTF_BODY {
    BYTE bReserved;
    DWORD dwDataOffset; // 0 = no data item
    DWORD dwTextOffset; // 0 = no text item
    DWORD dwListOffset; // 0 = no record list
    BYTE abReserved[12];
};
struct tagSTF_RUBRIC {
    WORD wLength; // whole record, these five header bytes included
    WORD wBlockId;
    BYTE bInstance;
};
#pragma pack(pop)
static_assert(sizeof(tagSTF_HEADER) == 42);
static_assert(sizeof(tagSTF_BODY) == 25);
static_assert(sizeof(tagSTF_RUBRIC) == 5);

class CStructFile {
public:
    enum : DWORD {
        kHeaderLength = 42,
        kBodyHeadLength = 25,     // the empty body
        kMinBodyImage = 29,       // smaller images give the empty body
        kMaxRecordBytes = 0x50000 // limit of a rebuilt record list
    };
    // The shortest record the list walk accepts: its u16 length and u16 id.
    // (Measurement-protocol records may end right behind their type.)
    static constexpr DWORD kMinRecordLength = 4;

    // Builds the object with a copy of a body image (u32 n, then n bytes);
    // null or a short image gives the empty body. The image must hold the
    // n + 4 bytes its length word promises.
    explicit CStructFile(const BYTE* bodyImage = nullptr);
    virtual ~CStructFile();
    CStructFile(const CStructFile&) = delete;
    CStructFile& operator=(const CStructFile&) = delete;

    // Empties the path and gives the empty body; clears the modified flag.
    virtual void Clear();
    // The string Save writes into the header.
    virtual LPCSTR GetFileType() const;

    // Replaces the body by a copy of a body image (see the constructor).
    // 1 when the object has a body afterwards.
    BOOL SetBody(const BYTE* bodyImage);
    // The same for an image of known size: a length word promising more than
    // size - 4 bytes is refused (0, body unchanged).
    BOOL SetBody(const BYTE* bodyImage, size_t size);
    // Rebuilds the body from a body image of the version-1 layout (record
    // list with a u8 count, first record right behind it), which is read and
    // never written: the text item, then the data item, then each record that
    // fits. 0 when the image is shorter than its length word says.
    BOOL SetBodyVersion1(const BYTE* bodyImage, size_t size);
    // Copies the body image (n + 4 bytes) into dest; 0 when it does not fit.
    BOOL CopyBody(BYTE* dest, DWORD size) const;
    // The body image: the u32 length word followed by the body; null when
    // there is no body.
    const BYTE* GetBody() const { return m_pBody; }
    // Body length n (0 without a body).
    DWORD GetBodyLength() const;

    // The body byte at offset, or null (no body, offset 0, offset not inside
    // the body).
    BYTE* GetItem(DWORD offset) const;

    BOOL GetText(CStringA& text) const;
    BOOL SetText(LPCSTR text);
    BOOL SetData(const BYTE* bytes, int length);
    // The data item's bytes and length; null when there is none.
    const BYTE* GetData(int* length) const;

    // Pointer to the list's u16 count, or null.
    BYTE* GetRecordList() const;
    // The number of records in the list, counting only those that can be
    // walked to (at most the stored count).
    int GetRecordCount() const;
    // The first record (null) or the one behind the given record; null when
    // there is none or it does not fit in the body.
    BYTE* NextRecord(const BYTE* record) const;
    // First record with that block id and, unless instance is 0, instance.
    BYTE* FindRecord(WORD blockId, BYTE instance) const;
    BOOL ReplaceRecord(const BYTE* record);
    // Appends count records lying back to back at records.
    BOOL AddRecords(const BYTE* records, int count);
    // Inserts count zero bytes into a record of the list at offset (from the
    // record's start, at most its length) and raises its length field; the
    // records and items behind it move. Returns the record's new address, or
    // null (nothing changed) for a record not in the list, a length beyond
    // 0xFFFF or a record list beyond kMaxRecordBytes.
    BYTE* InsertRecordBytes(const BYTE* record, WORD offset, WORD count);

    // 8-bit paths are in code page 1252; a wide path reaches any name.
    BOOL Load(LPCSTR path);
    BOOL Load(LPCWSTR path);
    BOOL Save(LPCSTR path);
    BOOL Save(LPCWSTR path);
    // Parses a whole file image as Load does after reading it (without the
    // path and the modified flag).
    BOOL LoadImage(const BYTE* data, size_t size);

    // What was wrong with the file of the last Load or LoadImage.
    enum class LoadFault {
        kNone,
        kUnreadable, // Load could not read the file
        kCut,        // shorter than the header and the body length word, or than the body that
                     // word announces (a word below kMinBodyImage still loads as the empty body)
        kBadLayout,  // the header's layout (high half of the version word) is not 2, 3 or 4
        kRefused,    // a body that cannot be held
    };
    LoadFault GetLoadFault() const { return m_loadFault; }
    // The bytes Save writes: header with GetFileType, then the body image.
    std::vector<BYTE> BuildFileImage() const;
    void SetPath(LPCSTR path);
    void SetPath(LPCWSTR path);
    // The path of the last load or save; the 8-bit form has "?" for the
    // characters that code page 1252 lacks.
    LPCSTR GetPath() const { return m_strPath; }
    LPCWSTR GetPathW() const { return m_strPathW; }

    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL modified = TRUE) { m_bModified = modified; }
    const tagSTF_HEADER& GetHeader() const { return m_Header; }

protected:
    // Item extents inside the body: offset and total size; false when the
    // item is absent or does not fit.
    bool DataExtent(DWORD& offset, DWORD& size) const;
    bool TextExtent(DWORD& offset, DWORD& size) const;
    bool ListFirst(DWORD& countOffset, DWORD& count) const;
    // Length of the record at body offset when it fits, else 0.
    DWORD RecordFitsAt(DWORD offset) const;

private:
    BOOL MakeEmptyBody();
    BOOL Reserve(size_t bytes);
    // Replaces oldSize body bytes at offset by newSize bytes from src (null:
    // zeros); item offsets behind the place move with the bytes behind it.
    BOOL SpliceBody(DWORD offset, DWORD oldSize, const BYTE* src, DWORD newSize, bool inserting);
    DWORD BodyOffsetField(size_t fieldPos) const;
    void SetBodyOffsetField(size_t fieldPos, DWORD value);
    BYTE* BodyBytes() const { return m_pBody ? m_pBody + 4 : nullptr; }

    BYTE* m_pBuffer = nullptr;
    int m_nCapacity = 0;
    tagSTF_HEADER m_Header;
    BYTE* m_pBody = nullptr;
    CStringA m_strPath;
    CString m_strPathW;
    BOOL m_bModified = FALSE;
    LoadFault m_loadFault = LoadFault::kNone;
};

#pragma GCC visibility pop
