/*
 * Decodes supplementary-service records in which a count at byte 1 is followed by pairs of result
 * code and cause, entry i at byte 2 * i. The record type selects a layout index, and the layout
 * tells which feature name belongs to each entry number. FeatureRecordFromProtocol and
 * FeatureNamesOfProtocol bring the older protocol object into the same form, so that FeatureGrid
 * can build the page's table from either source. ExportFeaturesCsv writes the pairs as CSV rows
 * for type 34 only.
 */
#include "features_data.h"

#include "csvline.h"
#include "measprot.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kOldFeatureEntries = 11;
constexpr BYTE kFeatures1TR6 = 2;

// Entry n of a record takes its name from element n - 1, and the order differs between the tables:
// entry 10 is string 324 in layout 0 but 322 in layout 1. Inserting an element in the middle would
// rename the entries after it.
const UINT kFeatureLayout0[] = {314, 315, 316, 317, 318, 319, 320, 321, 322,
                                324, 323, 334, 335, 336, 337, 338, 339, 340};
const UINT kFeatureLayout1[] = {314, 315, 316, 317, 318, 319, 345, 320, 321, 322, 324, 346,
                                323, 347, 348, 349, 335, 336, 334, 337, 338, 339, 340};
const UINT kFeatureLayout2[] = {314, 315,   316,   317,   318, 319, 345, 320, 321, 322, 324, 346, 323,
                                347, 59255, 59256, 59257, 348, 349, 335, 336, 334, 337, 338, 339, 340};
const UINT kFeatureLayout4[] = {314,   315,   59261, 316,   317,   318,   319,   345,   320,
                                321,   322,   324,   59262, 346,   323,   347,   59255, 59256,
                                59257, 348,   59263, 349,   59264, 59265, 335,   336,   334,
                                59266, 59267, 337,   338,   339,   340,   59336, 59337};
const UINT k1TR6[] = {328, 329, 330, 331, 332, 333};

struct FeatureLayout {
    const UINT* names;
    int entries;
};
// Indexed by layout. Layouts 3 and 4 share one table, and the count of 33 keeps layout 3 from its
// last two names. A count must not exceed its table's length, since FeatureNameId relies on it as
// the bound.
const FeatureLayout kFeatureLayouts[] = {{kFeatureLayout0, 18},
                                         {kFeatureLayout1, 23},
                                         {kFeatureLayout2, 26},
                                         {kFeatureLayout4, 33},
                                         {kFeatureLayout4, 35}};

struct ResultLook {
    CString text;
    COLORREF textColor, bkColor;
    bool withCause;
};

// Only '?' and '*' ask for the cause byte to be shown. An unlisted code appears as hex and
// character: 0x41 gives "41h ('A')".
ResultLook ResultOf(BYTE code) {
    switch (code) {
    case '+':
        return {IsdnText(7034), kIsdnBlack, kIsdnGreen, false};
    case 't':
        return {IsdnText(59384), kIsdnBlack, kIsdnGreen, false};
    case 'p':
        return {IsdnText(59385), kIsdnBlack, kIsdnGreen, false};
    case '-':
        return {IsdnText(7035), kIsdnWhite, kIsdnRed, false};
    case '?':
    case '*':
        return {IsdnText(7036), kIsdnBlue, kIsdnLightGrey, true};
    default: {
        ResultLook look{CString(), kIsdnBlue, kIsdnLightGrey, false};
        // A zero code is printed as a space, "00h (' ')", so that no null character gets into the
        // text.
        const char16_t character = code ? char16_t(code) : u' ';
        look.text.Format(u"%.2Xh ('%c')", unsigned(code), character);
        return look;
    }
    }
}

// Entries 1 to the count that lie wholly in the record.
int ShownEntries(IsdnBytes record, int count, int layout) {
    // Two bytes precede the pairs, so 24 bytes hold 11 entries; a count of 15 in layout 0 is then
    // cut to 11. The limit also keeps byte 2 * i + 1 inside the record for the entries the callers
    // loop over.
    const int held = record.size > 2 ? int((record.size - 2) / 2) : 0;
    return std::clamp(count, 0, std::min(held, FeatureLayoutEntries(layout)));
}

constexpr BYTE kNotListed = 'N';

} // namespace

int FeatureLayoutIndex(int type) {
    switch (type) {
    case MP_SUPPL_SERV_TEST_TYPE:
        return 0;
    case MP_SUPPL_SERV_TEST_01_TYPE:
        return 1;
    case MP_SUPPL_SERV_TEST_02_TYPE:
        return 2;
    case MP_SUPPL_SERV_TEST_03_TYPE:
        return 3;
    case MP_SUPPL_SERV_TEST_04_TYPE:
        return 4;
    default:
        return -1;
    }
}

int FeatureLayoutEntries(int layout) {
    return layout >= 0 && layout <= 4 ? kFeatureLayouts[layout].entries : 0;
}

UINT FeatureNameId(int entry, bool protocol1TR6, int layout) {
    if (entry < 1 || layout < 0 || layout > 4) return 0;
    // The 1TR6 table has six names; later entries get 0, which FeatureGrid shows as a row without
    // a name.
    if (protocol1TR6) return entry <= 6 ? k1TR6[entry - 1] : 0;
    return entry <= kFeatureLayouts[layout].entries ? kFeatureLayouts[layout].names[entry - 1] : 0;
}

IsdnGrid FeatureGrid(IsdnBytes record, int layout, FeatureNames names) {
    IsdnGrid grid;
    grid.columns = 3;
    grid.fixedColumns = 1;
    auto& header = grid.AddRow();
    header[0].text = IsdnText(325);
    header[1].text = IsdnText(326);
    header[2].text = IsdnText(327);
    for (int i = 1, n = ShownEntries(record, record.Byte(1), layout); i <= n; ++i) {
        const BYTE code = record.data[2 * i];
        // A skipped entry leaves no gap in the grid, so the name must come from the entry number
        // i, not from the row.
        if (code == kNotListed) continue;
        auto& row = grid.AddRow();
        row[0].leftAligned = true;
        if (names != FeatureNames::None)
            if (UINT id = FeatureNameId(i, names == FeatureNames::Protocol1TR6, layout))
                row[0].text = IsdnText(id);
        const ResultLook look = ResultOf(code);
        row[1].text = look.text;
        row[1].textColor = look.textColor;
        row[1].bkColor = look.bkColor;
        row[2].textColor = kIsdnRed;
        row[2].bkColor = kIsdnLightGrey;
        if (look.withCause) row[2].text.Format(u"%d", int(record.data[2 * i + 1]));
    }
    // Every cell below the header is centred; the names are left-aligned.
    for (size_t r = 1; r < grid.rows.size(); ++r)
        for (size_t c = 1; c < 3; ++c)
            grid.rows[r][c].centred = true;
    return grid;
}

IsdnBytes FeatureRecordFromProtocol(const CMeasureProtocol& protocol, BYTE* buffer, int& layout) {
    layout = -1;
    if (IsdnOldFixedHeader(&protocol)) {
        if (!protocol.m_pFeatures) return {};
        // The header part holds the count and its entries (checked when the
        // header was parsed); at most eleven of them are taken.
        const int count = std::min<int>(protocol.m_pFeatures[0], kOldFeatureEntries);
        // A count of 15 in the header becomes 11 here, a record of 2 + 22 = 24 bytes. The pairs
        // move from byte 1 of the header part to byte 2, where FeatureGrid reads them.
        std::memset(buffer, 0, kFeatureRecordRoom);
        buffer[0] = MP_SUPPL_SERV_TEST_TYPE;
        buffer[1] = BYTE(count);
        std::memcpy(buffer + 2, protocol.m_pFeatures + 1, size_t(2 * count));
        layout = 0;
        return {buffer, size_t(2 + 2 * count)};
    }
    for (int type : {MP_SUPPL_SERV_TEST_TYPE, MP_SUPPL_SERV_TEST_01_TYPE, MP_SUPPL_SERV_TEST_02_TYPE,
                     MP_SUPPL_SERV_TEST_03_TYPE, MP_SUPPL_SERV_TEST_04_TYPE})
        if (IsdnBytes record = IsdnOldTypeData(&protocol, type); record.data) {
            layout = FeatureLayoutIndex(type);
            return record;
        }
    return {};
}

FeatureNames FeatureNamesOfProtocol(const CMeasureProtocol& protocol) {
    if (IsdnOldFixedHeader(&protocol)) {
        if (!protocol.m_pAccess) return FeatureNames::None;
        return protocol.m_pAccess[2] == kFeatures1TR6 ? FeatureNames::Protocol1TR6 : FeatureNames::DSS1;
    }
    return IsdnOldTypeData(&protocol, 3).Byte(3) == kFeatures1TR6 ? FeatureNames::Protocol1TR6
                                                                  : FeatureNames::DSS1;
}

BOOL ExportFeaturesCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CString none;
    if (!WriteCsvLine(0, IsdnText(7025) + IsdnText(7602), none, none, none, none, file, TRUE)) return FALSE;
    // Types other than 34 yield the title line alone, reported as success.
    if (IsdnWholeType(record) != MP_SUPPL_SERV_TEST_04_TYPE) return TRUE;
    if (!WriteIsdnCsvRow(file, {IsdnText(325), IsdnText(326), IsdnText(327)})) return FALSE;
    const IsdnBytes body = IsdnRecordBody(record, version);
    const int layout = FeatureLayoutIndex(MP_SUPPL_SERV_TEST_04_TYPE);
    // Every entry of the layout, whatever the count says.
    for (int i = 1, n = ShownEntries(body, FeatureLayoutEntries(layout), layout); i <= n; ++i) {
        const BYTE code = body.data[2 * i];
        if (code == kNotListed) continue;
        const ResultLook look = ResultOf(code);
        CString cause;
        // The CSV adds a hex form that the page does not show: cause 16 becomes "16 (0x10)".
        if (look.withCause)
            cause.Format(u"%d (0x%.2x)", int(body.data[2 * i + 1]), int(body.data[2 * i + 1]));
        if (!WriteIsdnCsvRow(file, {IsdnText(FeatureNameId(i, false, layout)), look.text, cause}))
            return FALSE;
    }
    return TRUE;
}
