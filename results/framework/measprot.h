// CMeasureProtocol: a measurement protocol of the older fixed layout. An image
// starts with its version byte: versions 2 and 3 hold fixed fields, version 4
// a sequence of typed blocks of fixed size per type (the type byte counts in
// the size). Old protocol files put four customer and four installer lines
// of 40 bytes each in front of the image.
//
// Every block pointer points into a copy the object owns (m_aBuffers). A
// field or block that the image does not hold completely is null.
#pragma once

#include "afx.h"

#include <vector>

#pragma GCC visibility push(default)

struct tagBufferArray {
    BYTE* pData;
    int nSize;
};

struct tagMpOldType {
    BYTE** ppSlot; // where a stored block goes; null: no slot
    WORD wSize;    // block size, type byte included
    BOOL bReplace; // a later block replaces the stored one
    char szName[48];
};

class CMeasureProtocol {
public:
    enum {
        STATE_RESET = 0,
        STATE_NOTHING_STORED = 1,
        STATE_FIRST_BLOCK = 2,
        STATE_MORE_BLOCKS = 3,
        STATE_UNSUPPORTED = 4,
        STATE_COMPLETE = 5,
    };
    static constexpr int kTypeCount = 255;
    static constexpr int kMaxHops = 30;
    static constexpr int kLineField = 40;

    CMeasureProtocol();
    virtual ~CMeasureProtocol();
    CMeasureProtocol(const CMeasureProtocol&) = delete;
    CMeasureProtocol& operator=(const CMeasureProtocol&) = delete;

    void Reset();
    void ParseFile(const BYTE* data, int length);
    BOOL SetInstallerAddress(const CString& l1, const CString& l2, const CString& l3, const CString& l4);
    BOOL SetFirstBlock(const BYTE* block, int length);
    BOOL AddBlock(const BYTE* block, int length);
    BOOL AddSecondBlock(const BYTE* block, int length);
    BOOL ParseBlocks(const BYTE* bytes, int length);
    BOOL HasHeader() const;
    // Enumerates the stored blocks for the conversion to a container: type
    // ids 1 to 254 without 15, the kept hop and statistics blocks in array
    // order, then the unparsed rest once. Start with type 0; FALSE after the
    // last block.
    BOOL GetNextBlock(int& type, int& size, const BYTE*& block);

    // The names the remote program uses for the first and a further block of
    // a received protocol.
    BOOL BeginReceived(const BYTE* block, int length) { return SetFirstBlock(block, length); }
    BOOL AddReceived(const BYTE* block, int length) { return AddSecondBlock(block, length); }
    // Sum of the lengths of the blocks taken.
    int GetDataLength() const;

    // The old protocol file: four customer and four installer lines of 40
    // bytes (8-bit text of the thread's code page, at most 39 characters,
    // zero-padded), then the blocks taken, in order. BuildFileImage fills a
    // buffer of 320 + GetDataLength() bytes; FALSE when the blocks do not
    // fill it exactly. SaveAs writes the file (wide path); a failed write
    // removes it.
    BOOL BuildFileImage(BYTE* buffer, int size) const;
    BOOL SaveAs(const CString& path) const;

    // The stored block of a type (type byte first), or null.
    const BYTE* GetBlock(int type) const {
        return type >= 0 && type < kTypeCount ? m_apBlocks[type] : nullptr;
    }
    int GetState() const { return m_nState; }

    std::vector<tagBufferArray> m_aBuffers;
    tagMpOldType m_aTypes[kTypeCount];
    BYTE* m_pHeader = nullptr;
    int m_nHeaderLength = 0;
    int m_nState = STATE_RESET;

    // Fields of a version-2/3 image, into m_pHeader; null when the image ends
    // before the field does.
    BYTE* m_pDate = nullptr;     // 5 bytes at 4
    BYTE* m_pNumber = nullptr;   // 52 bytes at 9
    BYTE* m_pAccess = nullptr;   // 4 bytes at 61
    BYTE* m_pLevel = nullptr;    // 12 bytes at 65
    BYTE* m_pServices = nullptr; // count n, then n two-byte entries, at 77
    BYTE* m_pFeatures = nullptr; // count m, then m two-byte entries
    BYTE* m_pBertTest = nullptr; // 35 bytes
    BYTE* m_pX31Test = nullptr;  // 6 bytes
    BYTE* m_pCfStates = nullptr; // the rest of the image
    int m_nCfStatesLength = 0;
    // The second block of a version-2/3 file, kept unparsed.
    BYTE* m_pSecondBlock = nullptr;
    int m_nSecondBlockLength = 0;

    BYTE* m_apBlocks[kTypeCount] = {};
    BYTE* m_apTrHops[kMaxHops] = {};
    int m_nHops = 0;
    BYTE* m_apStatistic[4] = {};
    BYTE* m_apStatistic02[4] = {};
    int m_nStatistics = 0;
    BYTE* m_pRest = nullptr;
    int m_nRestLength = 0;
    CString m_strCustomer[4];
    CString m_strInstaller[4];

private:
    BYTE* Keep(const BYTE* block, int length);
    void FreeBuffers();
    void SetFixedFields();

    // GetNextBlock's place: type id, index in an array, rest given out.
    int m_nEnumType = 1;
    int m_nEnumIndex = 0;
    bool m_bEnumRestDone = false;
};

#pragma GCC visibility pop
