/*
 * Builds the tray icon's text line by line from the traces and copies it into a field of fixed
 * size, cutting what is too long.
 */
#include "traytext.h"

#include <algorithm>

CString BuildTrayText(const std::vector<TrayTrace>& traces, BOOL bBalloon) {
    CString text;
    auto addLine = [&text](const CString& line) {
        if (!text.IsEmpty()) text += u"\n";
        text += line;
    };
    for (const TrayTrace& trace : traces) {
        if (bBalloon) {
            CString head;
            head.Format(u"_%d_Traces:_", trace.number);
            addLine(head);
        }
        for (auto it = trace.devices.rbegin(); it != trace.devices.rend(); ++it)
            addLine(it->name + u"/" + it->line);
    }
    return text;
}

void CopyTrayText(LPCTSTR text, WCHAR* field, int nField) {
    // Five is the least that holds one character, three dots and the terminator.
    if (!field || nField < 5) return;
    const int length = text ? lstrlenW(text) : 0;
    if (length < nField) {
        std::copy_n(text ? text : u"", length, field);
        field[length] = 0;
        return;
    }
    // With nField 64, characters 0 to 59 are kept, the dots take 60 to 62 and the terminator 63.
    const int kept = nField - 4;
    std::copy_n(text, kept, field);
    std::copy_n(u"...", 3, field + kept);
    field[nField - 1] = 0;
}
