/*
 * Decodes a PESQ record body into labelled rows that serve both the grid and the export.
 * DecodePesq checks the presence of each field on its own, so a short body still gives the rows it
 * has bytes for. The test state then picks the rest: scores after a successful test, causes after
 * a failed one. WritePesqCsv puts the title before the same rows.
 */
#include "pesq_data.h"

#include "errortexts.h"
#include "formatters.h"

namespace {

// Byte offsets in the body, which follow each other without gaps: the destination takes 2 to 51,
// the two 16-bit scores 52 to 55. Byte 0, read for type 158 only, is the call kind.
constexpr size_t kPesqMode = 1, kPesqDestination = 2, kPesqDestinationWidth = 50, kPesqScore = 52,
                 kMosScore = 54, kPesqTestOk = 56, kPesqCause = 57, kPesqConnectionCause = 58;
// Compared with the raw word before ScoreText makes it signed; otherwise it would be printed as
// -32.764.
constexpr WORD kNotMeasured = 0x8004;

// A score in thousandths with three decimals (and the blank before the
// empty unit); a decimal comma in CSV.
CString ScoreText(WORD score, const IpItems& items) {
    // The cast keeps negative scores negative; 4123 becomes 4.123.
    CString text = FormatScaledS16(SHORT(score), CString(), 3);
    if (!items.IsGrid()) text.Replace(u".", u",");
    return text;
}

// The "Connection cause:" row of a failed type-158 test by its call kind.
void AddConnectionCause(IpItems& items, BYTE callKind, BYTE cause) {
    // Kinds 0, 1 and 4 show the cause as a plain number, the second group as a hangup text, and
    // other kinds get no row.
    switch (callKind) {
    case 0:
    case 1:
    case 4: {
        CString number;
        number.Format(u"%d", int(cause));
        items.Add(u"Connection cause:", number);
        break;
    }
    case 6:
    case 7:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        items.Add(u"Connection cause:", CErrors().GetHangupCauseText(cause));
        break;
    default:
        break;
    }
}

} // namespace

CString PesqCauseText(BYTE code) {
    static const char16_t* const kTexts[] = {u"L1 sync. lost",
                                             u"PPP lost",
                                             u"Destination unknown",
                                             u"Normal clear",
                                             u"No answer from server",
                                             u"Timeout, no result",
                                             u"Remote PESQ not available",
                                             u"Unknown order",
                                             u"Identification failed",
                                             u"Invalid request",
                                             u"Sync. failed, bad CRC",
                                             u"Invalid serial number",
                                             u"Serial number already active",
                                             u"Server busy",
                                             u"Request not supported",
                                             u"No result"};
    // The code is the index into the table, so the order of the texts must not change. Code 15 is
    // the last with a text; 16 gives 0x10.
    if (code < std::size(kTexts)) return kTexts[code];
    CString text;
    text.Format(u"0x%.2X", unsigned(code));
    return text;
}

void DecodePesq(IpBytes body, WORD wholeType, IpItems& items) {
    if (wholeType != MP_PESQ_TYPE && wholeType != MP_PESQ_02_TYPE) return;
    // Negative when the body ends before this byte. Then neither the scores nor the causes are
    // shown, because the test state is not known.
    const int testOk = body.Byte(kPesqTestOk);
    if (testOk >= 0) items.Add(u"Test ok:", testOk ? u"Yes" : u"No");
    if (body.Has(kPesqMode))
        items.Add(u"Mode:", IpCodeText(body.Byte(kPesqMode), {u"Zodov Loop", u"Send", u"Send and receive"}));
    if (body.Has(kPesqDestination))
        items.Add(u"Destination:", IpFixedText(body, kPesqDestination, kPesqDestinationWidth));
    if (testOk == 0) {
        if (body.Has(kPesqCause)) items.Add(u"Cause:", PesqCauseText(BYTE(body.Byte(kPesqCause))));
        if (wholeType == MP_PESQ_02_TYPE && body.Has(kPesqConnectionCause))
            AddConnectionCause(items, BYTE(body.Byte(0)), BYTE(body.Byte(kPesqConnectionCause)));
    } else if (testOk > 0) {
        if (body.Has(kPesqScore, 2) && body.Word(kPesqScore) != kNotMeasured)
            items.Add(u"PESQ value:", ScoreText(body.Word(kPesqScore), items));
        if (body.Has(kMosScore, 2) && body.Word(kMosScore) != kNotMeasured)
            items.Add(u"MOS/LQO value:", ScoreText(body.Word(kMosScore), items));
    }
}

BOOL WritePesqCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!WriteIpCsvTitle(file, IDS_PESQ_TITLE)) return FALSE;
    // Type 103 ends with the title alone and counts as success.
    if (wholeType != MP_PESQ_02_TYPE) return TRUE;
    IpItems items(IpOut::Csv);
    DecodePesq(body, wholeType, items);
    return WriteIpCsv(file, items);
}

void SwapPesqRecord103(CMpByteSwapper& body) {
    // Only the scores are wider than a byte, so the other fields this decoder reads need no swap.
    body.Word(kPesqScore);
    body.Word(kMosScore);
}
