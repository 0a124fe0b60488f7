/*
 * Turns the raw per-tone values of a record into numbers, export text and a table column. The type
 * word selects a layout, the layout gives offset and encoding, AdslRawTone fetches the raw value,
 * and AppendAdslToneExportText writes it once DecodeAdslTone has ruled out the no-value code. Two
 * kinds of nothing stay apart on the way: a tone the body does not hold is -1 and leaves its field
 * empty, while a stored no-value code prints "-".
 */
#include "pertone_data.h"

#include "mptonetable.h"

#include <cmath>
#include <iterator>

namespace {

const AdslToneLayout kToneLayouts[] = {
    {91, AdslToneEncoding::Snr16, 2, -1, nullptr},     {121, AdslToneEncoding::Snr16, 3, -1, u"SNR/Tone"},
    {110, AdslToneEncoding::Qln, 3, -1, nullptr},      {150, AdslToneEncoding::Qln, 4, 3, u"QLN/Tone"},
    {147, AdslToneEncoding::Hlog, 4, 3, u"HLOG/Tone"}, {115, AdslToneEncoding::Bits, 4, 3, u"Bits/Tone"},
};

} // namespace

AdslToneValue DecodeAdslTone(AdslToneEncoding encoding, unsigned raw) {
    switch (encoding) {
    case AdslToneEncoding::Hlog:
        if (raw == 1023) return {};
        // The word is signed: 965 gives 6 - 96.5 = -90.5, while 0xFFF6 is -10 and gives 7.0.
        return {true, 6 - SHORT(WORD(raw)) / 10.0};
    case AdslToneEncoding::Qln:
        if (raw == 255) return {};
        return {true, -23 - raw * 0.5};
    case AdslToneEncoding::Snr16:
        if (raw == 65535) return {};
        return {true, raw / 100.0};
    case AdslToneEncoding::Snr8:
        if (raw == 255) return {};
        return {true, raw * 0.5 - 32};
    case AdslToneEncoding::Bits:
        return {true, double(raw & 0x0F)};
    }
    return {};
}

void AppendAdslToneExportText(CMpToneField& field, AdslToneEncoding encoding, unsigned raw) {
    // No-value codes end here, so the integer forms below must stay in step with DecodeAdslTone: a
    // QLN raw of 100 is -23 - 50 there and -230 - 500 = -730 tenths here, -73.0 either way.
    if (!DecodeAdslTone(encoding, raw).present) return field.Append(u'-');
    // Every value is a whole number of tenths (hundredths for the 16-bit
    // SNR), so its text is built from that integer: the same digits as
    // "%.1f" / "%.2f" of the value, without a floating-point format per tone.
    switch (encoding) {
    case AdslToneEncoding::Bits:
        return field.AppendScaled(long(raw & 0x0F), 0);
    case AdslToneEncoding::Snr16:
        return field.AppendScaled(long(raw), 2);
    case AdslToneEncoding::Hlog:
        return field.AppendScaled(60 - long(SHORT(WORD(raw))), 1);
    case AdslToneEncoding::Qln:
        return field.AppendScaled(-230 - 5 * long(raw), 1);
    case AdslToneEncoding::Snr8:
        return field.AppendScaled(5 * long(raw) - 320, 1);
    }
    field.Append(u'-');
}

CString AdslToneExportText(AdslToneEncoding encoding, unsigned raw) {
    CMpToneField field;
    AppendAdslToneExportText(field, encoding, raw);
    return field.Text();
}

const AdslToneLayout* FindAdslToneLayout(WORD typeWord) {
    for (const AdslToneLayout& layout : kToneLayouts)
        if (layout.type == typeWord) return &layout;
    return nullptr;
}

int AdslRecordToneCount(IsdnBytes body) {
    const int flag = body.Byte(1);
    if (flag < 0) return 0;
    return flag == 0 ? 256 : 512;
}

int AdslBitsOfTone(IsdnBytes block, size_t index) {
    const int byte = block.Byte(index / 2);
    if (byte < 0) return -1;
    return index % 2 == 0 ? (byte & 0x0F) : (byte >> 4);
}

long AdslRawTone(IsdnBytes body, const AdslToneLayout& layout, size_t index) {
    // The result is wider than a word, so a stored 65535 stays apart from -1.
    if (index >= kAdslMaxTones) return -1;
    switch (layout.encoding) {
    case AdslToneEncoding::Bits:
        return AdslBitsOfTone(body.Sub(layout.values, kAdslMaxTones / 2), index);
    case AdslToneEncoding::Hlog:
    case AdslToneEncoding::Snr16: {
        const size_t at = layout.values + 2 * index;
        return body.Has(at, 2) ? long(body.Word(at)) : -1;
    }
    default:
        return body.Byte(layout.values + index);
    }
}

BOOL AppendAdslToneColumn(CMpToneTable& table, IsdnBytes body, WORD typeWord) {
    const AdslToneLayout* layout = FindAdslToneLayout(typeWord);
    if (!layout || !layout->caption) return TRUE;
    const int tones = AdslRecordToneCount(body);
    return table.AppendFieldColumn(layout->caption, [&](int tone, CMpToneField& field) {
        // Returning without an append leaves the field empty. Tones count from 1, indexes from 0.
        if (tone < 1 || tone > tones) return;
        const long raw = AdslRawTone(body, *layout, size_t(tone - 1));
        if (raw >= 0) AppendAdslToneExportText(field, layout->encoding, unsigned(raw));
    });
}

int AdslToneColumnLines(IsdnBytes body, WORD typeWord) {
    const AdslToneLayout* layout = FindAdslToneLayout(typeWord);
    if (!layout || !layout->caption) return 0;
    // Counts back from the flagged size: a type-121 body of 203 bytes flagged for 512 tones holds
    // (203 - 3) / 2 = 100 values, so 100 lines remain.
    int lines = AdslRecordToneCount(body);
    while (lines > 0 && AdslRawTone(body, *layout, size_t(lines - 1)) < 0)
        --lines;
    return lines;
}

void SwapAdslSnmRecord91(CMpByteSwapper& body) {
    // Each call converts the word at that offset in place. The run starts at 2, the values offset
    // of type 91 in kToneLayouts, and the two must agree.
    for (size_t k = 0; k < kAdslMaxTones; ++k)
        body.Word(2 + 2 * k);
}

// The SNR values of 91 arrive big-endian and are converted at intake in
// either container version; 110 arrives flagged with nothing to convert.
MP_BYTE_ORDER(91, SwapAdslSnmRecord91);
MP_BYTE_ORDER(110, nullptr);
