/*
 * Decodes seven PON installation record types into job rows and fiber rows, and writes both as
 * CSV. A layout found by record type says where each block starts and which variants apply. The
 * job block is driven by field tables: each entry gives a label, an offset and a kind, and one
 * routine checks, reads and formats them all. The fiber list is read entry by entry, since its PON
 * ID and dB formats depend on the layout and on a format byte elsewhere in the record.
 */
#include "installation_data.h"

#include "formatters.h"
#include "poncodes.h"

#include <algorithm>
#include <span>

namespace {

constexpr UINT kInstallationHeading = 6144; // "GPON"
// A fiber entry has the splitter port at 0, the fiber number at 1, the PON ID at 2 to 13, the dB
// word at 14 and the rating at 16.
constexpr size_t kMaxFibers = 64, kFiberSize = 17;

// The kind decides both the field's width and its text, so a new kind needs a case in AddFields
// and, unless it is one byte wide, in JobFieldWidth.
enum class JobFieldKind {
    U8,
    U16,
    U32,
    Meters,       // u32 "%lu m"
    TenthsDb,     // u16 / 10 "%.1f dB"
    HundredthsDb, // u16 / 100 "%.2f dB"
    Power,        // u16 / 10 "%.1f mW"; the CSV puts "mW" in a column of its own
    AccessLevel,
    OntType,
    FiberLength,
    PowerType,
    PonFormat,
    Splitter, // 20-byte table; the list of used ports
    Text8,
    Text26,
};

// One row of a job block: its label, where its field lies and how it reads;
// an "always" field has no not-present value. A splitter row that is not
// always shown needs a used port.
struct JobField {
    UINT label;
    size_t offset;
    JobFieldKind kind;
    bool always = false;
};

// Every field is shown here, whatever its value. The block ends at 44 + 2 = 46, which is where the
// fiber list of type 541 begins.
constexpr JobField kJobFields1[] = {
    {7494, 0, JobFieldKind::U32, true},       {7495, 4, JobFieldKind::AccessLevel, true},
    {7496, 5, JobFieldKind::U32, true},       {7497, 9, JobFieldKind::U16, true},
    {7498, 11, JobFieldKind::U16, true},      {7499, 13, JobFieldKind::U32, true},
    {7502, 17, JobFieldKind::OntType, true},  {7503, 18, JobFieldKind::U8, true},
    {7509, 19, JobFieldKind::Splitter, true}, {7504, 39, JobFieldKind::FiberLength, true},
    {7510, 40, JobFieldKind::Meters, true},   {7511, 44, JobFieldKind::TenthsDb, true},
};

// The block is 59 bytes long, so with its start at 2 the fibers follow at 61. The format byte at
// 56 is the one the layout table names as 58.
constexpr JobField kJobFields2[] = {
    {7494, 0, JobFieldKind::U32, true},
    {7495, 4, JobFieldKind::AccessLevel},
    {7496, 5, JobFieldKind::U32},
    {7497, 9, JobFieldKind::U16},
    {7498, 11, JobFieldKind::U16},
    {7614, 13, JobFieldKind::U32},
    {7615, 17, JobFieldKind::U16},
    {7616, 19, JobFieldKind::U16},
    {7499, 21, JobFieldKind::U32, true},
    {7502, 25, JobFieldKind::OntType},
    {7619, 26, JobFieldKind::PowerType},
    {7620, 27, JobFieldKind::Power},
    {7621, 29, JobFieldKind::U8},
    {7503, 30, JobFieldKind::U8},
    {7509, 31, JobFieldKind::Splitter},
    {7504, 51, JobFieldKind::FiberLength},
    {7510, 52, JobFieldKind::Meters},
    {7473, 56, JobFieldKind::PonFormat},
    {7511, 57, JobFieldKind::TenthsDb, true},
};

// Used when the record's first byte is 0; the fields are complete in themselves, with no level
// block after them.
constexpr JobField kForm0[] = {
    {7494, 0, JobFieldKind::U32, true}, {7499, 4, JobFieldKind::U32, true},  {7621, 8, JobFieldKind::U8},
    {7616, 9, JobFieldKind::U16},       {7619, 11, JobFieldKind::PowerType}, {7620, 12, JobFieldKind::Power},
    {7615, 14, JobFieldKind::U16},      {7614, 16, JobFieldKind::U32},
};

// The common head of form 1. Its access byte at 4 selects which level block is read next.
constexpr JobField kForm1[] = {
    {7494, 0, JobFieldKind::U32, true},
    {7495, 4, JobFieldKind::AccessLevel},
    {7504, 5, JobFieldKind::FiberLength},
};

// The Level 3 and Level 4 blocks of form 1 lie at job block offset 6.
constexpr size_t kLevelBlock = 6;
// Offsets count from the level block, not from the job block. The splitter table ends at 18 + 20 =
// 38.
constexpr JobField kLevel3[] = {
    {7496, 0, JobFieldKind::U32},    {7497, 4, JobFieldKind::U16},        {7498, 6, JobFieldKind::U16},
    {7510, 8, JobFieldKind::Meters}, {7499, 12, JobFieldKind::U32, true}, {7502, 16, JobFieldKind::OntType},
    {7503, 17, JobFieldKind::U8},    {7509, 18, JobFieldKind::Splitter},
};
// These follow directly on the Level 3 fields and are read for job layout Four alone; layout Three
// has no room for them.
constexpr JobField kLevel3Texts[] = {{7720, 38, JobFieldKind::Text26, true},
                                     {7721, 64, JobFieldKind::Text26, true}};
// This block is 64 bytes long and sets the size of layout Three: 2 + 6 + 64 = 72, where the
// settings start. In layout Four the longer Level 3 block with its texts does so: 2 + 6 + 90 = 98.
constexpr JobField kLevel4[] = {
    {7499, 0, JobFieldKind::U32, true},
    {7719, 4, JobFieldKind::Text8, true},
    {7720, 12, JobFieldKind::Text26, true},
    {7721, 38, JobFieldKind::Text26, true},
};

// Three bytes in all, a format byte and a word in hundredths of a dB. So settings at 72 put the
// fiber count at 75.
constexpr JobField kPonIdSettings[] = {{7473, 0, JobFieldKind::PonFormat},
                                       {7511, 1, JobFieldKind::HundredthsDb, true}};

// One and Two are fixed field lists. Three and Four pick a form by the record's first byte, and
// differ in the Level 3 texts.
enum class JobLayout { One, Two, Three, Four };

// All offsets count from the record start; jobBlock is the base added to the offsets in the field
// tables.
struct InstallationLayout {
    WORD type;
    JobLayout job;
    size_t jobBlock;
    int settings; // PON ID settings (-1: none)
    size_t fibers;
    int variant;        // fiber entry variant 1 to 3
    int formatAt;       // governing PON ID format (-1: always ASCII)
    int lengthSelector; // PON ID length selector (-1: none)
};

// When a row changes, its offsets must be kept in step with the field tables. Type 605 differs
// from 603 by one selector byte at 101, which moves its fiber count to 102.
constexpr InstallationLayout kInstallationLayouts[] = {
    {541, JobLayout::One, 0, -1, 46, 1, -1, -1},    {545, JobLayout::One, 1, -1, 47, 1, -1, -1},
    {549, JobLayout::Two, 2, -1, 61, 1, 58, -1},    {568, JobLayout::Three, 2, 72, 75, 2, 72, -1},
    {593, JobLayout::Four, 2, 98, 101, 2, 98, -1},  {603, JobLayout::Four, 2, 98, 101, 3, 98, -1},
    {605, JobLayout::Four, 2, 98, 102, 3, 98, 101},
};

const InstallationLayout* FindInstallationLayout(const CMpRecordReader& record) {
    // Invalid and big-endian records get no layout, so their view stays empty.
    if (!record.IsValid() || record.IsBigEndian()) return nullptr;
    for (const InstallationLayout& layout : kInstallationLayouts)
        if (layout.type == record.GetType()) return &layout;
    return nullptr;
}

// Kinds without a table here are taken as PON formats, so a new coded kind needs its own case. A
// code past the end of its table gives the unknown-value text.
CString JobCodeText(JobFieldKind kind, BYTE code) {
    static const UINT kAccess[] = {7491, 7492};
    static const UINT kOntType[] = {7500, 7501, 7806, 7807};
    static const UINT kLength[] = {7505, 7506, 7507, 7508};
    static const UINT kPowerType[] = {7617, 7618};
    std::span<const UINT> table;
    switch (kind) {
    case JobFieldKind::AccessLevel:
        table = kAccess;
        break;
    case JobFieldKind::OntType:
        table = kOntType;
        break;
    case JobFieldKind::FiberLength:
        table = kLength;
        break;
    case JobFieldKind::PowerType:
        table = kPowerType;
        break;
    default:
        return PonFormatText(code, 5);
    }
    return OpticalText(code < table.size() ? table[code] : kOpticalUnknownValue);
}

CString InstallationRatingText(BYTE code) {
    static const UINT kIds[] = {7516, 7517, 7518, 7808};
    return OpticalText(code < std::size(kIds) ? kIds[code] : kOpticalUnknownValue);
}

// AddFields uses the width to test that the whole field lies in the record before reading it, and
// as the length of text fields. Kinds not listed count as one byte.
size_t JobFieldWidth(JobFieldKind kind) {
    switch (kind) {
    case JobFieldKind::U16:
    case JobFieldKind::TenthsDb:
    case JobFieldKind::HundredthsDb:
    case JobFieldKind::Power:
        return 2;
    case JobFieldKind::U32:
    case JobFieldKind::Meters:
        return 4;
    case JobFieldKind::Splitter:
        return 20;
    case JobFieldKind::Text8:
        return 8;
    case JobFieldKind::Text26:
        return 26;
    default:
        return 1;
    }
}

// The used ports of a splitter table, each as its index + 1, joined by
// ", "; empty when none is used.
CString SplitterList(const BYTE* table) {
    CString list;
    // The table is ten byte pairs: a port index, then a flag that is nonzero when the port is
    // used. Pairs (0,1), (1,0), (4,1) give "1, 5".
    for (size_t i = 0; i < 10; ++i)
        if (table[i * 2 + 1] != 0) {
            CString port;
            port.Format(u"%d, ", table[i * 2] + 1);
            list += port;
        }
    // Removes the separator left after the last port.
    list.TrimRight(u", ");
    return list;
}

CString ScaledText(double value, const char16_t* format) {
    CString text;
    text.Format(format, value);
    return text;
}

// Appends the rows of a job block's fields. Not-present values leave their
// row out where the layout knows them; a field past the record leaves its
// row out too.
void AddFields(PonRows& rows, const CMpRecordReader& record, size_t base, std::span<const JobField> fields,
               bool notPresentRule) {
    for (const JobField& f : fields) {
        const size_t at = base + f.offset;
        if (!record.Has(at, JobFieldWidth(f.kind))) continue;
        // The not-present value is 251 for a byte, 0xFFFB for a word and 0xFFFFFFFB for a double
        // word. For an "always" field, or with the rule off, these print as ordinary values.
        const bool test = notPresentRule && !f.always;
        const CString label = OpticalText(f.label);
        CString value;
        switch (f.kind) {
        case JobFieldKind::U8:
        case JobFieldKind::AccessLevel:
        case JobFieldKind::OntType:
        case JobFieldKind::FiberLength:
        case JobFieldKind::PowerType:
        case JobFieldKind::PonFormat: {
            const BYTE v = record.GetByte(at);
            // Inside the switch, continue moves on to the next field, so no row is added.
            if (test && v == 251) continue;
            value.Format(u"%u", v);
            if (f.kind != JobFieldKind::U8) value = JobCodeText(f.kind, v);
            break;
        }
        case JobFieldKind::U16:
        case JobFieldKind::TenthsDb:
        case JobFieldKind::HundredthsDb:
        case JobFieldKind::Power: {
            const WORD v = record.GetWord(at);
            if (test && v == 0xFFFB) continue;
            if (f.kind == JobFieldKind::Power) {
                // A word of 125 gives "12.5".
                const CString number = ScaledText(double(float(v) / 10.0f), u"%.1f");
                // The grid cell reads "12.5 mW" while the CSV takes the bare number.
                rows.AddSplit(label, number + u" mW", label, number);
                // This changes the row just appended, so it must directly follow AddSplit. The row
                // is then complete, and the continue skips the shared Add at the end of the loop.
                rows.rows.back().csvValue2 = u"mW";
                continue;
            }
            // A raw 235 reads "235" as a plain number, "23.5 dB" in tenths and "2.35 dB" in
            // hundredths.
            if (f.kind == JobFieldKind::U16)
                value.Format(u"%u", v);
            else
                value = f.kind == JobFieldKind::TenthsDb ? ScaledText(double(float(v) / 10.0f), u"%.1f dB")
                                                         : ScaledText(double(float(v) / 100.0f), u"%.2f dB");
            break;
        }
        case JobFieldKind::U32:
        case JobFieldKind::Meters: {
            const DWORD v = record.GetDword(at);
            if (test && v == 0xFFFFFFFBu) continue;
            value.Format(f.kind == JobFieldKind::Meters ? u"%lu m" : u"%lu", static_cast<unsigned long>(v));
            break;
        }
        case JobFieldKind::Splitter:
            value = SplitterList(record.GetBytes(at, 20));
            // An optional splitter has no not-present value; a table without used ports drops the
            // row instead. An "always" splitter keeps its row with an empty value.
            if (!f.always && value.IsEmpty()) continue;
            break;
        case JobFieldKind::Text8:
        case JobFieldKind::Text26:
            value = record.GetText(at, JobFieldWidth(f.kind));
            break;
        }
        rows.Add(label, value);
    }
}

// Layouts One and Two are read with one table each. The other two need up to three passes: the
// common head, the level block and, in layout Four, the Level 3 texts.
void AddJobBlock(PonRows& rows, const CMpRecordReader& record, const InstallationLayout& layout) {
    const size_t b = layout.jobBlock;
    switch (layout.job) {
    case JobLayout::One:
        AddFields(rows, record, b, kJobFields1, false);
        return;
    case JobLayout::Two:
        AddFields(rows, record, b, kJobFields2, true);
        return;
    default:
        break;
    }
    const BYTE selector = record.GetByte(0);
    // The selector lies at the start of the record, before the job block. Values other than 0 and
    // 1 give no job rows, but the settings and fibers are still decoded.
    if (!record.Has(0, 1) || selector > 1) return;
    if (selector == 0) {
        AddFields(rows, record, b, kForm0, true);
        return;
    }
    AddFields(rows, record, b, kForm1, true);
    if (!record.Has(b + 4, 1)) return;
    const BYTE access = record.GetByte(b + 4);
    // 0 reads the Level 3 block and 1 the Level 4 block from the same position. With another code,
    // such as the not-present 251, just the common rows remain.
    if (access == 0) {
        AddFields(rows, record, b + kLevelBlock, kLevel3, true);
        if (layout.job == JobLayout::Four) AddFields(rows, record, b + kLevelBlock, kLevel3Texts, true);
    } else if (access == 1) {
        AddFields(rows, record, b + kLevelBlock, kLevel4, true);
    }
}

// How a fiber's PON ID reads under the governing format: hex for HEX and
// KPN, and for Telekom in variant 3 unless the bytes look like its text
// form ("x/..." or "xx-x-"/"xx-xx-"); a text otherwise.
bool PonIdAsHex(const BYTE* id, BYTE format, int variant) {
    if (format == 0 || format == 3) return true;
    if (format != 2 || variant != 3) return false;
    // "1/..." matches by its second character, "12-3-" by positions 2 and 4, and "12-34-" by
    // positions 2 and 5. All of them lie within the 12 ID bytes.
    const bool text = id[1] == '/' || (id[2] == '-' && (id[4] == '-' || id[5] == '-'));
    return !text;
}

void AddFibers(PonRows& rows, const CMpRecordReader& record, const InstallationLayout& layout) {
    if (!record.Has(layout.fibers, 1)) return;
    // Layouts without a format byte use 1, which PonIdAsHex treats as text.
    const BYTE format = layout.formatAt < 0 ? 1 : record.GetByte(size_t(layout.formatAt));
    // A nonzero selector shortens the hex form from 7 bytes to 4; IDs shown as text keep their 12
    // characters.
    const bool shortHex = layout.lengthSelector >= 0 && record.GetByte(size_t(layout.lengthSelector)) != 0;
    // Counts above 64 are cut to 64.
    const size_t count = std::min<size_t>(record.GetByte(layout.fibers), kMaxFibers);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = layout.fibers + 1 + i * kFiberSize;
        const BYTE* fiber = record.GetBytes(at, kFiberSize);
        // An entry that does not fit wholly in the record ends the list, and the entries before it
        // are kept.
        if (!fiber) break;
        CString number;
        // Port 0 means there is none to show, so the fiber starts with its number row.
        if (fiber[0] != 0) {
            number.Format(u"%d", fiber[0]);
            rows.Add(OpticalText(7509), number);
        }
        number.Format(u"%d", fiber[1]);
        rows.Add(OpticalText(7512), number);
        const BYTE* id = fiber + 2;
        // Read for every fiber, even one shown as hex, because the CSV may need the text as well.
        const CString text = record.GetText(at + 2, 12);
        const CString shown =
            PonIdAsHex(id, format, layout.variant) ? FormatHexBytes(id, shortHex ? 4 : 7) : text;
        // The CSV takes a Telekom PON ID of variant 3 as text, whatever its
        // characters; the grid tests them.
        if (format == 2 && layout.variant == 3)
            rows.AddSplit(OpticalText(7513), shown, OpticalText(7513), text);
        else
            rows.Add(OpticalText(7513), shown);
        // The scale depends on the variant: 235 is "23.5 dB" in variant 1 and "2.35 dB" in variant
        // 2. Variant 3 takes the word as signed, so 0xFF38 counts as -200 and not as 65336.
        const WORD att = record.GetWord(at + 14);
        rows.Add(OpticalText(7514), layout.variant == 1 ? ScaledText(double(float(att) / 10.0f), u"%.1f dB")
                                    : layout.variant == 2
                                        ? ScaledText(double(float(att) / 100.0f), u"%.2f dB")
                                        : FormatScaledS16(SHORT(att), u" dB", 2));
        rows.Add(OpticalText(7515), InstallationRatingText(fiber[16]));
    }
}

} // namespace

// Job fields and PON ID settings go to config, in that order, and the fibers to result. A record
// type without a layout returns both empty.
PonInstallationView DecodePonInstallation(const CMpRecordReader& record) {
    PonInstallationView view;
    const InstallationLayout* layout = FindInstallationLayout(record);
    if (!layout) return view;
    AddJobBlock(view.config, record, *layout);
    if (layout->settings >= 0) AddFields(view.config, record, size_t(layout->settings), kPonIdSettings, true);
    AddFibers(view.result, record, *layout);
    return view;
}

// The configuration lines come before the fiber lines, and a failed write stops the export with
// FALSE.
BOOL ExportPonInstallationCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kInstallationHeading)) return FALSE;
    const PonInstallationView view =
        DecodePonInstallation(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version));
    return WritePonRowsCsv(file, view.config) && WritePonRowsCsv(file, view.result);
}
