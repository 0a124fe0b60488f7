/*
 * Decodes a spectrum capture into three curves of signed 16-bit levels and writes it as a CSV
 * section. DecodeDmtScope finds the offsets by record type and stops each curve at the end of the
 * body. The CSV writer works from that decoded structure and takes its level texts from
 * DmtLevelText, changing only the decimal point to a comma.
 */
#include "dmtscope_data.h"

#include "csvline.h"

#include <algorithm>

namespace {

// Where the fields lie: 146 keeps no clip and indicator bytes and stands
// two bytes earlier.
struct DmtLayout {
    WORD type;
    int clipAt; // -1: none
    size_t pointsAt;
    size_t seriesAt;
};

constexpr DmtLayout kDmtLayouts[] = {{146, -1, 6, 8}, {159, 6, 8, 10}, {286, 6, 8, 10}};
// A curve is a 2-byte count and room for 4096 words, 8194 bytes however many are used. The second
// curve of type 159 thus starts at 10 + 8194 = 8204.
constexpr size_t kSeriesSize = 2 + 2 * kDmtMaxPoints;

const DmtLayout* FindDmtLayout(WORD typeWord) {
    for (const DmtLayout& layout : kDmtLayouts)
        if (layout.type == typeWord) return &layout;
    return nullptr;
}

CString Comma(CString text) {
    text.Replace(u'.', u',');
    return text;
}

} // namespace

DmtScopeData DecodeDmtScope(IsdnBytes body, WORD typeWord) {
    DmtScopeData out;
    const DmtLayout* layout = FindDmtLayout(typeWord);
    if (!layout || !body.data) return out;
    out.loaded = true;
    out.type = typeWord;
    out.points = std::min<int>(body.Word(layout->pointsAt), kDmtMaxPoints);
    if (body.Byte(1) == 4) out.kHzPerPoint = 8.625f;
    if (layout->clipAt >= 0) {
        out.clipped = body.ByteOr(size_t(layout->clipAt), 0) != 0;
        out.indicator = body.ByteOr(size_t(layout->clipAt) + 1, 0);
    }
    for (int k = 0; k < 3; ++k) {
        const size_t at = layout->seriesAt + size_t(k) * kSeriesSize;
        const int count = std::min<int>(body.Word(at), kDmtMaxPoints);
        out.present[k] = count != 0;
        // A cut-off record ends the curve early, yet the curve stays present because that depends
        // on the stored count alone.
        for (int i = 0; i < count && body.Has(at + 2 + 2 * size_t(i), 2); ++i)
            out.raw[k].push_back(int16_t(body.Word(at + 2 + 2 * size_t(i))));
    }
    return out;
}

int DmtLevel(WORD type, int16_t raw) {
    return type == 286 ? raw : raw / 128; // integer division drops toward zero
}

UINT DmtPointValue(int level) {
    // Shifts the levels so that -150 is the graph's zero: -90 becomes 60, and -160 is held at 0
    // instead of wrapping as an unsigned number.
    return level + 150 < 0 ? 0u : UINT(level + 150);
}

CString DmtLevelText(const DmtScopeData& data, int series, int point) {
    if (series < 0 || series > 2 || !data.present[series]) return u"---";
    const std::vector<int16_t>& raw = data.raw[series];
    const int level = point >= 0 && size_t(point) < raw.size() ? DmtLevel(data.type, raw[size_t(point)]) : 0;
    CString text;
    text.Format(u"%.2f", double(level));
    return text;
}

BOOL WriteDmtScopeCsv(HANDLE file, IsdnBytes body, WORD typeWord) {
    static const char16_t kCaption[] = u"DMT analyse;\n";
    if (!WriteUtf16Le(file, reinterpret_cast<const WCHAR*>(kCaption), std::size(kCaption) - 1)) return FALSE;
    if (typeWord != 159 && typeWord != 286) return TRUE;
    const DmtScopeData data = DecodeDmtScope(body, typeWord);
    if (!WriteCsvLine(1, u"Tone", u"kHz", u"Average", u"Peak", u"Bottom", file, TRUE)) return FALSE;
    // The number of lines follows the record's point count, not the lengths of the curves.
    for (int i = 0; i < data.points; ++i) {
        CString tone, kHz;
        tone.Format(u"%d", i);
        kHz.Format(u"%.4f", double((i + 1) * data.kHzPerPoint));
        CString levels[3];
        // The size test comes first because DmtLevelText would give 0.00 for a point past a
        // present curve's values, which would look like a measured level.
        for (int k = 0; k < 3; ++k)
            levels[k] = size_t(i) < data.raw[k].size() ? Comma(DmtLevelText(data, k, i)) : CString(u"---");
        if (!WriteCsvLine(1, tone, Comma(kHz), levels[0], levels[1], levels[2], file, TRUE)) return FALSE;
    }
    return TRUE;
}
