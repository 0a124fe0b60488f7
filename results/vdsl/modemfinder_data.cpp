/*
 * Reads the three tone sets of a modem finder record and turns them into table cells and CSV
 * lines. DecodeModemFinder joins the fixed tones and transmit limits of kToneSets with the
 * received levels in the record, and both the page and the CSV writer use its result.
 */
#include "modemfinder_data.h"

namespace {

constexpr WORD kModemFinderType = 500;
// A found byte and three level words: 1 + 3 * 2.
constexpr size_t kSetSize = 7;

struct ToneSet {
    LPCWSTR title;
    int tones[kModemFinderTones];
    LPCWSTR maxTx;
};

const ToneSet kToneSets[kModemFinderSets] = {
    {u"A43", {9, 17, 25}, u"-43 dBm/Hz"},
    {u"B43", {37, 45, 53}, u"-43 dBm/Hz"},
    {u"V43", {944, 972, 999}, u"-58 dBm/Hz"},
};

} // namespace

CString ModemFinderFrequencyText(int tone) {
    CString text;
    // Adding 0.5 before the cut rounds positive values: tone 9 is 38.8125, so it reads 39 kHz.
    text.Format(u"%d kHz", int(tone * 4.3125 + 0.5));
    return text;
}

CString ModemFinderRxText(WORD storedLevel) {
    // The inner cast gives the stored word its sign: 65031 is -505, less 5 is -510, which prints
    // as -51.
    const SHORT shifted = SHORT(SHORT(storedLevel) - 5);
    CString text;
    text.Format(u"%d dBm/Hz", shifted / 10);
    return text;
}

std::array<ModemFinderSet, kModemFinderSets> DecodeModemFinder(IpBytes body, WORD wholeType) {
    std::array<ModemFinderSet, kModemFinderSets> sets;
    if (wholeType != kModemFinderType) return sets;
    for (int k = 0; k < kModemFinderSets; ++k) {
        const size_t at = kSetSize * size_t(k);
        const ToneSet& tones = kToneSets[k];
        ModemFinderSet& set = sets[size_t(k)];
        set.title = tones.title;
        // The title is already set here, so a set that was not received still has its name.
        if (!body.Has(at, kSetSize) || body.data[at] == 0) continue;
        set.found = true;
        for (int t = 0; t < kModemFinderTones; ++t) {
            CString* cells = set.cells[t];
            cells[0].Format(u"%d", tones.tones[t]);
            cells[1] = ModemFinderFrequencyText(tones.tones[t]);
            cells[2] = tones.maxTx;
            // Levels follow the found byte: tone 2 of B43 is read at 7 + 1 + 4 = 12.
            cells[3] = ModemFinderRxText(body.Word(at + 1 + 2 * size_t(t)));
        }
    }
    return sets;
}

BOOL WriteModemFinderCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteIpCsvTitle(file, u"Modem Finder")) return FALSE;
    for (const ModemFinderSet& set : DecodeModemFinder(IpRecordBody(record, version), IpWholeType(record))) {
        if (!set.found) continue;
        if (!WriteIpCsvColumns(file, {set.title}) ||
            !WriteIpCsvColumns(file, {kModemFinderHeadings[0], kModemFinderHeadings[1],
                                      kModemFinderHeadings[2], kModemFinderHeadings[3]}))
            return FALSE;
        for (const CString* cells : set.cells)
            if (!WriteIpCsvColumns(file, {cells[0], cells[1], cells[2], cells[3]})) return FALSE;
    }
    return TRUE;
}
