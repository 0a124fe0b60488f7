// Every tone as the record holds it: for each per-tone record type (line
// qualification, VDSL, G.fast, noise), tone counts 0, 1, 2, a count that
// cuts its last group, one past a multiple of the group and the largest,
// group sizes 0, 1, 2, 16 and 255, alone, beside a pair result naming a
// profile, beside records of other counts, and cut short: each tone's value
// on the page and on its line of the CSV's tone table is the value the
// record holds for the tone's group, and where the record holds none (past
// its tones, past its bytes) neither shows one.
#include "vdsl_host.h"

#include "../../linequal/linequalresource.h"
#include "../../linequal/tonerecords.h"
#include "mptypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tonevalues_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// Large enough for every value area of every per-tone layout.
constexpr size_t kBodySize = 24700;

bool IsLineQualification(TonePage page) {
    return page == TonePage::LqBits || page == TonePage::LqSnr || page == TonePage::LqQln ||
           page == TonePage::LqHlog || page == TonePage::LqLcl;
}

// Whether body byte 0 names the pair (the records shown in a "Line Pair"
// container).
bool HasPairByte(const ToneRecordLayout& l) {
    return !IsLineQualification(l.page) && l.toneCountAt != 0 && l.currentAt > 3;
}

std::vector<const ToneRecordLayout*> AllLayouts() {
    std::vector<const ToneRecordLayout*> all;
    for (WORD t = 1; t < 0x8000; ++t)
        if (const ToneRecordLayout* l = FindToneLayout(t)) all.push_back(l);
    return all;
}

UINT AreaValues(const ToneRecordLayout& l) { return l.areaTones ? l.areaTones : 4096; }

size_t ValueBytes(ToneEncoding e, UINT values) {
    return e == ToneEncoding::Bits4 ? (values + 1) / 2
           : (e == ToneEncoding::Snr8 || e == ToneEncoding::Qln8 || e == ToneEncoding::Noise8) ? values
                                                                                                : 2 * size_t(values);
}

// The raw value the test writes for group k of area a (0 current, 1
// minimum, 2 maximum): a different value for neighbouring groups and
// areas, group 3 of the current area the encoding's "no value".
UINT RawOf(ToneEncoding e, int a, UINT k, int shift) {
    const UINT s = UINT(shift);
    switch (e) {
    case ToneEncoding::Bits4:
        return (k * 3 + UINT(a) * 5 + s + 1) % 16;
    case ToneEncoding::Snr16:
        return k == 3 && a == 0 ? 0xFFFF : 1000 + (k * 7 + UINT(a) * 3 + s) % 5000;
    case ToneEncoding::Snr8:
    case ToneEncoding::Qln8:
    case ToneEncoding::Noise8:
        return k == 3 && a == 0 ? 0xFF : (k * 5 + UINT(a) * 11 + s) % 250;
    case ToneEncoding::Hlog16:
        return k == 3 && a == 0 ? 1023 : (k * 3 + UINT(a) * 7 + s) % 1000;
    case ToneEncoding::LqSnr:
    case ToneEncoding::LqLine:
        return k == 3 && a == 0 ? 0x8004 : WORD(SHORT(-5000 + int((k * 13 + UINT(a) + s) % 9000)));
    }
    return 0;
}

void PutRaw(Bytes& b, ToneEncoding e, size_t area, UINT k, UINT raw) {
    switch (ValueBytes(e, 2)) {
    case 1: {
        BYTE& byte = b[area + k / 2];
        byte = BYTE((k & 1) ? ((byte & 0x0F) | (raw << 4)) : ((byte & 0xF0) | raw));
        break;
    }
    case 2:
        b[area + k] = BYTE(raw);
        break;
    default:
        PutLittleW(b, area + 2 * size_t(k), WORD(raw));
    }
}

// What a raw value reads as: the tone table's text, and the value the page
// shows.
struct Expected {
    std::u16string text;
    float shown;
};

// The value as Format writes it with that many decimals, with a decimal
// comma.
std::u16string Decimals(double v, int decimals) {
    CString s;
    s.Format(decimals == 0 ? u"%.0f" : decimals == 1 ? u"%.1f" : u"%.2f", v);
    s.Replace(u'.', u',');
    return s.GetString();
}

Expected ExpectedOf(const ToneRecordLayout& l, UINT raw, float lqDivisor) {
    switch (l.encoding) {
    case ToneEncoding::Bits4:
        return {Decimals(raw, 0), float(raw)};
    case ToneEncoding::Snr16:
        if (raw == 0xFFFF) return {u"-", -1.0f};
        return {Decimals(raw / 100.0, 2), float(raw) / 100.0f};
    case ToneEncoding::Snr8:
        if (raw == 0xFF) return {u"-", -1.0f};
        return {Decimals(raw * 0.5 - 32, 2), std::max(float(raw) * 0.5f - 32.0f, 0.0f)};
    case ToneEncoding::Qln8:
    case ToneEncoding::Noise8:
        if (raw == 0xFF) return {u"-", -1.0f};
        return {Decimals(-23 - raw * 0.5, l.encoding == ToneEncoding::Qln8 ? 1 : 2), -23.0f - float(raw) * 0.5f};
    case ToneEncoding::Hlog16:
        if (raw == 1023) return {u"-", -999.0f};
        return {Decimals(6 - raw / 10.0, 1), 6.0f - float(raw) / 10.0f};
    case ToneEncoding::LqSnr:
    case ToneEncoding::LqLine: {
        if (raw == 0x8004 || (l.encoding == ToneEncoding::LqSnr && raw == 0xFFFF)) return {u"-", 32772.0f};
        const float v = float(SHORT(raw)) / lqDivisor;
        return {Decimals(v, l.page == TonePage::LqQln ? 1 : 2), v};
    }
    }
    return {};
}

// What the page shows for a value the record does not hold.
float NoValueShown(const ToneRecordLayout& l) {
    switch (l.encoding) {
    case ToneEncoding::Hlog16:
        return -999.0f;
    case ToneEncoding::LqSnr:
    case ToneEncoding::LqLine:
        return 32772.0f;
    default:
        return -1.0f;
    }
}

// One record of a case: its type, stated count, group size, pair, the
// shift of its values and where its body ends.
struct RecordSpec {
    const ToneRecordLayout* layout;
    UINT count;
    UINT group;
    BYTE pair = 0;
    int shift = 0;
    size_t size = kBodySize;
};

Bytes BodyOf(const RecordSpec& s) {
    const ToneRecordLayout& l = *s.layout;
    Bytes b(kBodySize, 0);
    const int areas[3] = {l.currentAt, l.minimumAt, l.maximumAt};
    for (int a = 0; a < 3; ++a) {
        if (areas[a] < 0) continue;
        for (UINT k = 0; k < AreaValues(l); ++k)
            PutRaw(b, l.encoding, size_t(areas[a]), k, RawOf(l.encoding, a, k, s.shift));
    }
    if (l.bandCountAt >= 0) b[size_t(l.bandCountAt)] = 0;
    if (l.maskAt >= 0) b[size_t(l.maskAt)] = 3;
    if (l.groupAt >= 0) b[size_t(l.groupAt)] = BYTE(s.group);
    if (IsLineQualification(l.page)) {
        // x axis 0 .. 17664 kHz, y axis -150 .. 60, divisor 10.
        std::fill(b.begin(), b.begin() + 26, BYTE(0));
        viewerhost::PutLittleD(b, 4, 17664);
        PutLittleW(b, 10, 1);
        viewerhost::PutLittleD(b, 13, DWORD(-150));
        viewerhost::PutLittleD(b, 17, 60);
        PutLittleW(b, 23, 10);
    }
    PutLittleW(b, size_t(l.toneCountAt), WORD(s.count));
    if (HasPairByte(l)) b[0] = s.pair;
    b.resize(s.size);
    return b;
}

// The tones the record holds: its stated count (0: 4,096 tones, or the
// values of the type's area, on all but line qualification, where 0 is no
// tone), no more than its value areas hold and no more groups than its
// bytes hold.
UINT HeldTones(const RecordSpec& s) {
    const ToneRecordLayout& l = *s.layout;
    UINT count = s.size >= size_t(l.toneCountAt) + 2 ? s.count : 0;
    if (count == 0 && !IsLineQualification(l.page)) count = AreaValues(l);
    const UINT g = l.groupAt >= 0 && s.group != 0 ? s.group : 1;
    UINT values = AreaValues(l);
    while (values > 0 && size_t(l.currentAt) + ValueBytes(l.encoding, values) > s.size)
        --values;
    return std::min<UINT>(count, values * g);
}

// Whether the record's bytes hold value k of the area.
bool Holds(const RecordSpec& s, int area, UINT k) {
    const size_t end = size_t(area) + ValueBytes(s.layout->encoding, k + 1);
    return end <= s.size;
}

// The CSV's tone table: line 0 the headings, line t + 1 the fields of tone
// t, each field read without its tone number.
class ToneTable {
public:
    explicit ToneTable(std::u16string csv) : m_text(std::move(csv)) {
        size_t at = m_text.find(u"\nTon;");
        if (at == std::u16string::npos) return;
        for (++at; at < m_text.size();) {
            const size_t end = m_text.find(u'\n', at);
            m_lines.push_back({at, end == std::u16string::npos ? m_text.size() : end});
            at = end == std::u16string::npos ? m_text.size() : end + 1;
        }
    }
    size_t Lines() const { return m_lines.size(); }
    // Field col of the line (after the tone number); "<none>" past the
    // line's fields.
    std::u16string_view Field(size_t line, size_t col) const {
        const std::u16string_view text(m_text);
        size_t at = text.find(u';', m_lines[line].first);
        for (size_t i = 0; i < col && at < m_lines[line].second; ++i)
            at = text.find(u';', at + 1);
        if (at >= m_lines[line].second) return u"<none>";
        const size_t end = text.find(u';', at + 1);
        if (end == std::u16string_view::npos || end > m_lines[line].second) return u"<none>";
        return text.substr(at + 1, end - at - 1);
    }

private:
    std::u16string m_text;
    std::vector<std::pair<size_t, size_t>> m_lines;
};

std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

// A pair result record (type 587) of pair 1 naming profile 8b (1,972 tones).
Bytes ProfileRecord() {
    Bytes result(514, 0);
    result[509] = 2;
    return Rec(6, 587, result);
}

class ToneValues : public vdsltest::VdslPages {
protected:
    // Checks a protocol of the records (and the profile record when asked):
    // the tone table's columns of each record and its decoded page.
    void Check(const std::vector<RecordSpec>& specs, bool profile) {
        std::vector<Bytes> records;
        if (profile) records.push_back(ProfileRecord());
        for (const RecordSpec& s : specs)
            records.push_back(Rec(6, s.layout->type, BodyOf(s)));
        const ToneTable table(vdsltest::ExportProtocolCsv(records, tmp / "tones.csv"));

        // The columns follow the factory rows, and the record order within.
        std::vector<size_t> order(specs.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return MpTypeEntryIndex(specs[a].layout->type) < MpTypeEntryIndex(specs[b].layout->type);
        });
        size_t column = 0;
        for (const size_t i : order) {
            const RecordSpec& s = specs[i];
            const ToneRecordLayout& l = *s.layout;
            SCOPED_TRACE(testing::Message() << "record " << i << ": type " << l.type << ", " << s.count
                                            << " tones in groups of " << s.group << ", " << s.size
                                            << " body bytes" << (profile ? ", beside a profile" : ""));
            const UINT tones = HeldTones(s);
            const UINT g = l.groupAt >= 0 && s.group != 0 ? s.group : 1;
            const Bytes record = Rec(6, l.type, BodyOf(s));
            const CMpRecordReader reader(record.data(), 6);
            const ToneGraphData page = DecodeToneRecord(l.page, reader, l.type);
            const float lqDivisor =
                l.page == TonePage::LqLcl ? 10.0f : 100.0f; // the y divisor, or hundredths
            ASSERT_EQ(page.tones, tones);
            const int areas[3] = {l.currentAt, l.minimumAt, l.maximumAt};
            const std::vector<float>* shown[3] = {&page.current, &page.minimum, &page.maximum};
            const int columns = l.minimumAt >= 0 ? 3 : 1;
            const int areaOfColumn[3] = {columns == 3 ? 1 : 0, 0, 2};
            EXPECT_EQ(page.current.size(), tones);

            // What the record holds for each group of its tones (nothing
            // where its bytes end).
            std::vector<std::optional<Expected>> held[3];
            for (int a = 0; a < 3; ++a) {
                if (areas[a] < 0) continue;
                for (UINT k = 0; k * g < tones; ++k)
                    held[a].push_back(Holds(s, areas[a], k)
                                          ? std::optional(ExpectedOf(l, RawOf(l.encoding, a, k, s.shift), lqDivisor))
                                          : std::nullopt);
            }

            // The page: each tone's value that of its group.
            int faults = 0;
            for (int a = 0; a < 3 && faults < 3; ++a) {
                if (areas[a] < 0 || (a == 1 && !(page.mask & 1)) || (a == 2 && !(page.mask & 2))) continue;
                for (UINT t = 0; t < tones && faults < 3; ++t) {
                    const std::optional<Expected>& value = held[a][t / g];
                    const float want = value ? value->shown : NoValueShown(l);
                    const float got = t < shown[a]->size() ? (*shown[a])[t] : NAN;
                    if (std::fabs(got - want) > 1e-3f) {
                        ++faults;
                        ADD_FAILURE() << "page, area " << a << ", tone " << t << ": " << got << ", the record holds "
                                      << want;
                    }
                }
            }
            // The CSV: the tone's line holds the group's value, the lines
            // past the record's tones nothing.
            if (table.Lines() == 0 && tones == 0 && !profile && specs.size() == 1) continue;
            ASSERT_GT(table.Lines(), 0u) << "no tone table";
            ASSERT_GE(table.Lines(), size_t(tones) + 1);
            for (size_t line = 1; line < table.Lines() && faults < 6; ++line) {
                const UINT t = UINT(line - 1);
                for (int c = 0; c < columns && faults < 6; ++c) {
                    const int a = areaOfColumn[c];
                    const std::optional<Expected>* value = t < tones ? &held[a][t / g] : nullptr;
                    const std::u16string_view want = value && *value ? std::u16string_view((*value)->text) : u"";
                    const std::u16string_view got = table.Field(line, column + size_t(c));
                    if (got != want) {
                        ++faults;
                        ADD_FAILURE() << "CSV line " << line << " (tone " << t << "), column " << column + size_t(c)
                                      << ": \"" << Narrow(got) << "\", the record holds \"" << Narrow(want)
                                      << "\"";
                    }
                }
            }
            column += size_t(columns);
        }
    }
};

// Counts of the case table for a group size: none stated, one and two
// tones, a count that cuts the last group, one past a multiple of the group,
// the largest.
std::vector<UINT> CountsFor(UINT g) {
    const UINT group = g == 0 ? 1 : g;
    return {0, 1, 2, 255, group * 17 + 1, 65535};
}

enum class Family { LineQualification, Vdsl, GfastAndNoise };

Family FamilyOf(const ToneRecordLayout& l) {
    if (IsLineQualification(l.page)) return Family::LineQualification;
    return l.areaTones != 0 ? Family::GfastAndNoise : Family::Vdsl;
}

class FamilyToneValues : public ToneValues, public ::testing::WithParamInterface<Family> {};

TEST_P(FamilyToneValues, EveryToneHoldsItsGroupsValueOnThePageAndInTheCsv) {
    for (const ToneRecordLayout* l : AllLayouts()) {
        if (FamilyOf(*l) != GetParam()) continue;
        for (const UINT group : {0u, 1u, 2u, 16u, 255u}) {
            if (l->groupAt < 0 && group != 1) continue;
            for (const UINT count : CountsFor(group)) {
                // Alone.
                const RecordSpec alone{l, count, group};
                Check({alone}, false);
                // Beside a profile and a record of the same type with other
                // counts (of another pair where the type names one); at the
                // larger counts also a VDSL HLOG record of 8,192 tones.
                const RecordSpec other{l, count == 1000 ? 300u : 1000u, 2, BYTE(HasPairByte(*l) ? 1 : 0), 1};
                RecordSpec hlog{FindToneLayout(433), 8192, 2, 1, 2};
                if (l->type == 433) hlog.count = 8161;
                if (count >= 255)
                    Check({alone, other, hlog}, true);
                else
                    Check({alone, other}, true);
            }
        }
        // Cut short: the record ends ten bytes into its current values.
        Check({RecordSpec{l, 4096, 1, 0, 0, size_t(l->currentAt) + 10}}, false);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyToneValues,
                         ::testing::Values(Family::LineQualification, Family::Vdsl, Family::GfastAndNoise),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             return info.param == Family::LineQualification ? "LineQualification"
                                    : info.param == Family::Vdsl            ? "Vdsl"
                                                                            : "GfastAndNoise";
                         });

// The readouts of the three-curve pages: a minimum or maximum the record
// holds as "no value", or does not hold at all (cut short), reads as dashes
// beside the current value, never as a number.
TEST(ToneReadouts, ValuesTheRecordDoesNotHoldReadAsDashes) {
    // SNR 431, mask 3: tone 0's minimum 65535, tone 1's maximum 65535.
    Bytes snr(kBodySize, 0);
    PutLittleW(snr, 2, 2);
    snr[56] = 3;
    for (const size_t at : {size_t(58), size_t(8250), size_t(16442)}) {
        PutLittleW(snr, at, 2000);
        PutLittleW(snr, at + 2, 3000);
    }
    PutLittleW(snr, 8250, 0xFFFF);
    PutLittleW(snr, 16442 + 2, 0xFFFF);
    Bytes record = Rec(6, 431, snr);
    ToneGraphData d = DecodeToneRecord(TonePage::VdslSnr, CMpRecordReader(record.data(), 6), 431);
    EXPECT_EQ(ToneValueText(d, 0), CString(u" --- / 20.0 / 20.0 dB"));
    EXPECT_EQ(ToneValueText(d, 1), CString(u"30.0 / 30.0 / --- dB"));

    // Bits 429 of 4 tones cut short after its current values: no minimum or
    // maximum for any tone.
    Bytes bits(62, 0);
    PutLittleW(bits, 2, 4);
    bits[56] = 3;
    bits[58] = 0x21;
    bits[59] = 0x43;
    record = Rec(6, 429, bits);
    d = DecodeToneRecord(TonePage::VdslBits, CMpRecordReader(record.data(), 6), 429);
    ASSERT_EQ(d.tones, 4u);
    EXPECT_EQ(ToneValueText(d, 3), CString(u" --- /  4  / ---"));
}

} // namespace
} // namespace tonevalues_test
