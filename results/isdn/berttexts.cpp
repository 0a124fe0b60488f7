/*
 * Formats BERT result codes, thresholds and error rates as display text; a field missing from the
 * record gives an empty string.
 */
#include "berttexts.h"

#include "isdncommon.h"

CString BertResultErrorText(int code, int cause) {
    CString text;
    if (code == 1 || code == 2) {
        CString causeText;
        causeText.Format(IsdnText(7313), unsigned(cause));
        text = IsdnText(code == 1 ? 7310 : 7311) + u"\n" + causeText;
    } else {
        text.Format(IsdnText(7314), unsigned(code));
    }
    return text;
}

CString BertThresholdText(IsdnBytes body, size_t offset) {
    CString text;
    if (body.Has(offset)) text.Format(IsdnText(7196), int(body.data[offset]));
    return text;
}

CString BertRateText(IsdnBytes body, size_t counters) {
    CString text;
    // The check covers exponent and mantissa together, bytes 8 to 10 of the block; exponent 6 with
    // mantissa 125 gives "1.25 E-6".
    if (body.Has(counters + 8, 3))
        text.Format(u"%.2f E-%d", double(body.Word(counters + 9)) / 100.0, int(body.data[counters + 8]));
    return text;
}
