#include "oldbert_data.h"

#include "berttexts.h"
#include "isdncommon.h"

#include <cstring>

namespace {

// Bytes of an ASCII field up to its NUL, at most width.
CString AsciiField(IsdnBytes body, size_t offset, size_t width) {
    CString text;
    SetCountedText(text, body.Sub(offset, width), int(width));
    return text;
}

CString VerdictText(int code) {
    // A negative code means that the body has no such byte, which gives no verdict rather than a
    // bad one.
    if (code < 0) return CString();
    return code == 0 ? u"OK" : u"NOT OK";
}

// The counters block: amount sent, bit errors and the bit error rate.
void CounterTexts(BertG82xTexts& t, IsdnBytes body, size_t block) {
    // Each counter has its own length check, so a body that ends after the first still shows it. A
    // counter that is not held keeps the text the caller set.
    if (body.Has(block, 4)) t.amountSent.Format(u"%u kBit ", unsigned(body.Dword(block)));
    if (body.Has(block + 4, 4)) t.bitErrors.Format(u"%u", unsigned(body.Dword(block + 4)));
    t.bitErrorRate = BertRateText(body, block);
}

CString ChannelText(IsdnBytes body, size_t outgoingAt, int dChannelAt) {
    const int out = body.Byte(outgoingAt), in = body.Byte(outgoingAt + 1);
    CString text;
    if (out < 0 || in < 0) return text;
    // Channels are stored from 0 and shown from 1, and 0xFF marks a direction without a channel.
    // Bytes 4 and 0xFF give the one-channel text with 5; bytes 4 and 6 give the pair 5 and 7. If
    // the outgoing byte is 0xFF, only a set D channel byte gives a text.
    if (out != 0xFF && in == 0xFF)
        text.Format(IsdnText(7317), out + 1);
    else if (out != 0xFF)
        text.Format(IsdnText(7316), out + 1, in + 1);
    else if (dChannelAt >= 0 && body.ByteOr(size_t(dChannelAt), 0) != 0)
        text = IsdnText(59146);
    return text;
}

double RatioPercent(IsdnBytes body, size_t offset) {
    // Stored in hundredths of a percent: 9987 becomes 99.87.
    return double(body.Word(offset)) / 100.0;
}

BertG82xTexts Unfilled() {
    BertG82xTexts t;
    t.result = t.threshold = t.bitErrorRate = t.bitErrors = t.amountSent = t.duration = u"???";
    return t;
}

// Result code 0, else the error text: the other texts stay "???".
bool TakeResult(BertG82xTexts& t, IsdnBytes body) {
    const int code = body.Byte(1);
    if (code == 0) return true;
    if (code > 0) t.result = BertResultErrorText(code, body.ByteOr(2, 0));
    return false;
}

} // namespace

CString Bert4StateText(int state) {
    if (state == 1) return IsdnText(7245);
    if (state == 2) return IsdnText(7246);
    return CString();
}

void Bert4BodyFromHeaderPart(const BYTE* part, BYTE* body) {
    std::memset(body, 0, kBertBodySize);
    body[0] = BYTE(MP_BERT_TYPE);
    std::memcpy(body + 0x01, part + 0x00, 5);
    // The header part has one channel byte. Written to both places it makes DecodeBert4 show equal
    // channels: 4 becomes "5 -> 5".
    body[0x06] = body[0x07] = part[0x05];
    std::memcpy(body + 0x08, part + 0x0C, 0x10);
    // Reads up to part[0x22], so the part must hold kOldBertHeaderPart (35) bytes.
    std::memcpy(body + 0x18, part + 0x1C, 7);
}

Bert4Texts DecodeBert4(IsdnBytes body) {
    Bert4Texts t;
    t.state = body.Byte(1);
    // In any other state the texts stay empty and the caller has the state alone to go by.
    if (t.state != 0) return t;
    if (body.Has(3, 2)) t.duration.Format(u"%d min %d sec", body.data[4], body.data[3]);
    CString amount = AsciiField(body, 0x18, 7);
    // Drops blanks inside the number too: "  1 024" becomes "1024".
    amount.Remove(u' ');
    if (body.Has(0x18)) t.amountSent = amount + u" kB";
    t.bitErrors = AsciiField(body, 0x08, 5);
    t.bitErrors.TrimLeft(u' ');
    t.bitErrorRate = AsciiField(body, 0x0E, 7);
    t.threshold = BertThresholdText(body, 5);
    t.result = AsciiField(body, 0x16, 2);
    const int channelA = body.Byte(6), channelB = body.Byte(7);
    // A second channel of 30 stands for the same channel as the first. Bytes 2 and 30 give "3 ->
    // 3", bytes 2 and 5 give "6 -> 3".
    const int a = channelB == 30 ? channelA : channelB;
    if (channelA >= 0 && a >= 0 && a < 30 && channelA < 30)
        t.channelPair.Format(u"%d -> %d", a + 1, channelA + 1);
    return t;
}

BertG82xTexts DecodeBertG826(IsdnBytes body) {
    BertG82xTexts t = Unfilled();
    if (!TakeResult(t, body)) return t;
    t.ran = true;
    t.duration.Empty();
    if (body.Has(3, 3)) t.duration.Format(u"%d h %d min %d sec", body.data[5], body.data[4], body.data[3]);
    t.threshold = BertThresholdText(body, 6);
    t.channel = ChannelText(body, 7, 9);
    t.amountSent.Empty();
    t.bitErrors.Empty();
    t.bitErrorRate.Empty();
    CounterTexts(t, body, 0x0A);
    t.result = VerdictText(body.Byte(0x15));
    // The block must be held whole, since its last value, HRX at 0x3E, ends right before the
    // verdict byte at 0x40. HRX is stored last but printed first.
    if (body.Has(0x16, 0x40 - 0x16)) {
        t.g821.Format(
            u"             G.821\n\nHRX:  %.2f%%\nError free seconds:  %.2f%%\nErrored seconds:  "
            u"%.2f%%\nSeverly errored sec.:  %.2f%%\nUnavailable seconds:  %.2f%%\nAvailable seconds:  "
            u"%.2f%%\nDegraded minutes:  %.2f%%\nLoss of Synch.:  %u",
            RatioPercent(body, 0x32 + 12), RatioPercent(body, 0x32), RatioPercent(body, 0x34),
            RatioPercent(body, 0x36), RatioPercent(body, 0x38), RatioPercent(body, 0x3A),
            RatioPercent(body, 0x3C), unsigned(body.Dword(0x16 + 24)));
    }
    t.g821Verdict = VerdictText(body.Byte(0x40));
    // The same rule for bytes 0x41 to 0x5C, with HRX at 0x5B and the verdict at 0x5D.
    if (body.Has(0x41, 0x5D - 0x41)) {
        t.g826.Format(
            u"             G.826\n\nHRX:  %.2f%%\nErrored blocks:  %.2f%%\nErrored seconds:  %.2f%%\nSeverly "
            u"errored sec.:  %.2f%%\nBackgr. block err.:  %.2f%%\nSeverly dist. periods:  %u",
            RatioPercent(body, 0x53 + 8), RatioPercent(body, 0x53), RatioPercent(body, 0x55),
            RatioPercent(body, 0x57), RatioPercent(body, 0x59), unsigned(body.Dword(0x41 + 14)));
    }
    t.g826Verdict = VerdictText(body.Byte(0x5D));
    return t;
}

BertG82xTexts DecodeBertG821(IsdnBytes body) {
    BertG82xTexts t = Unfilled();
    if (!TakeResult(t, body)) return t;
    t.ran = true;
    t.duration.Empty();
    if (body.Has(3, 2)) t.duration.Format(u"%d min %d sec", body.data[4], body.data[3]);
    t.threshold = BertThresholdText(body, 5);
    // This layout has no D channel byte, hence -1.
    t.channel = ChannelText(body, 6, -1);
    t.amountSent.Empty();
    t.bitErrors.Empty();
    t.bitErrorRate.Empty();
    CounterTexts(t, body, 0x08);
    t.result = VerdictText(body.Byte(0x13));
    if (body.Has(0x2C, 14)) {
        // The arguments follow the printed order, not the stored one: SES, US and AS lie at 0x30,
        // 0x32 and 0x34. Reordering the format string means reordering them as well.
        t.g821.Format(
            u"EFS: %.2f%% \tES: %.2f%%\nAS: %.2f%% \tUS: %.2f%%\nSES: %.2f%% \tDM: %.2f%%\nHRX: %.2f%%",
            RatioPercent(body, 0x2C), RatioPercent(body, 0x2E), RatioPercent(body, 0x34),
            RatioPercent(body, 0x32), RatioPercent(body, 0x30), RatioPercent(body, 0x36),
            RatioPercent(body, 0x38));
    }
    t.g821Verdict = VerdictText(body.Byte(0x3A));
    return t;
}
