/*
 * Turns the body of an interface statistics record into rows of text for each section and writes
 * those rows as CSV. The whole type word picks one of two section layouts, the body is cut into
 * consecutive slices of that layout's size, and each slice is read through a small view that
 * checks bounds and formats the counters. The CSV writer runs on the decoded rows, so the rules
 * for leaving out a row sit in the decoder alone.
 */
#include "ifstats_data.h"

#include "../vdsl/statisticsbytes.h"
#include "csvline.h"
#include "formatters.h"

namespace {

// Offsets of a section's fields by counter width.
struct SectionLayout {
    size_t size, width, rxFrames, rxErrors, rxBytes, txFrames, txErrors, collisions, txBytes;
};
// Byte 0 of a section is its presence flag, so counters start at 1. The wide offsets follow from
// the narrow ones as 1 + 2 * (offset - 1): 21 becomes 41 and 49 becomes 97. The last counter ends
// the section, 49 + 4 = 53 and 97 + 8 = 105.
constexpr SectionLayout kLayout32{53, 4, 1, 5, 21, 25, 29, 45, 49};
constexpr SectionLayout kLayout64{105, 8, 1, 9, 41, 49, 57, 89, 97};

const char16_t* const kSectionNames[kIfSections] = {u"IP:", u"PPP:", u"Ethernet:"};

struct IfCounters {
    IpBytes s;
    const SectionLayout& l;

    bool Has(size_t at) const { return s.Has(at, l.width); }
    ULONGLONG Value(size_t at) const {
        if (l.width == 4) return s.Dword(at);
        // The low half is stored first. Each half is widened before use, since shifting a 32-bit
        // value by 32 is undefined.
        return ULONGLONG(s.Dword(at)) | ULONGLONG(s.Dword(at + 4)) << 32;
    }
    ULONGLONG HideValue() const { return l.width == 4 ? 0xFFFFFFFBull : ~0ull - 4; }
    CString Count(size_t at) const {
        const ULONGLONG v = Value(at);
        return l.width == 4 ? FormatScaledU32(DWORD(v), CString(), 0, TRUE)
                            : FormatScaledU64(v, CString(), 0, TRUE);
    }
    CString Bytes(size_t at) const {
        const ULONGLONG v = Value(at);
        return l.width == 4 ? CStatistics::FormatByteCount(DWORD(v), CString(u"B (%lu Byte)"))
                            : FormatByteCount64(v, CString(u"B (%llu Byte)"));
    }
    // A row of a Tx and an Rx counter (Rx none: a single blank).
    void Add(std::vector<std::array<CString, 3>>& rows, const char16_t* label, size_t tx, size_t rx,
             bool bytes) const {
        // An rx of 0 can mean "no Rx counter" because offset 0 holds the flag and is no counter.
        // Only the Tx value is compared with the hide value.
        if (!Has(tx) || (rx && !Has(rx)) || Value(tx) == HideValue()) return;
        const CString rxText = rx ? (bytes ? Bytes(rx) : Count(rx)) : CString(u" ");
        rows.push_back({CString(label), bytes ? Bytes(tx) : Count(tx), rxText});
    }
};

} // namespace

CString FormatByteCount64(ULONGLONG value, const CString& suffixFormat) {
    CString text;
    // Maps the top four 64-bit values onto the top four 32-bit ones, so ~0ull - 1 is looked up as
    // 0xFFFFFFFE. A value without a sentinel text goes on to be formatted as a number.
    if (value >= ~0ull - 3 && SentinelTextU32(text, DWORD(0xFFFFFFFFu - DWORD(~0ull - value)))) return text;
    CString suffix;
    suffix.Format(suffixFormat.GetString(), static_cast<unsigned long long>(value));
    return FormatByteSteps(value, suffix, true);
}

IfStatistics DecodeIfStatistics(IpBytes body, WORD wholeType) {
    IfStatistics stats;
    const bool wide = wholeType == 621 || wholeType == 622;
    if (!wide && wholeType != 273 && wholeType != 287) return stats;
    stats.known = true;
    const SectionLayout& l = wide ? kLayout64 : kLayout32;
    for (int section = 0; section < kIfSections; ++section) {
        // Sections lie back to back whether present or not: Ethernet starts at 106 in the narrow
        // layout and at 210 in the wide one.
        const IfCounters c{body.Sub(l.size * size_t(section), l.size), l};
        if (c.s.Byte(0) <= 0) continue;
        stats.present[section] = true;
        auto& rows = stats.rows[section];
        c.Add(rows, u"Frames:", l.txFrames, l.rxFrames, false);
        if (section == kIfEthernet) {
            c.Add(rows, u"Errors:", l.txErrors, l.rxErrors, false);
            c.Add(rows, u"Collisions:", l.collisions, 0, false);
        }
        c.Add(rows, u"Bytes:", l.txBytes, l.rxBytes, true);
    }
    return stats;
}

BOOL WriteIfStatisticsCsv(HANDLE file, IpBytes body, WORD wholeType) {
    const IfStatistics stats = DecodeIfStatistics(body, wholeType);
    // Another record type is no write error, so the export goes on.
    if (!stats.known) return TRUE;
    if (!WriteIpCsvTitle(file, IDS_IF_STATISTICS_TITLE)) return FALSE;
    const CString none;
    for (int section = 0; section < kIfSections; ++section) {
        if (!stats.present[section]) continue;
        if (!WriteCsvLine(2, CString(kSectionNames[section]), CString(u"Tx"), CString(u"Rx"), none, none,
                          file, TRUE))
            return FALSE;
        for (const auto& row : stats.rows[section])
            if (!WriteCsvLine(2, row[0], row[1], row[2], none, none, file, TRUE)) return FALSE;
    }
    return TRUE;
}
