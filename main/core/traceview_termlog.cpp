// The trace table view's terminal log: live information texts appended
// from the record thread, the log emptied with the table, and command
// 32886 showing or hiding it (filled from the stored records the first
// time).
#include "tracemdidoc.h"
#include "tracemdiview.h"

void CTraceMDIView::TerminalLogAppend(const char* text, size_t len) {
    m_termLog.Log().AppendText(text, len, TRUE);
}

void CTraceMDIView::TerminalLogClear() {
    m_termLog.Log().Clear();
}

void CTraceMDIView::TerminalLogShow() {
    CTraceMDIDoc* doc = GetDocument();
    m_termLog.Toggle(doc ? &doc->TraceFile() : nullptr);
}
