// CHmp5: the record container of a measurement protocol (.hmp), a block file
// whose record list holds one tagMpRecord per result block in arrival order.
//
// Version 5 records carry no line number, version 6 records do; the version is
// kept in the file-type name. Records that arrive big-endian (bit 15 of the
// type) are brought to host order when the container takes them in (received
// streams, loaded files), by the converters registered in mprecord.h.
//
// Pages read records through FindRecord, the record list walk of the block
// file (GetRecordCount / NextRecord) and CMpRecordReader with GetVersion().
#pragma once

#include "mprecord.h"
#include "structfile.h"

#include <memory>

#pragma GCC visibility push(default)

class CMeasureProtocol;

#define MP_FILE_TYPE_V5 "Tarvo GmbH Vorn.- Meas. Protocol V5"
#define MP_FILE_TYPE_V6 "Tarvo GmbH Vorn.- Meas. Protocol V6"

class CHmp5 : public CStructFile {
public:
    enum {
        STATE_EMPTY = 0,
        STATE_RECEIVING = 3,
        STATE_NOT_CONVERTED = 4,
        STATE_COMPLETE = 5,
    };
    static constexpr int kAssemblySize = 131072;
    static constexpr int kV5PartSize = 863;
    static constexpr int kAddressLineSize = 64;
    static constexpr WORD kAddressRecordLength = 262;
    static constexpr WORD kNotesRecordLength = 5126;

    CHmp5();
    // A version-5 container made from a complete older-layout protocol; an
    // image of another version than 4 leaves it empty in state 4.
    explicit CHmp5(CMeasureProtocol& old);
    ~CHmp5() override;

    void Clear() override;
    LPCSTR GetFileType() const override { return GetFileTypeName(); }
    LPCSTR GetFileTypeName() const;

    // Loads a .hmp file; the version follows the file-type name, big-endian
    // records are converted, and the state is 5 whatever the outcome. The
    // result says whether the file could be read.
    BOOL LoadFromFile(LPCSTR path);
    // The same for a file image already in memory.
    BOOL LoadFromMemory(const BYTE* data, size_t size);

    // First record whose whole type field equals type and, when line is not
    // 0, whose line field's low byte equals line.
    BYTE* FindRecord(WORD type, WORD line) const;

    BOOL WriteCustomerAddress(const CString& l1, const CString& l2, const CString& l3, const CString& l4);
    BOOL WriteInstallerAddress(const CString& l1, const CString& l2, const CString& l3, const CString& l4);
    BOOL AddEmptyNotes();

    // Adds a record stream received from the tester. FALSE for a missing or
    // empty stream (state 5), and when the walk had to stop at a record whose
    // length does not fit the stream; what came before it is kept.
    BOOL AddReceivedV5(const BYTE* stream, int length);
    BOOL AddReceivedV6(const BYTE* stream, int length);
    BOOL CheckBlockIdentity(const BYTE* identity);

    // Brings every record that still has bit 15 set and a registered
    // converter to host order; returns how many were converted. Idempotent.
    int ConvertToHostOrder();
    // Brings overview records (type 256) of the older layout, shorter than
    // 263 bytes, to the current one: a zero byte is inserted at body offset 3
    // and the records behind move. Returns how many were upgraded.
    // Idempotent; run at intake beside ConvertToHostOrder.
    int UpgradeOverviewRecords();

    // The number of records the record list states; GetRecordCount counts
    // only those that lie whole inside the body, so fewer means a record
    // runs past its end.
    int GetStatedRecordCount() const;

    BYTE GetVersion() const { return m_nVersion; }
    void SetVersion(BYTE version) { m_nVersion = version; }
    int GetState() const { return m_nState; }

    int m_nState = STATE_EMPTY;
    BYTE m_nVersion = 6;
    std::unique_ptr<tagMpBlockIdentity> m_pLastIdentity;
    BYTE m_abAssembly[kAssemblySize];
    int m_nFragTotal = 0;
    int m_nFragSoFar = 0;
    int m_nFragPartSize = kV5PartSize;
    // Record bodies gathered by the page factory's filters; they point into
    // the record list and are valid until it changes.
    BYTE* m_apStatistic[4] = {};
    BYTE* m_apStatistic02[4] = {};
    BYTE* m_apTrHops[25] = {};
    BYTE* m_pCfIField = nullptr;
    BYTE* m_pCfExtra = nullptr;

private:
    BOOL AddReceived(const BYTE* stream, int length, bool v6);
    void FragmentStep(const BYTE* record, WORD length, bool v6);
    void ResetAssembly();
    BOOL WriteAddress(WORD type, const CString* lines);
    void AfterLoad();
    void ClearSlots();

    // Bytes of the assembly buffer written since the last first part (cleared
    // at the next one), and whether the current record's first part has come.
    int m_nFragExtent = 0;
    bool m_bFragStarted = false;
};

#pragma GCC visibility pop
