#include "installation_data.h"

#include "formatters.h"
#include "poncodes.h"

#include <algorithm>
#include <span>

namespace {

constexpr UINT kHeading = 6144; // "GPON"
constexpr UINT kUnknownValue = 59490;
constexpr size_t kMaxFibers = 64, kFiberSize = 17;

enum class Kind {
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
struct Field {
    UINT label;
    size_t offset;
    Kind kind;
    bool always = false;
};

constexpr Field kLayout1[] = {
    {7494, 0, Kind::U32, true},          {7495, 4, Kind::AccessLevel, true}, {7496, 5, Kind::U32, true},
    {7497, 9, Kind::U16, true},          {7498, 11, Kind::U16, true},        {7499, 13, Kind::U32, true},
    {7502, 17, Kind::OntType, true},     {7503, 18, Kind::U8, true},         {7509, 19, Kind::Splitter, true},
    {7504, 39, Kind::FiberLength, true}, {7510, 40, Kind::Meters, true},     {7511, 44, Kind::TenthsDb, true},
};

constexpr Field kLayout2[] = {
    {7494, 0, Kind::U32, true},
    {7495, 4, Kind::AccessLevel},
    {7496, 5, Kind::U32},
    {7497, 9, Kind::U16},
    {7498, 11, Kind::U16},
    {7614, 13, Kind::U32},
    {7615, 17, Kind::U16},
    {7616, 19, Kind::U16},
    {7499, 21, Kind::U32, true},
    {7502, 25, Kind::OntType},
    {7619, 26, Kind::PowerType},
    {7620, 27, Kind::Power},
    {7621, 29, Kind::U8},
    {7503, 30, Kind::U8},
    {7509, 31, Kind::Splitter},
    {7504, 51, Kind::FiberLength},
    {7510, 52, Kind::Meters},
    {7473, 56, Kind::PonFormat},
    {7511, 57, Kind::TenthsDb, true},
};

constexpr Field kForm0[] = {
    {7494, 0, Kind::U32, true},  {7499, 4, Kind::U32, true}, {7621, 8, Kind::U8},   {7616, 9, Kind::U16},
    {7619, 11, Kind::PowerType}, {7620, 12, Kind::Power},    {7615, 14, Kind::U16}, {7614, 16, Kind::U32},
};

constexpr Field kForm1[] = {
    {7494, 0, Kind::U32, true},
    {7495, 4, Kind::AccessLevel},
    {7504, 5, Kind::FiberLength},
};

// The Level 3 and Level 4 blocks of form 1 lie at job block offset 6.
constexpr size_t kLevelBlock = 6;
constexpr Field kLevel3[] = {
    {7496, 0, Kind::U32},        {7497, 4, Kind::U16},      {7498, 6, Kind::U16}, {7510, 8, Kind::Meters},
    {7499, 12, Kind::U32, true}, {7502, 16, Kind::OntType}, {7503, 17, Kind::U8}, {7509, 18, Kind::Splitter},
};
constexpr Field kLevel3Texts[] = {{7720, 38, Kind::Text26, true}, {7721, 64, Kind::Text26, true}};
constexpr Field kLevel4[] = {
    {7499, 0, Kind::U32, true},
    {7719, 4, Kind::Text8, true},
    {7720, 12, Kind::Text26, true},
    {7721, 38, Kind::Text26, true},
};

constexpr Field kPonIdSettings[] = {{7473, 0, Kind::PonFormat}, {7511, 1, Kind::HundredthsDb, true}};

enum class JobLayout { One, Two, Three, Four };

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

constexpr InstallationLayout kLayouts[] = {
    {541, JobLayout::One, 0, -1, 46, 1, -1, -1},    {545, JobLayout::One, 1, -1, 47, 1, -1, -1},
    {549, JobLayout::Two, 2, -1, 61, 1, 58, -1},    {568, JobLayout::Three, 2, 72, 75, 2, 72, -1},
    {593, JobLayout::Four, 2, 98, 101, 2, 98, -1},  {603, JobLayout::Four, 2, 98, 101, 3, 98, -1},
    {605, JobLayout::Four, 2, 98, 102, 3, 98, 101},
};

const InstallationLayout* FindLayout(const CMpRecordReader& record) {
    if (!record.IsValid() || record.IsBigEndian()) return nullptr;
    for (const InstallationLayout& layout : kLayouts)
        if (layout.type == record.GetType()) return &layout;
    return nullptr;
}

CString CodeText(Kind kind, BYTE code) {
    static const UINT kAccess[] = {7491, 7492};
    static const UINT kOntType[] = {7500, 7501, 7806, 7807};
    static const UINT kLength[] = {7505, 7506, 7507, 7508};
    static const UINT kPowerType[] = {7617, 7618};
    std::span<const UINT> table;
    switch (kind) {
    case Kind::AccessLevel:
        table = kAccess;
        break;
    case Kind::OntType:
        table = kOntType;
        break;
    case Kind::FiberLength:
        table = kLength;
        break;
    case Kind::PowerType:
        table = kPowerType;
        break;
    default:
        return PonFormatText(code, 5);
    }
    return OpticalText(code < table.size() ? table[code] : kUnknownValue);
}

CString RatingText(BYTE code) {
    static const UINT kIds[] = {7516, 7517, 7518, 7808};
    return OpticalText(code < std::size(kIds) ? kIds[code] : kUnknownValue);
}

size_t Width(Kind kind) {
    switch (kind) {
    case Kind::U16:
    case Kind::TenthsDb:
    case Kind::HundredthsDb:
    case Kind::Power:
        return 2;
    case Kind::U32:
    case Kind::Meters:
        return 4;
    case Kind::Splitter:
        return 20;
    case Kind::Text8:
        return 8;
    case Kind::Text26:
        return 26;
    default:
        return 1;
    }
}

// The used ports of a splitter table, each as its index + 1, joined by
// ", "; empty when none is used.
CString SplitterList(const BYTE* table) {
    CString list;
    for (size_t i = 0; i < 10; ++i)
        if (table[i * 2 + 1] != 0) {
            CString port;
            port.Format(u"%d, ", table[i * 2] + 1);
            list += port;
        }
    list.TrimRight(u", ");
    return list;
}

CString Scaled(double value, const char16_t* format) {
    CString text;
    text.Format(format, value);
    return text;
}

// Appends the rows of a job block's fields. Not-present values leave their
// row out where the layout knows them; a field past the record leaves its
// row out too.
void AddFields(PonRows& rows, const CMpRecordReader& record, size_t base, std::span<const Field> fields,
               bool notPresentRule) {
    for (const Field& f : fields) {
        const size_t at = base + f.offset;
        if (!record.Has(at, Width(f.kind))) continue;
        const bool test = notPresentRule && !f.always;
        const CString label = OpticalText(f.label);
        CString value;
        switch (f.kind) {
        case Kind::U8:
        case Kind::AccessLevel:
        case Kind::OntType:
        case Kind::FiberLength:
        case Kind::PowerType:
        case Kind::PonFormat: {
            const BYTE v = record.GetByte(at);
            if (test && v == 251) continue;
            value.Format(u"%u", v);
            if (f.kind != Kind::U8) value = CodeText(f.kind, v);
            break;
        }
        case Kind::U16:
        case Kind::TenthsDb:
        case Kind::HundredthsDb:
        case Kind::Power: {
            const WORD v = record.GetWord(at);
            if (test && v == 0xFFFB) continue;
            if (f.kind == Kind::Power) {
                const CString number = Scaled(double(float(v) / 10.0f), u"%.1f");
                rows.AddSplit(label, number + u" mW", label, number);
                rows.rows.back().csvValue2 = u"mW";
                continue;
            }
            if (f.kind == Kind::U16)
                value.Format(u"%u", v);
            else
                value = f.kind == Kind::TenthsDb ? Scaled(double(float(v) / 10.0f), u"%.1f dB")
                                                 : Scaled(double(float(v) / 100.0f), u"%.2f dB");
            break;
        }
        case Kind::U32:
        case Kind::Meters: {
            const DWORD v = record.GetDword(at);
            if (test && v == 0xFFFFFFFBu) continue;
            value.Format(f.kind == Kind::Meters ? u"%lu m" : u"%lu", static_cast<unsigned long>(v));
            break;
        }
        case Kind::Splitter:
            value = SplitterList(record.GetBytes(at, 20));
            if (!f.always && value.IsEmpty()) continue;
            break;
        case Kind::Text8:
        case Kind::Text26:
            value = record.GetText(at, Width(f.kind));
            break;
        }
        rows.Add(label, value);
    }
}

void AddJobBlock(PonRows& rows, const CMpRecordReader& record, const InstallationLayout& layout) {
    const size_t b = layout.jobBlock;
    switch (layout.job) {
    case JobLayout::One:
        AddFields(rows, record, b, kLayout1, false);
        return;
    case JobLayout::Two:
        AddFields(rows, record, b, kLayout2, true);
        return;
    default:
        break;
    }
    const BYTE selector = record.GetByte(0);
    if (!record.Has(0, 1) || selector > 1) return;
    if (selector == 0) {
        AddFields(rows, record, b, kForm0, true);
        return;
    }
    AddFields(rows, record, b, kForm1, true);
    if (!record.Has(b + 4, 1)) return;
    const BYTE access = record.GetByte(b + 4);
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
    const bool text = id[1] == '/' || (id[2] == '-' && (id[4] == '-' || id[5] == '-'));
    return !text;
}

void AddFibers(PonRows& rows, const CMpRecordReader& record, const InstallationLayout& layout) {
    if (!record.Has(layout.fibers, 1)) return;
    const BYTE format = layout.formatAt < 0 ? 1 : record.GetByte(size_t(layout.formatAt));
    const bool shortHex = layout.lengthSelector >= 0 && record.GetByte(size_t(layout.lengthSelector)) != 0;
    const size_t count = std::min<size_t>(record.GetByte(layout.fibers), kMaxFibers);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = layout.fibers + 1 + i * kFiberSize;
        const BYTE* fiber = record.GetBytes(at, kFiberSize);
        if (!fiber) break;
        CString number;
        if (fiber[0] != 0) {
            number.Format(u"%d", fiber[0]);
            rows.Add(OpticalText(7509), number);
        }
        number.Format(u"%d", fiber[1]);
        rows.Add(OpticalText(7512), number);
        const BYTE* id = fiber + 2;
        const CString text = record.GetText(at + 2, 12);
        const CString shown =
            PonIdAsHex(id, format, layout.variant) ? FormatHexBytes(id, shortHex ? 4 : 7) : text;
        // The CSV takes a Telekom PON ID of variant 3 as text, whatever its
        // characters; the grid tests them.
        if (format == 2 && layout.variant == 3)
            rows.AddSplit(OpticalText(7513), shown, OpticalText(7513), text);
        else
            rows.Add(OpticalText(7513), shown);
        const WORD att = record.GetWord(at + 14);
        rows.Add(OpticalText(7514), layout.variant == 1   ? Scaled(double(float(att) / 10.0f), u"%.1f dB")
                                    : layout.variant == 2 ? Scaled(double(float(att) / 100.0f), u"%.2f dB")
                                                          : FormatScaledS16(SHORT(att), u" dB", 2));
        rows.Add(OpticalText(7515), RatingText(fiber[16]));
    }
}

} // namespace

PonInstallationView DecodePonInstallation(const CMpRecordReader& record) {
    PonInstallationView view;
    const InstallationLayout* layout = FindLayout(record);
    if (!layout) return view;
    AddJobBlock(view.config, record, *layout);
    if (layout->settings >= 0) AddFields(view.config, record, size_t(layout->settings), kPonIdSettings, true);
    AddFibers(view.result, record, *layout);
    return view;
}

BOOL ExportPonInstallationCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kHeading)) return FALSE;
    const PonInstallationView view =
        DecodePonInstallation(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version));
    return WritePonRowsCsv(file, view.config) && WritePonRowsCsv(file, view.result);
}
