// Every page's fill and CSV on records cut short and on flagged records:
// fields the record does not hold show nothing made up, nothing is read
// outside the record, and the record stays as it was.
#include "eth_records.h"
#include "lacp_data.h"
#include "lldp_data.h"
#include "rfcconfig_data.h"
#include "rfcdatarate_data.h"
#include "rfcsummary_data.h"
#include "trafficgen_data.h"

#include <gtest/gtest.h>

namespace short_records_test {

using namespace ethtest;

const WORD kTypes[] = {334, 356, 350, 361, 373, 401, 524, 446, 461, 475, 503, 623,
                       357, 360, 504, 625, 523, 441, 460, 474, 624, 447, 448};

struct Shown {
    std::u16string csv;
    std::vector<std::vector<std::vector<std::u16string>>> grids;
};

// The page's fill into fresh grids and its CSV.
Shown Show(const Bytes& record, int version) {
    const tagMpRecord* r = AsRecord(record);
    const BYTE v = BYTE(version);
    Shown shown;
    TestGrid a({u"Parameter", u"Value"}), b({u"Parameter", u"Value"}), c({u"Statistics", u"Tx", u"Rx"}),
        d({u"Connection", u"Value"});
    bool hide = false;
    RfcVerdictLabel verdict;
    CString runtime;
    FillRfcCommonCfg(r, v, a.grid, b.grid, &hide);
    FillRfcSummary(r, v, c.grid, &verdict, &runtime);
    FillRfcDataRates(r, v, d.grid);
    TestGrid e({u"Parameter", u"Value"}), f({u"Common", u"Value"}), g({u"Statistics", u"Tx", u"Rx"}),
        h({u"Connection", u"Value"}), i({u"Parameter", u"Value"}), j({u"1", u"2", u"3", u"4", u"5", u"6"}),
        k({u"Capabilities"});
    FillTrafficGen(r, v, e.grid, f.grid, g.grid, h.grid);
    FillLacp(r, v, i.grid);
    FillLldp(r, v, j.grid, k.grid);
    for (TestGrid* t : {&a, &b, &c, &d, &e, &f, &g, &h, &i, &j, &k})
        shown.grids.push_back(t->Texts());
    for (auto exporter :
         {ExportRfcCommonCfgCsv, ExportRfcSummaryCsv, ExportTrafficGenCsv, ExportLacpCsv, ExportLldpCsv})
        shown.csv += CsvOf([&](HANDLE file) { return exporter(file, r, v); });
    return shown;
}

bool MadeUp(const std::u16string& text) {
    return text.find(u"Not received (n/r)") != std::u16string::npos;
}

TEST(ShortRecords, ShowOnlyWhatTheRecordHolds) {
    for (WORD type : kTypes) {
        for (int version : {5, 6}) {
            // Every byte 0xFF would show the reserved codes' texts where a
            // field is read; a cut body must never show them for a field it
            // lost, so the bytes are 0x11 here.
            Bytes body(BodyLength(type) + (type == 448 ? 2 * 143 : 0), 0x11);
            if (type == 448) body[0] = 2;
            for (size_t cut :
                 {size_t(0), size_t(1), size_t(3), body.size() / 3, body.size() / 2, body.size() - 1}) {
                SCOPED_TRACE(testing::Message() << "type " << type << " v" << version << " cut " << cut);
                const Bytes record =
                    RecordBytes(version, type, Bytes(body.begin(), body.begin() + long(cut)));
                const Bytes before = record;
                const Shown shown = Show(record, version);
                EXPECT_FALSE(MadeUp(shown.csv));
                for (const auto& grid : shown.grids)
                    for (const auto& row : grid)
                        for (const auto& cell : row)
                            EXPECT_FALSE(MadeUp(cell)) << std::string(cell.begin(), cell.end());
                EXPECT_EQ(record, before);
            }
        }
    }
}

TEST(ShortRecords, FlaggedRecordsShowHeadersAndExportAtMostTheirTitle) {
    for (WORD type : kTypes) {
        SCOPED_TRACE(type);
        const Bytes record = RecordBytes(6, WORD(0x8000 | type), ZeroBody(type));
        const Shown shown = Show(record, 6);
        for (const auto& grid : shown.grids)
            EXPECT_EQ(grid.size(), 1u);
        EXPECT_EQ(shown.csv, u"RFC2544 Summary;\nTraffic gen.;\nLACP;\nLLDP;\n");
    }
}

} // namespace short_records_test
