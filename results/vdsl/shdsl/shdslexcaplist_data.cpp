/*
 * Decodes the capability lists of types 89 and 160 into rows of one label and three hex values,
 * and writes them as CSV. The body holds three lists of equal length one after the other, and the
 * number of labels of the type is also the length of each list. A label's position is therefore
 * its byte offset within a list, and adding or removing a label would shift the start of the
 * second and third lists. The CSV writer goes through the same decoder.
 */
#include "shdslexcaplist_data.h"

#include "csvline.h"
#include "mptitles.h"

#include <iterator>
#include <vector>

namespace {

// The index is the byte offset in each type-89 list. Type160Labels also copies index ranges out of
// this table, so a label moved here can change the type-160 rows too.
const char16_t* const kType89Labels[] = {
    u"Cap. list type:",
    u"Message type:",
    u"Command byte 2:",
    u"STU mode:",
    u"Repeater:",
    u"Revision:",
    u"Country 1:",
    u"Country 2:",
    u"Provider 1:",
    u"Provider 2:",
    u"Provider 3:",
    u"Provider 4:",
    u"Vendor info 1:",
    u"Vendor info 2:",
    u"NPar 1:",
    u"SPar 1:",
    u"SPar 1 2:",
    u"SPar 1 3:",
    u"Net data rate up max:",
    u"Net data rate up min:",
    u"Net data rate up avg.:",
    u"Net data rate down max:",
    u"Net data rate down min:",
    u"Net data rate down avg.:",
    u"Latency up max:",
    u"Latency up avg.:",
    u"Latency down max:",
    u"Latency down avg.:",
    u"Attenuation up:",
    u"Attenuation down:",
    u"Std. info NPar 1:",
    u"Std. info SPar 1 1:",
    u"Std. info SPar 1 2:",
    u"Std. info NPar 2:",
    u"Std. info SPar 2 1:",
    u"Std. info SPar 2 2:",
    u"Training PBO down:",
    u"Tr. base data rate down 1:",
    u"Tr. base data rate down 2:",
    u"Tr. base data rate down 3:",
    u"Tr. base data rate down 4:",
    u"Tr. base data rate down 5:",
    u"Tr. base data rate down 6:",
    u"Tr. base data rate down 7:",
    u"Tr. sub data rate down 1:",
    u"Tr. sub data rate down 2:",
    u"Training PBO up:",
    u"Tr. base data rate up 1:",
    u"Tr. base data rate up 2:",
    u"Tr. base data rate up 3:",
    u"Tr. base data rate up 4:",
    u"Tr. base data rate up 5:",
    u"Tr. base data rate up 6:",
    u"Tr. base data rate up 7:",
    u"Tr. sub data rate up 1:",
    u"Tr. sub data rate up 2:",
    u"PBO down:",
    u"Base data rate down 1:",
    u"Base data rate down 2:",
    u"Base data rate down 3:",
    u"Base data rate down 4:",
    u"Base data rate down 5:",
    u"Base data rate down 6:",
    u"Base data rate down 7:",
    u"Fixed down 1:",
    u"Fixed down 2:",
    u"Duration down:",
    u"Scrambler down:",
    u"Worst case margin down:",
    u"Current condition margin down:",
    u"PBO up:",
    u"Base data rate up 1:",
    u"Base data rate up 2:",
    u"Base data rate up 3:",
    u"Base data rate up 4:",
    u"Base data rate up 5:",
    u"Base data rate up 6:",
    u"Base data rate up 7:",
    u"Fixed up 1:",
    u"Fixed up 2:",
    u"Duration up:",
    u"Scrambler up:",
    u"Worst case margin up:",
    u"Current condition margin up:",
    u"Stuff bits down:",
    u"Sync octet down 1:",
    u"Sync octet down 2:",
    u"Stuff bits up:",
    u"Sync octet up 1:",
    u"Sync octet up 2:",
    u"TPS clock:",
    u"TPS channel:",
    u"TPS ISDN:",
    u"Dual TPS 1:",
    u"Dual TPS 2:",
    u"Dual TPS 3:",
    u"Dual TPS 4:",
    u"Dual TPS 5:",
    u"Dual TPS 6:",
    u"Dual TPS 7:",
    u"Dual TPS 8:",
    u"TPS clock B:",
    u"TPS channel 1 B:",
    u"TPS channel 2 B:",
    u"TPS ISDN B:",
    u"Dual TPS 1 B:",
    u"Dual TPS 2 B:",
    u"Dual TPS 3 B:",
    u"Dual TPS 4 B:",
};

// A run of consecutive bytes in a type-160 list; a count of 24 stands for 24 bytes and gives 24
// labels numbered from 1.
struct LabelFamily {
    const char16_t* format; // the label, or with %d for the number when count > 1
    int count;
};

// Type 160 repeats two runs of the type-89 labels (from "Country 1:" and
// from "Training PBO down:") around labels of its own.
const char16_t* const kType160Own1[] = {
    u"Std. info SPar 1 3:", u"Std. info SPar 1 4:", u"Std. info SPar 1 5:",
    u"Std. info NPar 2:",   u"Std. info NPar 2 2:", u"Std. info SPar 2 1:",
    u"Std. info SPar 2 2:", u"Std. info SPar 2 3:", u"Std. info NPar 2 VarSil:",
};
// Rows 93 to 420: single labels, and families of numbered labels (count > 1).
const LabelFamily kType160Own2[] = {
    {u"TPS PTM:", 1},
    {u"Dual TPS %d:", 8},
    {u"TPS clock B:", 1},
    {u"TPS channel 1 B:", 1},
    {u"TPS channel 2 B:", 1},
    {u"TPS ISDN B:", 1},
    {u"Dual TPS 1 B:", 1},
    {u"Dual TPS 2 B:", 1},
    {u"Dual TPS 3 B:", 1},
    {u"Dual TPS 4 B:", 1},
    {u"Dual TPS 5 B:", 1},
    {u"Dual TPS 6 B:", 1},
    {u"Dual TPS 7 B:", 1},
    {u"Dual TPS 8 B:", 1},
    {u"Multiple-Pair Operation parameters", 1},
    {u"Anx F/G Ext. Downstr. tr. rates TC-PAM16 %d:", 24},
    {u"Anx F/G Ext. Downstr. tr. rates TC-PAM32 %d:", 24},
    {u"Anx F/G Ext. Upstr. tr. rates TC-PAM16 %d:", 24},
    {u"Anx F/G Ext. Upstr. tr. rates TC-PAM32 %d:", 24},
    {u"Anx F/G Ext. Downstr. PMMS rates %d:", 24},
    {u"Anx F/G Ext. Upstr. PMMS rates %d:", 24},
    {u"SI_NPAR2_1_2BASE_TL:", 1},
    {u"SI_NPAR2_2_2BASE_TL:", 1},
    {u"SI_SPAR2_1_2BASE_TL:", 1},
    {u"SI_SPAR2_2_2BASE_TL:", 1},
    {u"TRAIN_PAR_DN_2BASE_TL:", 1},
    {u"TRAIN_16PAM_DN_2BASE_TL %d:", 24},
    {u"TRAIN_32PAM_DN_2BASE_TL %d:", 24},
    {u"TRAIN_PAR_UP_2BASE_TL:", 1},
    {u"TRAIN_16PAM_UP_2BASE_TL %d:", 24},
    {u"TRAIN_32PAM_UP_2BASE_TL %d:", 24},
    {u"PMMS_PAR_DN_2BASE_TL %d:", 6},
    {u"PMMS_DN_2BASE_TL %d:", 24},
    {u"PMMS_PAR_Up_2BASE_TL %d:", 6},
    {u"PMMS_Up_2BASE_TL %d:", 24},
};

// The full label list of type 160, built on the first call and then shared by reference. It has 27
// + 9 + 57 = 93 labels from the first three parts and 328 from the families, 421 in all.
const std::vector<CString>& Type160Labels() {
    static const std::vector<CString> labels = [] {
        // Takes indexes 6 to 32, "Country 1:" up to "Std. info SPar 1 2:". The six leading labels
        // of type 89 have no place in type 160.
        std::vector<CString> all(kType89Labels + 6, kType89Labels + 6 + 27);
        all.insert(all.end(), std::begin(kType160Own1), std::end(kType160Own1));
        // Takes indexes 36 to 92, "Training PBO down:" up to "TPS ISDN:". Indexes 33 to 35 are
        // left out because kType160Own1 brings its own labels for that stretch.
        all.insert(all.end(), kType89Labels + 36, kType89Labels + 36 + 57);
        for (const LabelFamily& family : kType160Own2)
            for (int n = 1; n <= family.count; ++n) {
                CString label(family.format);
                // Only numbered families go through Format; a single label is used as it stands.
                if (family.count > 1) label.Format(family.format, n);
                all.push_back(label);
            }
        return all;
    }();
    return labels;
}
// The table size is the list length used to find the second and third lists, so a lost or doubled
// label must stop the build.
static_assert(std::size(kType89Labels) == 109);

// Only type 160 passes notReceived as true, so a byte of 255 reads "n/r" there and "0xFF" in type
// 89.
CString ExCapValue(BYTE b, bool notReceived) {
    if (notReceived && b == 255) return CString(u"n/r");
    CString text;
    text.Format(u"0x%.2X", b);
    return text;
}

} // namespace

// Row i joins the bytes i, count + i and 2 * count + i: row 6 of type 89, "Country 1:", comes from
// bytes 6, 115 and 224. Testing the highest offset covers the other two. A short body loses rows
// from the end, so 300 bytes of type 89 give 300 - 218 = 82 rows. For any other type the result is
// false and the caller's rows stay untouched.
bool DecodeShdslExCapList(const tagMpRecord* record, BYTE version, std::vector<ShdslExCapRow>* rows) {
    const WORD type = IsdnWholeType(record);
    if (type != 89 && type != 160) return false;
    const bool wide = type == 160;
    const size_t count = wide ? Type160Labels().size() : std::size(kType89Labels);
    const IsdnBytes body = IsdnRecordBody(record, version);
    rows->clear();
    // A row needs its byte of all three lists.
    for (size_t i = 0; i < count && body.Has(2 * count + i); ++i)
        rows->push_back({wide ? Type160Labels()[i] : CString(kType89Labels[i]),
                         {ExCapValue(BYTE(body.Byte(i)), wide), ExCapValue(BYTE(body.Byte(count + i)), wide),
                          ExCapValue(BYTE(body.Byte(2 * count + i)), wide)}});
    return true;
}

// Writes the title line first, then one line per row, and stops with FALSE at the first failed
// write. A record of another type leaves the title alone in the file and still counts as success.
BOOL WriteShdslExCapListCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CString title = MpLoadTitle(59999) + u";\n";
    if (!WriteUtf16Le(file, title.GetString(), size_t(title.GetLength()))) return FALSE;
    std::vector<ShdslExCapRow> rows;
    if (!DecodeShdslExCapList(record, version, &rows)) return TRUE;
    for (const ShdslExCapRow& row : rows) {
        // Each row takes two calls: the label and the first value here, the other two values in
        // the call below. The last argument is TRUE only on the call that completes the row.
        if (!WriteCsvLine(1, row.label, row.values[0], CString(), CString(), CString(), file, FALSE))
            return FALSE;
        if (!WriteCsvLine(0, row.values[1], row.values[2], CString(), CString(), CString(), file, TRUE))
            return FALSE;
    }
    return TRUE;
}
