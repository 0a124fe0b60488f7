// The base of the VoIP, IPTV and WLAN pages whose grids are filled from
// their record's decoder: each grid bound to its control, filled and sized
// once when the dialog initialises, the test error rows of the record's
// first body bytes appended to the grid the decoder names.
#pragma once

#include "mediarows.h"
#include "mdlgview.h"
#include "mprecord.h"
#include "spreadsheet.h"

#include <vector>

#pragma GCC visibility push(default)

constexpr size_t kMediaMaxGrids = 4;

class CMediaGridPage : public CMDlgView {
public:
    using Decoder = MediaGrids (*)(const CMpRecordReader& record);
    struct GridSpec {
        int id;
        std::vector<int> widths; // from column 0 on
        bool autoSize = false;   // first every column as wide as its texts
    };

    CMediaGridPage(UINT templateId, CWnd* pParent, Decoder decode, std::vector<GridSpec> grids);
    ~CMediaGridPage() override;

    CSpreadSheet m_wndGrids[kMediaMaxGrids];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The record the decoder reads: by the container's version.
    virtual CMpRecordReader PageRecord() const;

private:
    Decoder m_decode;
    std::vector<GridSpec> m_specs;
};

// The column widths of a grid of labels and their values.
inline const std::vector<int> kMediaLabelValueWidths{175, 377};

// The decoder of a one-grid page.
template <IsdnGrid (*Decode)(const CMpRecordReader&)> MediaGrids MediaOneGrid(const CMpRecordReader& record) {
    return MediaGrids{{Decode(record)}};
}

#pragma GCC visibility pop
