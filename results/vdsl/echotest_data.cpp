/*
 * Decodes an echo test record and derives its graph, readout texts and CSV file. DecodeEchoRecord
 * comes first; its loaded flag tells EchoGraph and EchoCsvText whether there are samples to use.
 * The samples stay raw 8.8 words in the record, and each consumer scales them itself.
 */
#include "echotest_data.h"

#include "mpstrings.h"
#include "win/file_replace.h"

#include <iterator>
#include <string>

EchoRecord DecodeEchoRecord(const CMpRecordReader& r, WORD storedType) {
    EchoRecord e;
    if (!r.IsValid() || (storedType != 196 && storedType != 218)) return e;
    // All 3 x 8196 = 24588 bytes must be there; a shorter record yields no curves instead of
    // partial ones.
    if (!r.Has(0, kEchoBlockSize * kEchoCurves)) return e;
    e.collision = storedType == 218;
    for (UINT k = 0; k < kEchoCurves; ++k) {
        const size_t at = k * kEchoBlockSize;
        EchoCurve& c = e.curves[k];
        c.status = r.GetByte(at);
        c.cause = r.GetByte(at + 1);
        for (UINT i = 0; i < kEchoPoints; ++i)
            c.samples[i] = r.GetWord(at + 4 + 2 * size_t(i));
    }
    e.loaded = true;
    return e;
}

ToneGraphData EchoGraph(const EchoRecord& e) {
    ToneGraphData d;
    d.bars = false;
    d.kHzPerTone = 4.3125f;
    d.span = 100;
    d.labelMin = 0;
    d.labelMax = 100;
    d.lineCount = kEchoCurves;
    d.copyYAxis = true;
    d.yAxis = tagScopeAxis{0, 0, 0, 0, 12};
    // Without a record the axis settings are still returned, but no curves.
    if (!e.loaded) return d;
    d.filled = true;
    d.tones = kEchoPoints;
    for (UINT k = 0; k < kEchoCurves; ++k) {
        ToneCurve c;
        c.series = BYTE(k);
        c.points.reserve(kEchoPoints);
        for (WORD s : e.curves[k].samples)
            c.points.push_back({DWORD(s >> 8), DWORD(k)});
        d.curves.push_back(std::move(c));
    }
    return d;
}

CString EchoCauseText(BYTE cause) {
    // Cause 1 is the first entry and 6 the last; 7 and above go to the numbered text.
    static const UINT kTexts[] = {6352, 6353, 6354, 6355, 6387, 7367};
    if (cause == 0) return CString();
    if (cause <= std::size(kTexts)) return MpLoadString(kTexts[cause - 1]);
    CString s;
    s.Format(MpLoadString(6356).GetString(), UINT(cause));
    return s;
}

CString EchoFrequencyText(UINT i) {
    CString s;
    s.Format(u"%.4f", double(float(i + 1) * 4.3125f));
    return s;
}

// 384 / 256 gives "1.50"; the graph draws the same sample as 1.
CString EchoSampleText(WORD sample) {
    CString s;
    s.Format(u"%.2f", double(sample) * 0.00390625);
    return s;
}

std::u16string EchoCsvText(const EchoRecord& e) {
    std::u16string text = e.collision ? u"No;Reverb;Collision;Quiet\n" : u"No;Reverb;Medley;Quiet\n";
    if (!e.loaded) return text;
    // The longest line, "4096;65535;65535;65535" with its line feed, has 23 characters, so 24 per
    // point avoids regrowth.
    text.reserve(text.size() + kEchoPoints * 24);
    for (UINT i = 0; i < kEchoPoints; ++i) {
        const std::string line = std::to_string(i + 1) + ';' + std::to_string(e.curves[0].samples[i]) + ';' +
                                 std::to_string(e.curves[1].samples[i]) + ';' +
                                 std::to_string(e.curves[2].samples[i]) + '\n';
        text.append(line.begin(), line.end());
    }
    return text;
}

bool WriteEchoCsvFile(LPCWSTR path, const EchoRecord& echo) {
    const std::u16string text = EchoCsvText(echo);
    // The size is in bytes, two per character, without the terminating zero.
    return qx::ReplaceFileContents(path, text.data(), text.size() * sizeof(char16_t)) != FALSE;
}
