#include "kelautotest2_data.h"

#include <iterator>

namespace {

using S = KelSetting;
constexpr KelSettingField kSettings204[] = {{S::Time, 2}, {S::Frequency, 4}, {S::IsoRange, 5}, {S::Command, 6}};
constexpr KelSettingField kSettings206[] = {{S::Time, 2}, {S::IsoRange, 4}, {S::Command, 5}, {S::LineOpt, 6}};
constexpr KelSettingField kSettings207[] = {
    {S::Time, 3}, {S::IsoRange, 5}, {S::Command, 6}, {S::LineOpt, 7}, {S::Voltage, 8}};
constexpr KelSettingField kSettings208[] = {{S::Time, 3},    {S::IsoRange, 5}, {S::Command, 6},
                                            {S::LineOpt, 7}, {S::Voltage, 8},  {S::Susceptibility, 9}};
constexpr KelSettingField kSettings209[] = {{S::Time, 3},    {S::IsoRange, 5},       {S::Command, 6},
                                            {S::LineOpt, 7}, {S::Voltage, 8},        {S::Susceptibility, 9},
                                            {S::InputResistance, 10}};

template <size_t N> constexpr KelRecordLayout Old(WORD type, size_t firstLine, size_t lineSize,
                                                  size_t wiring, size_t pairCount, size_t flags,
                                                  size_t items, bool twoRows, const KelItemForm& item,
                                                  size_t detail, size_t detailRows, KelValueForm form,
                                                  const KelSettingField (&settings)[N]) {
    return KelRecordLayout{type,    8,       firstLine, lineSize, 0,       wiring,  pairCount,
                           flags,   items,   twoRows,   item,     detail,  detailRows, kKelNone,
                           kKelNone, kKelNone, form,    settings, N,       type == 206};
}

constexpr KelRecordLayout New(WORD type, size_t firstLine, size_t lineSize, size_t flags, size_t items,
                              const KelItemForm& item, size_t detail, size_t minMax, size_t error,
                              size_t temperature, KelValueForm form) {
    return KelRecordLayout{type,   9,      firstLine, lineSize, 1,           2,    3,       flags,
                           items,  true,   item,      detail,   7,           minMax, error, temperature,
                           form,   nullptr, 0,        false};
}

using F = KelValueForm;
const KelRecordLayout kLayouts[] = {
    Old(204, 57, 187, kKelNone, 1, 7, 9, false, kKelItem204, 89, 6, F::V204, kSettings204),
    Old(206, 57, 191, kKelNone, 1, 7, 9, false, kKelItem206, 84, 7, F::V206, kSettings206),
    Old(207, 57, 193, 1, 2, 9, 11, false, kKelItem206, 86, 7, F::V206, kSettings207),
    Old(208, 57, 269, 1, 2, 10, 12, true, kKelItem206, 162, 7, F::V206, kSettings208),
    Old(209, 109, 271, 1, 2, 11, 13, true, kKelItem206, 163, 7, F::V206, kSettings209),
    New(210, 109, 276, 17, 19, kKelItem206, 169, kKelNone, kKelNone, kKelNone, F::V206),
    New(211, 109, 338, 17, 19, kKelItem206, 169, 276, kKelNone, kKelNone, F::V206),
    New(212, 109, 339, 18, 20, kKelItem206, 170, 277, kKelNone, kKelNone, F::V212),
    New(213, 151, 489, 103, 107, kKelItem213, 287, 415, kKelNone, kKelNone, F::V212),
    New(217, 151, 531, 103, 107, kKelItem217, 307, 449, kKelNone, kKelNone, F::V217),
    New(220, 153, 531, 103, 107, kKelItem217, 307, 449, kKelNone, 109, F::V217),
    New(222, 153, 619, 103, 111, kKelItem222, 351, 521, 107, 109, F::V217),
};

} // namespace

const KelRecordLayout* KelLayoutOf(WORD storedType) {
    for (const KelRecordLayout& layout : kLayouts)
        if (layout.type == storedType) return &layout;
    return nullptr;
}

size_t KelLine::Pairs() const {
    const size_t count = m_line[m_layout->pairCountAt];
    return count < kKelMaxPairs ? count : kKelMaxPairs;
}

const BYTE* KelLine::Item(size_t j, size_t k) const {
    const size_t size = m_layout->item.size;
    return m_line + m_layout->itemsAt + (m_layout->twoRows ? (2 * j + k) * size : j * size);
}

const BYTE* KelLine::MinMax(size_t k) const {
    return m_line + m_layout->minMaxAt + k * (1 + 2 * m_layout->item.size);
}

KelAutoTest2Record ReadKelAutoTest2(const CMpRecordReader& record) {
    KelAutoTest2Record rec;
    if (!record.IsValid() || record.IsBigEndian()) return rec;
    rec.layout = KelLayoutOf(record.GetType());
    if (!rec.layout || !record.Has(0, 1)) return rec;
    rec.ran = record.GetByte(0) != 0;
    if (!rec.ran || !record.Has(rec.layout->countAt, 1)) return rec;
    rec.storedCount = record.GetByte(rec.layout->countAt);
    const size_t count = rec.storedCount < kKelMaxLines ? rec.storedCount : kKelMaxLines;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* line = record.GetBytes(rec.layout->firstLineAt + i * rec.layout->lineSize,
                                           rec.layout->lineSize);
        if (!line) break;
        rec.lines.emplace_back(*rec.layout, line);
    }
    return rec;
}
