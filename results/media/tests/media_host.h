// The VoIP, IPTV and WLAN pages in the framework's test host: the shared
// result-page fixture run in both container versions.
#pragma once

#include "result_pages.h"

#include <array>
#include <string>
#include <vector>

namespace mediatest {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using Rows = std::vector<std::vector<std::u16string>>;

constexpr WORD kFlagged = 0x8000;

class MediaPages : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    CMeasProtView* Open(const std::vector<std::pair<WORD, Bytes>>& records);
    std::u16string Csv(const std::u16string& title) { return CsvSection(ExportCsv(), title); }
    // Shows the nth page of the record type found under the group's tabs
    // (one or more of that title), clicking as a user does; null if none.
    CMDlgView* Show(const std::u16string& group, WORD type, int nth = 0) {
        return page = SelectInGroup(group, type, nth, kEveryGroup);
    }
    // A control's text or grid on the page shown last.
    CString Text(int id) const;
    CSpreadSheet* Grid(int id) const { return PageGrid(page, id); }

    CMDlgView* page = nullptr;
};

// A QoS result body (20 bytes): two VLAN parts (ID, sent and received
// priority), then two marking parts (DSCP flag, sent, received; ToS flag,
// sent, received), each pair in the order given.
Bytes QosResultBody(WORD firstId, BYTE firstTx, BYTE firstRx, WORD secondId, BYTE secondTx, BYTE secondRx,
                    const std::array<BYTE, 6>& firstMark, const std::array<BYTE, 6>& secondMark);

// The records' lines of an export without titles of their own: the lines
// after the protocol header's closing empty line, empty lines left out.
std::vector<std::u16string> RecordCsvLines(const std::u16string& csv);

// A record of an older type whose data begins at record byte 4 in either
// container version (in version 6 its first two bytes stand where the line
// number is).
Bytes OldAt4Record(int version, WORD type, const Bytes& data);

// A cell's background or text colour (CLR_DEFAULT without the cell).
COLORREF CellColour(CSpreadSheet* grid, int row, int column, bool background);

} // namespace mediatest
