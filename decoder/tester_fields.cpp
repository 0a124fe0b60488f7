// Helpers of the tester-record decoders.
#include "tester_fields.h"
#include "strings_core.h"

namespace qxdec {

// Builds the output lines that the tester-record decoders share: the line helpers emit their
// entries into the context and return the result of EndLine. TextValueLine and TextMeaningLine
// print c.text, so the caller has to fill that buffer first, for example with CopyDataText.
int TesterTitle(DecodeContext& c, UINT id) {
    EmitString(c, DCAT_TEXT, c.baseIndent, 1, id);
    return EndLine(c, DCAT_TEXT);
}

int RecordTooShort(DecodeContext& c) {
    EmitError(c, IDS_UNEXPECTED_END);
    // An overflow outranks the decode error, so the caller gets DECODE_FULL even though the record
    // is too short.
    return c.overflow ? DECODE_FULL : DECODE_CANNOT;
}

int EmptyLine(DecodeContext& c) {
    return EndLine(c, DCAT_TEXT);
}

int TextValueLine(DecodeContext& c, UINT label, int indent) {
    EmitString(c, DCAT_TEXT, indent + 2, 8, label);
    EmitText(c, DCAT_TEXT, 1, 9);
    return EndLine(c, DCAT_TEXT);
}

int TextMeaningLine(DecodeContext& c, UINT label, int indent) {
    EmitString(c, DCAT_TEXT, indent + 2, 8, label);
    WriteEntry(c, DCAT_TEXT, 9, 6, "", 0);
    EmitText(c, DCAT_TEXT, 1, 10);
    return EndLine(c, DCAT_TEXT);
}

int StringMeaningLine(DecodeContext& c, UINT label, int indent, UINT text) {
    EmitString(c, DCAT_TEXT, indent + 2, 8, label);
    WriteEntry(c, DCAT_TEXT, 9, 6, "", 0);
    EmitString(c, DCAT_TEXT, 1, 10, text);
    return EndLine(c, DCAT_TEXT);
}

void CopyDataText(DecodeContext& c, DWORD from, DWORD count) {
    const PreparedRecord& r = c.rec;
    DWORD n = 0;
    if (from < r.dataLen) {
        const DWORD left = r.dataLen - from;
        if (count > left) count = left;
        // One place stays free for the NUL written after the loop; a start past the record leaves
        // n at 0 and gives an empty text.
        if (count > sizeof(c.text) - 1) count = sizeof(c.text) - 1;
        for (; n < count; ++n) {
            const BYTE b = r.data[from + n];
            if (b == 0) break;
            c.text[n] = b < 32 ? '.' : static_cast<char>(b);
        }
    }
    c.text[n] = 0;
}

} // namespace qxdec
