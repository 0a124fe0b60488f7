#include "tonetable.h"

#include "hmp5.h"
#include "mpstrings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

CString ToneFixedText(double value, int decimals) {
    return FixedText(value, decimals, true);
}

// The heading of a page's single column, or of its three columns.
CString ToneHeading(TonePage page, bool triple) {
    switch (page) {
    case TonePage::LqBits:
        return MpLoadString(5338);
    case TonePage::LqSnr:
        return MpLoadString(5339);
    case TonePage::LqQln:
        return MpLoadString(5335);
    case TonePage::LqHlog:
        return MpLoadString(5336);
    case TonePage::LqLcl:
        return MpLoadString(5116);
    case TonePage::VdslBits:
        return triple ? CString(u"Bits - Min;Bits - Cur;Bits - Max") : MpLoadString(452);
    case TonePage::VdslSnr:
        return triple ? CString(u"SNR - Min;SNR - Cur;SNR - Max") : MpLoadString(697);
    case TonePage::VdslQln:
        return MpLoadString(513);
    case TonePage::VdslHlog:
    case TonePage::GfastHlog:
        return MpLoadString(812);
    case TonePage::GfastBits:
        return CString(u"Bits - Min;Bits - Cur;Bits - Max");
    case TonePage::GfastSnr:
        return CString(u"SNR - Min;SNR - Cur;SNR - Max");
    case TonePage::GfastQln:
        return MpLoadString(513);
    case TonePage::VdslNoise:
        return CString(u"Noise - Min;Noise - Cur;Noise - Max");
    }
    return CString();
}

struct Column {
    ToneEncoding encoding;
    size_t area;
    int decimals;
    float divisor;
};

// A value's text where it fits a block of CMpToneField::kShort units; a
// longer one has length kShort + 1 and is formatted where it is needed.
struct ShortText {
    BYTE length = 0;
    char16_t units[CMpToneField::kShort] = {};
};

ShortText ShortTextOf(ToneEncoding encoding, UINT raw, int decimals, float divisor) {
    CMpToneField field;
    AppendToneTableText(field, encoding, raw, decimals, divisor);
    ShortText text;
    text.length = BYTE(std::min(field.Length(), CMpToneField::kShort + 1));
    std::copy_n(field.Data(), std::min(field.Length(), CMpToneField::kShort), text.units);
    return text;
}

// The texts of every raw value of the encodings with a format of their own
// and at most 10 significant bits (for 16-bit attenuations, the values they
// hold), made once and shared by every column.
struct FixedTexts {
    const ShortText* texts = nullptr;
    UINT count = 0;
};

FixedTexts FixedTextsOf(ToneEncoding encoding) {
    static const std::array<std::vector<ShortText>, 8> tables = [] {
        std::array<std::vector<ShortText>, 8> made;
        const std::pair<ToneEncoding, UINT> kinds[] = {{ToneEncoding::Bits4, 16},
                                                       {ToneEncoding::Snr8, 256},
                                                       {ToneEncoding::Qln8, 256},
                                                       {ToneEncoding::Noise8, 256},
                                                       {ToneEncoding::Hlog16, 1024}};
        for (const auto& [kind, count] : kinds)
            for (UINT raw = 0; raw < count; ++raw)
                made[size_t(kind)].push_back(ShortTextOf(kind, raw, 2, 100.0f));
        return made;
    }();
    const size_t index = size_t(encoding);
    if (index >= tables.size()) return {};
    return {tables[index].data(), UINT(tables[index].size())};
}

// One area's values as the tone table shows them. Texts come from the
// shared tables where they hold the value; the others (line-qualification
// values, wide 16-bit ones) are kept per column, the last one seen in each
// slot of raw value modulo the slot count, and formatted again only when
// another value takes the slot: a column of thousands of tones holds far
// fewer different values.
class ColumnTexts {
public:
    ColumnTexts(const Column& column, const CMpRecordReader& record)
        : m_column(column), m_record(record), m_fixed(FixedTextsOf(column.encoding)) {
        const size_t size = record.GetBody() ? record.GetBodySize() : 0;
        const size_t values = size > column.area ? (size - column.area) * 2 / ToneValueHalfBytes(column.encoding) : 0;
        m_held = UINT(std::min<size_t>(values, UINT_MAX));
    }

    // Appends the text of value k; nothing for a value the record's bytes
    // do not hold.
    void Append(CMpToneField& field, UINT k) {
        if (k >= m_held) return;
        const UINT raw = RawToneValue(m_record, m_column.encoding, m_column.area, k);
        const ShortText& text = raw < m_fixed.count ? m_fixed.texts[raw] : Kept(raw);
        if (text.length <= CMpToneField::kShort) return field.AppendShort(text.units, text.length);
        AppendToneTableText(field, m_column.encoding, raw, m_column.decimals, m_column.divisor);
    }

private:
    // Enough for every 9-bit value without a clash.
    static constexpr size_t kSlots = 512;
    struct Slot {
        UINT raw = ~0u; // no raw value is this
        ShortText text;
    };

    const ShortText& Kept(UINT raw) {
        if (m_slots.empty()) m_slots.resize(kSlots);
        Slot& slot = m_slots[raw % kSlots];
        if (slot.raw != raw) {
            slot.raw = raw;
            slot.text = ShortTextOf(m_column.encoding, raw, m_column.decimals, m_column.divisor);
        }
        return slot.text;
    }

    const Column& m_column;
    const CMpRecordReader& m_record;
    FixedTexts m_fixed;
    UINT m_held; // values the record's bytes hold
    std::vector<Slot> m_slots;
};

BOOL AppendColumns(CMpToneTable& table, const CString& heading, const CMpRecordReader& record,
                   const std::vector<Column>& columns, UINT group, UINT tones) {
    const UINT g = group == 0 ? 1 : group;
    std::vector<ColumnTexts> texts;
    texts.reserve(columns.size());
    for (const Column& column : columns)
        texts.emplace_back(column, record);
    return table.AppendFieldColumn(heading, [&](int line, CMpToneField& field) {
        const UINT t = UINT(line - 1);
        const UINT k = g == 1 ? t : t / g; // most records: one value per tone
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i) field.Append(u';');
            if (t < tones) texts[i].Append(field, k);
        }
    });
}

} // namespace

void AppendToneTableText(CMpToneField& field, ToneEncoding encoding, UINT raw, int decimals, float divisor) {
    // The values below have at most the shown decimals, so integers give
    // them exactly (and fast: the tone table holds thousands of them).
    const auto scaled = [&](bool absent, long units, int shown) {
        if (absent)
            field.Append(u'-');
        else
            field.AppendScaled(units, shown);
    };
    switch (encoding) {
    case ToneEncoding::Bits4:
        return scaled(false, long(raw), 0);
    case ToneEncoding::Snr16:
        return scaled(raw == 0xFFFF, long(raw), 2);
    case ToneEncoding::Snr8:
        return scaled(raw == 0xFF, long(raw) * 50 - 3200, 2);
    case ToneEncoding::Qln8:
        return scaled(raw == 0xFF, -230 - long(raw) * 5, 1);
    case ToneEncoding::Noise8:
        return scaled(raw == 0xFF, -2300 - long(raw) * 50, 2);
    case ToneEncoding::Hlog16:
        return scaled(raw == 1023, 60 - long(raw), 1);
    case ToneEncoding::LqSnr:
    case ToneEncoding::LqLine:
        if ((encoding == ToneEncoding::LqSnr && raw == 0xFFFF) || raw == 0x8004) return field.Append(u'-');
        if (divisor == 100.0f && decimals == 2) return field.AppendScaled(long(SHORT(raw)), 2);
        return field.Append(
            ToneFixedText(double(float(SHORT(raw)) / (divisor == 0.0f ? 1.0f : divisor)), decimals));
    }
}

BOOL AppendToneColumns(CMpToneTable& table, const CString& heading, const CMpRecordReader& record,
                       ToneEncoding encoding, std::initializer_list<size_t> areas, UINT group, UINT tones) {
    std::vector<Column> columns;
    for (size_t area : areas)
        columns.push_back({encoding, area, 2, 100.0f});
    return AppendColumns(table, heading, record, columns, group, tones);
}

BOOL AppendSnrToneColumns(CMpToneTable& table, const CString& heading, const CMpRecordReader& record,
                          size_t minimumAt, size_t currentAt, size_t maximumAt, UINT group, UINT tones,
                          ToneEncoding width) {
    return AppendToneColumns(table, heading, record, width, {minimumAt, currentAt, maximumAt}, group, tones);
}

namespace {

// The layout of a record the page shows, or null.
const ToneRecordLayout* PageLayout(TonePage page, const CMpRecordReader& r) {
    if (!r.IsValid()) return nullptr;
    const ToneRecordLayout* l =
        FindToneLayout(WORD(r.GetType() | (r.IsBigEndian() ? MP_TYPE_BIG_ENDIAN : 0)));
    return l && l->page == page ? l : nullptr;
}

} // namespace

UINT RecordToneLines(TonePage page, const BYTE* record, BYTE version) {
    const CMpRecordReader r(record, version);
    const ToneRecordLayout* l = PageLayout(page, r);
    return l ? RecordToneCount(*l, r) : 0;
}

BOOL ExportToneColumns(TonePage page, const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                       int* toneCount) {
    if (!record || !container) return TRUE;
    const auto* bytes = reinterpret_cast<const BYTE*>(record);
    if (target.tones) return AppendRecordToneColumns(page, *target.tones, bytes, container->GetVersion());
    MpRaiseToneCount(target, toneCount, RecordToneLines(page, bytes, container->GetVersion()));
    return TRUE;
}

BOOL AppendRecordToneColumns(TonePage page, CMpToneTable& table, const BYTE* record, BYTE version) {
    const CMpRecordReader r(record, version);
    const ToneRecordLayout* l = PageLayout(page, r);
    if (!l) return TRUE;
    const UINT lines = UINT(table.GetToneCount());
    const UINT group = RecordToneGroup(*l, r);
    const UINT held = RecordToneCount(*l, r);
    const bool triple = l->minimumAt >= 0;
    const CString heading = ToneHeading(page, triple);

    if (l->encoding == ToneEncoding::LqSnr || l->encoding == ToneEncoding::LqLine ||
        page == TonePage::LqBits) {
        // Line qualification: all tones of the record, or only the heading.
        const UINT tones = (held != 0 && lines >= held) ? held : 0;
        float divisor = 100.0f;
        if (page == TonePage::LqLcl) {
            const WORD d = r.Has(23, 2) ? r.GetWord(23) : 1;
            divisor = d == 0 ? 1.0f : float(d);
        }
        const int decimals = page == TonePage::LqQln ? 1 : 2;
        return AppendColumns(table, heading, r, {{l->encoding, size_t(l->currentAt), decimals, divisor}}, 1,
                             tones);
    }
    const UINT tones = std::min(held, lines);
    if (triple)
        return AppendToneColumns(table, heading, r, l->encoding,
                                 {size_t(l->minimumAt), size_t(l->currentAt), size_t(l->maximumAt)}, group,
                                 tones);
    return AppendToneColumns(table, heading, r, l->encoding, {size_t(l->currentAt)}, group, tones);
}
