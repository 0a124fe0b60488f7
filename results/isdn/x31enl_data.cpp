/*
 * Decodes the enlarged X.31 record, whose configuration, result and statistics parts lie at
 * offsets that depend on the record type. X31EnlLayoutOf picks the offsets, and the row builders
 * then read each part relative to its own start. The page's grids and the CSV are made from the
 * same rows, but they differ when there is no result: the page leaves the statistics empty, while
 * the CSV still writes them. SwapX31EnlRecord works on the raw record and must run before a
 * big-endian body is decoded.
 */
#include "x31enl_data.h"

#include "csvline.h"
#include "formatters.h"

#include <algorithm>

namespace {

// Found in the result's TEI byte; DecodeX31Enl and the exporter both test for it.
constexpr int kNoResult = 255;
// Upper limits for the length bytes, set by the room each field has: user data starts at 15 and
// the number's length byte follows at 31, which leaves 16.
constexpr size_t kUserData = 16, kNumber = 25, kFacility = 32, kProfile2 = 15, kProfile3 = 40;

// Where the parts of a layout lie in its body.
struct X31EnlLayout {
    // Each part starts where the one before it ends: a type byte and the short 57-byte
    // configuration put the result at 58, and its 14 bytes put the statistics at 72.
    size_t config, result, stats;
    int configKind; // 1: the short configuration, 2: with a counted profile, 3: with a 40-byte profile
    bool restarts;  // the statistics hold the layer-3 restarts
};

// The type is compared whole, so one that still has its 0x8000 flag matches no layout.
bool X31EnlLayoutOf(WORD type, X31EnlLayout& layout) {
    switch (type) {
    case MP_ENLARGED_X31_TEST_TYPE:
        layout = {1, 58, 72, 1, false};
        return true;
    case MP_ENLARGED_X31_TEST_02_TYPE:
        layout = {1, 110, 124, 2, false};
        return true;
    case MP_ENLARGED_X31_TEST_03_TYPE:
        layout = {1, 110, 124, 2, true};
        return true;
    case MP_ENLARGED_X31_TEST_04_TYPE:
        // This body has no leading type byte, so its configuration starts at 0.
        layout = {0, 133, 147, 3, true};
        return true;
    default:
        return false;
    }
}

// The width is 1, 2 or 4 bytes. A field the part does not hold gives an empty text, so a short
// body shows blanks and not zeros.
CString UnsignedField(IsdnBytes part, size_t offset, int width, const char16_t* format = u"%u") {
    if (!part.Has(offset, size_t(width))) return CString();
    const unsigned value = width == 1   ? part.data[offset]
                           : width == 2 ? part.Word(offset)
                                        : part.Dword(offset);
    CString text;
    text.Format(format, value);
    return text;
}

CString YesNoField(IsdnBytes part, size_t offset, UINT yes, UINT no) {
    if (!part.Has(offset)) return CString();
    return IsdnText(part.data[offset] ? yes : no);
}

using LabelValueRows = std::vector<std::pair<CString, CString>>;

// The kinds share their offsets up to 56, so the first eleven rows are built alike and only the
// rest depends on the kind.
LabelValueRows X31EnlConfigRows(IsdnBytes part, int kind) {
    LabelValueRows rows;
    rows.emplace_back(IsdnText(59717), UnsignedField(part, 0, 1));
    rows.emplace_back(IsdnText(59718), UnsignedField(part, 1, 2));
    rows.emplace_back(IsdnText(59719), UnsignedField(part, 3, 2));
    rows.emplace_back(IsdnText(59720), UnsignedField(part, 5, 2, u"%u Byte"));
    rows.emplace_back(IsdnText(59721), YesNoField(part, 7, 59762, 59763));
    rows.emplace_back(IsdnText(59722), UnsignedField(part, 8, 1));
    rows.emplace_back(IsdnText(59723), YesNoField(part, 9, 59762, 59763));
    rows.emplace_back(IsdnText(59724), UnsignedField(part, 10, 2, u"%u Bit/s"));
    rows.emplace_back(IsdnText(59725), YesNoField(part, 12, 59762, 59763));
    const size_t userLength = std::min<size_t>(part.ByteOr(14, 0), kUserData);
    CString userData;
    // Byte 13 chooses between text and hex: the bytes 'a', 'b', 0x7F read "ab\x7f" or "61 62 7F ".
    // The hex form reads through the bare pointer, so the bytes must be known to be there first.
    if (part.ByteOr(13, 0) == 0)
        SetCountedText(userData, part.Sub(15, userLength), int(userLength));
    else if (part.Has(15, userLength))
        userData = FormatHexBytes(part.data + 15, int(userLength));
    rows.emplace_back(IsdnText(59726), userData);
    CString number;
    SetCountedText(number, part.Sub(32, kNumber), std::min<int>(part.ByteOr(31, 0), int(kNumber)));
    rows.emplace_back(IsdnText(59727), number);
    if (kind == 1) return rows;
    // A missing byte is negative and gives an empty text; a value other than 0 or 1 gets a text of
    // its own.
    const int dBit = part.Byte(57);
    rows.emplace_back(IsdnText(59779), dBit < 0 ? CString()
                                                : IsdnText(dBit == 0   ? 59787
                                                           : dBit == 1 ? 59786
                                                                       : 59490));
    rows.emplace_back(IsdnText(59780), YesNoField(part, 58, 59784, 59785));
    rows.emplace_back(IsdnText(59781), UnsignedField(part, 59, 1));
    const size_t facilityLength = std::min<size_t>(part.ByteOr(60, 0), kFacility);
    rows.emplace_back(IsdnText(59782), part.Has(61, facilityLength)
                                           ? FormatHexBytes(part.data + 61, int(facilityLength))
                                           : CString());
    CString profile;
    // Kind 2 has a length byte at 93 and its characters from 94, so a length of 20 is cut to 15.
    // Otherwise the text itself starts at 93 and has no length byte.
    if (kind == 2)
        SetCountedText(profile, part.Sub(94, kProfile2), std::min<int>(part.ByteOr(93, 0), int(kProfile2)));
    else
        SetCountedText(profile, part.Sub(93, kProfile3), int(kProfile3));
    rows.emplace_back(IsdnText(59783), profile);
    return rows;
}

CString PacketTypeText(int code) {
    switch (code) {
    case -1:
        return CString();
    case 0x13:
    case 0x17:
        return IsdnText(59764);
    case 0x1B:
    case 0x1F:
        return IsdnText(59766);
    case 0xF1:
        return IsdnText(59765);
    case 0xFB:
    case 0xFF:
        return IsdnText(59767);
    // The text is itself a format that takes the code: 0x42 gives "Unknown [0x42]".
    default: {
        CString text;
        text.Format(IsdnText(59768), unsigned(code));
        return text;
    }
    }
}

LabelValueRows ResultRows(IsdnBytes part) {
    LabelValueRows rows;
    rows.emplace_back(IsdnText(59754), UnsignedField(part, 1, 1));
    rows.emplace_back(IsdnText(59755), part.Has(0) ? CString(part.data[0] ? u"+" : u"-") : CString());
    rows.emplace_back(IsdnText(59756), PacketTypeText(part.Byte(2)));
    rows.emplace_back(IsdnText(59757), UnsignedField(part, 3, 2));
    CString diagnostic;
    // The diagnostic byte is shown only for causes below 256: cause 255 shows the byte, cause 256
    // shows "-". Without the cause it stays empty.
    if (part.Has(3, 2)) diagnostic = part.Word(3) < 256 ? UnsignedField(part, 5, 1) : CString(u"-");
    rows.emplace_back(IsdnText(59758), diagnostic);
    rows.emplace_back(IsdnText(59759), UnsignedField(part, 6, 4, u"%u Packets"));
    rows.emplace_back(IsdnText(59760), UnsignedField(part, 10, 4, u"%u Packets"));
    return rows;
}

// One line of the statistics; its offsets count from the start of the statistics part.
struct X31EnlStatRow {
    UINT label;
    int tx, rx; // offsets, -1 for "-"
    int width;  // of both fields
};
// The order is that of the display, not of the bytes: the layer-3 rows come first although they
// lie at the end of the part. The restarts row goes in before the layer-2 rows, so it moves those
// down by one.
std::vector<X31EnlStatRow> StatRows(bool restarts) {
    std::vector<X31EnlStatRow> rows = {
        {59744, 94, 96, 2},   {59745, 98, 102, 4},  {59746, 106, 110, 4},
        {59747, 114, 118, 4}, {59748, 122, 126, 4}, {59749, -1, 130, 1},
    };
    if (restarts) rows.push_back({59873, 131, 135, 4});
    const std::vector<X31EnlStatRow> rest = {
        {59733, 16, 17, 1}, {59734, 18, 22, 4}, {59735, 26, 30, 4}, {59736, 34, 38, 4}, {59737, 42, 46, 4},
        {59738, 50, 54, 4}, {59739, 58, -1, 4}, {59740, 62, 66, 4}, {59741, 70, 74, 4}, {59742, 78, 82, 4},
        {59743, 86, 90, 4}, {59728, -1, 0, 4},  {59730, -1, 4, 4},  {59731, -1, 8, 4},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

// A direction without a counter shows "-", while a field beyond the end of the part stays empty.
// The 0xFFFF test applies to two-byte fields, which only the bits-per-second row has, so 65535 in
// a four-byte counter still prints as a number.
CString StatText(IsdnBytes part, int offset, int width) {
    if (offset < 0) return u"-";
    // Layer-3 bits per second: 0xFFFF means no value.
    if (width == 2 && part.Has(size_t(offset), 2) && part.Word(size_t(offset)) == 0xFFFF) return u"-";
    return UnsignedField(part, size_t(offset), width);
}

std::vector<std::vector<CString>> StatLines(IsdnBytes part, bool restarts) {
    std::vector<std::vector<CString>> lines;
    for (const X31EnlStatRow& r : StatRows(restarts))
        lines.push_back({IsdnText(r.label), StatText(part, r.tx, r.width), StatText(part, r.rx, r.width)});
    return lines;
}

IsdnGrid LabelValueGrid(const LabelValueRows& rows) {
    IsdnGrid grid;
    grid.columns = 2;
    auto& header = grid.AddRow();
    header[0].text = IsdnText(59750);
    header[1].text = IsdnText(59751);
    for (const auto& [label, value] : rows) {
        auto& row = grid.AddRow();
        row[0].text = label;
        row[1].text = value;
    }
    return grid;
}

} // namespace

// There are three outcomes. An unknown type returns bare header rows with filled unset; a missing
// result returns the configuration and a status text; otherwise all three grids are filled and
// hasResult is set.
X31EnlView DecodeX31Enl(IsdnBytes body, WORD type) {
    X31EnlView view;
    view.config.columns = 2;
    view.result.columns = 7;
    view.statistics.columns = 3;
    // The header rows must exist before any return, and the code below writes its labels into
    // rows[0].
    for (IsdnGrid* grid : {&view.config, &view.result, &view.statistics})
        grid->AddRow();
    X31EnlLayout layout{};
    if (!X31EnlLayoutOf(type, layout)) return view;
    view.filled = true;
    view.config = LabelValueGrid(X31EnlConfigRows(body.Sub(layout.config), layout.configKind));
    const IsdnBytes result = body.Sub(layout.result);
    // A body too short to hold the TEI byte counts as having no result, just like a TEI of 255.
    if (result.Byte(1) < 0 || result.Byte(1) >= kNoResult) {
        view.status = IsdnText(7195);
        return view;
    }
    view.hasResult = true;
    const LabelValueRows results = ResultRows(result);
    auto& values = view.result.AddRow();
    // The label and value pairs are turned sideways: labels go into row 0 and values into row 1.
    // ResultRows must therefore return no more pairs than the seven columns set above.
    for (size_t c = 0; c < results.size(); ++c) {
        view.result.rows[0][c].text = results[c].first;
        values[c].text = results[c].second;
    }
    view.statistics.rows[0][1].text = IsdnText(59752);
    view.statistics.rows[0][2].text = IsdnText(59753);
    for (const auto& line : StatLines(body.Sub(layout.stats), layout.restarts)) {
        auto& row = view.statistics.AddRow();
        for (size_t c = 0; c < 3; ++c)
            row[c].text = line[c];
    }
    return view;
}

// The offsets fit a body with a leading type byte, a 109-byte configuration and statistics that
// include the restarts. A body with its result at 133 would have the wrong bytes swapped.
// Single-byte fields, such as those at 16, 17 and 130 of the statistics, are left alone.
void SwapX31EnlRecord(CMpByteSwapper& body) {
    constexpr size_t config = 1, result = 110, stats = 124;
    for (size_t offset : {1, 3, 5, 10})
        body.Word(config + offset);
    body.Word(result + 3);
    body.Dword(result + 6);
    body.Dword(result + 10);
    body.Dwords(stats, 4);
    body.Dwords(stats + 18, 19); // 18 to 90
    body.Dwords(stats + 98, 8);  // 98 to 126
    body.Dword(stats + 131);
    body.Dword(stats + 135);
    body.Word(stats + 94);
    body.Word(stats + 96);
}

BOOL ExportX31EnlCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteIsdnCsvTitle(file, 59761)) return FALSE;
    const WORD type = IsdnWholeType(record);
    X31EnlLayout layout{};
    // Types without an export of their own end here with the title written and success returned.
    if ((type != MP_ENLARGED_X31_TEST_03_TYPE && type != MP_ENLARGED_X31_TEST_04_TYPE) ||
        !X31EnlLayoutOf(type, layout))
        return TRUE;
    const IsdnBytes body = IsdnRecordBody(record, version);
    for (const auto& [label, value] : X31EnlConfigRows(body.Sub(layout.config), layout.configKind))
        if (!WriteIsdnCsvRow(file, {label, value})) return FALSE;
    const IsdnBytes result = body.Sub(layout.result);
    if (result.Byte(1) < 0 || result.Byte(1) >= kNoResult) {
        if (!WriteIsdnCsvRow(file, {IsdnText(7195)})) return FALSE;
    } else {
        for (const auto& [label, value] : ResultRows(result))
            if (!WriteIsdnCsvRow(file, {label, value})) return FALSE;
    }
    // The statistics are written even without a result.
    const CString none;
    // The label column is empty in this line, so the texts start one column further on: ";;Tx;Rx;"
    // stands above the values.
    if (!WriteCsvLine(2, IsdnText(59752), IsdnText(59753), none, none, none, file, TRUE)) return FALSE;
    for (const auto& line : StatLines(body.Sub(layout.stats), layout.restarts))
        if (!WriteIsdnCsvRow(file, line)) return FALSE;
    return TRUE;
}
