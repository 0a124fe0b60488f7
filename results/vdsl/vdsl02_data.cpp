/*
 * Turns the line-result part of a VDSL record into labelled rows for the result page or the CSV
 * export. DecodeVdslLineResult takes the start of the part and the result kind from the layout,
 * looks up that kind's offsets and walks fixed row tables, pairing down with up and near with far.
 * The output choice decides which rows appear and whether counters and vectoring stand apart or
 * join the line-end rows. WriteCsvVdslLineResult decodes in the CSV form and writes two of the
 * three lists.
 */
#include "vdsl02_data.h"

#include "../iptest/ethlink_data.h"
#include "csvline.h"
#include "formatters.h"

#include <iterator>

namespace {

// A direction row: its field in the direction block; bands: five rows at
// 2-byte steps, "%d" in the label.
struct DirectionRow {
    LPCWSTR label;
    size_t at;
    const XdslValueFormat* fmt;
    bool bands;
};

// Table order is output order, not field order. A band entry spans ten bytes: loop attenuation
// takes 16 to 25, signal attenuation 26 to 35 and SNR margin 36 to 45.
const DirectionRow kDirectionRows[] = {
    {u"Net Data Rate:", 0, &kXdslRate, false},
    {u"Attainable Data Rate:", 46, &kXdslRate, false},
    {u"Relative capacity:", 58, &kXdslPercent, false},
    {u"SNR margin band %d:", 36, &kXdslDb, true},
    {u"Loop attenuation band %d:", 16, &kXdslDb, true},
    {u"Signal attenuation band %d:", 26, &kXdslDb, true},
    {u"Output power:", 54, &kXdslDbm, false},
    {u"Interleave delay:", 8, &kXdslMs, false},
    {u"Impulse noise protection:", 12, &kXdslSymbols, false},
    {u"Current power spectrum density:", 50, &kXdslPsd, false},
};
// Has to match the relative capacity entry in kDirectionRows, because the decoder recognises that
// row by its offset alone.
constexpr size_t kRelCapacityAt = 58;

struct EndRow {
    LPCWSTR label;
    size_t at;
    const XdslValueFormat* fmt;
};
// Offsets count from the start of one line end, so the same entries serve near and far.
const EndRow kCounterRows[] = {{u"FEC:", 0, &kXdslCount},
                               {u"CRC:", 4, &kXdslCount},
                               {u"HEC:", 8, &kXdslCount},
                               {u"Error counter reset:", 12, &kXdslCount}};
const EndRow kIdentityRows[] = {{u"Vendor specific information:", 22, &kXdslCount16},
                                {u"T.35 country code:", 16, &kXdslCount16}};
// The four bytes 18 to 21 lie between the two identity fields at 16 and 22.
constexpr size_t kProviderAt = 18;

// A count with one value; left out when it holds "---" or lies outside.
void CountRow(const CMpRecordReader& r, LPCWSTR label, size_t at, std::vector<PairRow>* rows) {
    // The kVdslNone test stands first because that value marks a field the layout lacks, not a
    // position to read.
    if (at == kVdslNone || !r.Has(at, 4) || r.GetDword(at) == 0xFFFFFFFB) return;
    PairRow row;
    row.label = label;
    XdslValueTexts(kXdslCount, r.GetDword(at), &row.grid[0], &row.csv[0]);
    rows->push_back(row);
}

void TextRow(LPCWSTR label, const CString& value, std::vector<PairRow>* rows) {
    PairRow row;
    row.label = label;
    row.grid[0] = row.csv[0] = value;
    rows->push_back(row);
}

// Codes 0 to 5 index the table, so 5 gives "On" and 6 the unknown text. Codes from 252 up are
// first offered to the sentinel lookup; 251 is filtered out by VectoringRows.
CString VectoringModeText(BYTE code) {
    CString text;
    if (code >= 252 && SentinelTextU8(text, code)) return text;
    static const LPCWSTR kModes[] = {u"Off",
                                     u"On (Downstream)",
                                     u"On (Down-/Upstream)",
                                     u"Friendly (Downstream)",
                                     u"Friendly (Down-/Upstream)",
                                     u"On"};
    return code < std::size(kModes) ? CString(kModes[code]) : CString(u"!!! Unknown value !!!");
}

// Unlike the mode, a state without sentinel text is printed as its plain number.
CString VectoringStateText(BYTE code) {
    CString text;
    if (code >= 252 && SentinelTextU8(text, code)) return text;
    text.Format(u"%d", int(code));
    return text;
}

// The vectoring rows, each by its validity bit.
void VectoringRows(const CMpRecordReader& r, size_t at, std::vector<PairRow>* rows) {
    if (at == kVdslNone || !r.Has(at, 1)) return;
    // The block holds the validity bits at 0, mode at 1, state at 2, the MAC address at 3 to 8 and
    // two counts at 9 and 13. A mask of 0x09, for example, allows only the mode and "Status
    // sent:".
    const BYTE valid = r.GetByte(at);
    // A set validity bit is not enough: the value 251 still suppresses the row.
    if ((valid & 0x01) && r.Has(at + 1, 1) && r.GetByte(at + 1) != 251)
        TextRow(u"Vectoring mode:", VectoringModeText(r.GetByte(at + 1)), rows);
    if ((valid & 0x02) && r.Has(at + 2, 1) && r.GetByte(at + 2) != 251)
        TextRow(u"Vectoring state:", VectoringStateText(r.GetByte(at + 2)), rows);
    if (valid & 0x04)
        if (const BYTE* mac = r.GetBytes(at + 3, 6)) TextRow(u"MAC address:", MacAddressText(mac), rows);
    if (valid & 0x08) CountRow(r, u"Status sent:", at + 9, rows);
    if (valid & 0x10) CountRow(r, u"Status dropped:", at + 13, rows);
}

} // namespace

VdslLineResult DecodeVdslLineResult(const CMpRecordReader& r, const VdslLayout& layout, VdslOutput out) {
    VdslLineResult result;
    const VdslResultOffsets o = VdslResultOffsetsOf(layout.result);
    const size_t part = layout.part;
    const bool page = out == VdslOutput::Page;
    // Passes kVdslNone through unchanged; adding the part's start would turn the marker into an
    // ordinary offset that CountRow and VectoringRows no longer recognise.
    auto at = [&](size_t offset) { return offset == kVdslNone ? kVdslNone : part + offset; };
    // The CSV of the 133 layout has no relative capacity, the page has.
    const bool relCapacity = o.relCapacity && (page || layout.result != VdslResultKind::R133);
    for (const DirectionRow& d : kDirectionRows) {
        if (d.at == kRelCapacityAt && !relCapacity) continue;
        for (int band = 0; band < (d.bands ? 5 : 1); ++band) {
            CString label = d.label;
            // Bands are numbered from 0 here, so the labels run from 0 to 4.
            if (d.bands) label.Format(d.label, band);
            // Band 3 of the SNR margin is read at 36 + 6 = 42 in the down block, and dirLength
            // further on for up.
            const size_t step = d.at + 2 * size_t(band);
            PairRow row;
            if (XdslTwoValueRow(r, label, *d.fmt, part + step, part + o.dirLength + step, &row))
                result.directions.push_back(row);
        }
    }
    // The near end fills the first value column, the far end the second.
    const size_t nearAt = part + o.nearEnd, farAt = part + o.farEnd;
    std::vector<PairRow>& ends = result.ends;
    for (const EndRow& e : kCounterRows) {
        PairRow row;
        if (XdslTwoValueRow(r, e.label, *e.fmt, nearAt + e.at, farAt + e.at, &row)) ends.push_back(row);
    }
    PairRow length;
    if (XdslTwoValueRow(r, u"Electrical length @ 1MHz:", kXdslLength, at(o.lengthNear), at(o.lengthFar),
                        &length))
        ends.push_back(length);
    const bool noCounterGrid = o.noSync == kVdslNone;
    // Places the two counters among the line-end rows, before the provider code. On the page, an
    // R318 layout that has a no-sync offset gets them here and again in the counter list below.
    if (!page || noCounterGrid || layout.result == VdslResultKind::R318) {
        CountRow(r, u"Resync. counter:", at(o.resync), &ends);
        CountRow(r, u"Showtime no sync. counter:", at(o.noSync), &ends);
    }
    // Both ends must be in range; otherwise the row is dropped for both.
    if (r.Has(nearAt + kProviderAt, 4) && r.Has(farAt + kProviderAt, 4)) {
        PairRow provider;
        provider.label = u"Provider code (vendor identification):";
        provider.grid[0] = provider.csv[0] = XdslVendorText(r, nearAt + kProviderAt);
        provider.grid[1] = provider.csv[1] = XdslVendorText(r, farAt + kProviderAt);
        ends.push_back(provider);
    }
    for (const EndRow& e : kIdentityRows) {
        PairRow row;
        if (XdslTwoValueRow(r, e.label, *e.fmt, nearAt + e.at, farAt + e.at, &row)) ends.push_back(row);
    }
    // For the CSV the tail is the line-end list itself, so these rows follow the identity rows and
    // result.counters stays empty.
    std::vector<PairRow>& tail = page ? result.counters : ends;
    if (page && !noCounterGrid) {
        CountRow(r, u"Resync. counter:", at(o.resync), &tail);
        CountRow(r, u"Showtime no sync. counter:", at(o.noSync), &tail);
    }
    VectoringRows(r, at(o.vectoring), &tail);
    return result;
}

BOOL WriteCsvVdslLineResult(const CMpRecordReader& r, const VdslLayout& layout, HANDLE file) {
    // Needs the Csv form: only directions and ends are written below, so a Page decode would lose
    // the rows it puts in counters.
    const VdslLineResult result = DecodeVdslLineResult(r, layout, VdslOutput::Csv);
    const CString none;
    return WriteCsvLine(1, u" ", u"Down / Near end:", u" ", u"Up / Far end:", none, file, TRUE) &&
           WriteXdslRows(file, result.directions) &&
           WriteCsvLine(1, u" ", u"Near end:", none, u"Far end:", none, file, TRUE) &&
           WriteXdslRows(file, result.ends);
}
