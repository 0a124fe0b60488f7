// What the IP test page classes share beside their decoders: the factory's
// CSV function around a family writer, and the page of a configuration grid
// and a result grid filled from a decoder's two item lists.
#pragma once

#include "hmp5.h"
#include "iptestcommon.h"
#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

// Writes one record by the container version.
typedef BOOL (*IpCsvWriter)(HANDLE file, const tagMpRecord* record, BYTE version);

// The factory's CSV function of a writer (version 5 without a container).
template <IpCsvWriter Writer>
BOOL IpCsvExport(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return Writer(target.file, record, container ? container->GetVersion() : 5);
}

// A writer from the bytes a page reads of a record and a family exporter
// of those bytes under the record's whole type word.
template <IpBytes (*Data)(const void* record, BYTE version),
          BOOL (*Write)(HANDLE file, IpBytes data, WORD type)>
BOOL IpRecordCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    return Write(file, Data(record, version), IpWholeType(record));
}

// A page shown for container records only.
constexpr int kIpNoOldType = -1;

// Where a two-grid page takes its rows from.
struct IpTwoGridSource {
    int oldType; // the older protocol's block of the page; kIpNoOldType for none
    // The bytes the page reads of a container record.
    IpBytes (*recordData)(const void* record, BYTE version);
    // The rows of data of a whole type word (the older block is read as
    // oldType).
    void (*decode)(IpBytes data, WORD wholeType, IpItems& config, IpItems& result);
};

// Both grids "Parameter" / "Value"; the older protocol's block when one is
// set, else the record once the container is set.
class CIpTwoGridPage : public CMDlgView {
public:
    CIpTwoGridPage(UINT nTemplateId, CWnd* pParent, int configGridId, int resultGridId, int column0Width,
                   int column1Width, const IpTwoGridSource& source);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    int m_nConfigGridId, m_nResultGridId, m_nColumn0Width, m_nColumn1Width;
    const IpTwoGridSource& m_source;
};

// The page of one "Parameter" / "Value" grid (or, without the header row,
// of label and value rows from row 0) filled from a record body by a decoder
// of the whole type word; nothing before the container is set. A page whose
// data also comes from an older protocol, or from record byte 4, says where
// in GetSource.
class CIpOneGridPage : public CMDlgView {
public:
    typedef void (*Decoder)(IpBytes body, WORD wholeType, IpItems& items);
    CIpOneGridPage(UINT nTemplateId, CWnd* pParent, int gridId, int column1Width, Decoder decode,
                   int column0Width = 150, bool headerRow = true);

    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The body and the whole type word to decode; false for nothing to
    // show. By default the record's body by the container version.
    virtual bool GetSource(IpBytes& body, WORD& wholeType);

private:
    int m_nGridId, m_nColumn0Width, m_nColumn1Width;
    bool m_bHeaderRow;
    Decoder m_decode;
};

#pragma GCC visibility pop
