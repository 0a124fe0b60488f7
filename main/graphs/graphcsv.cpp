// The graph families' CSV files.
#include "graphcsv.h"
#include "graphstrings.h"

#include "win/file_replace.h"

#include <afxdlgs.h>

#include <algorithm>
#include <ctime>

namespace graphcsv {

bool AskPath(CWnd* pOwner, CString* pPath) {
    CFileDialog dlg(FALSE, u"csv", nullptr, 0, u"Csv Files (*.csv)|*.csv|All Files (*.*)|*.*||", pOwner);
    if (dlg.DoModal() != IDOK) return false;
    *pPath = dlg.GetPathName();
    return !pPath->IsEmpty();
}

bool WriteFile(const CString& path, const std::u16string& text) {
    return WriteFile(path, [&text](Sink& sink) { sink.text = text; });
}

void Sink::Flush(bool bAll) {
    constexpr size_t kSlice = 1 << 17; // code units written at a time
    if (m_out == INVALID_HANDLE_VALUE || (!bAll && text.size() < kSlice)) return;
    m_bytes.resize(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        m_bytes[2 * i] = (char)(text[i] & 0xFF);
        m_bytes[2 * i + 1] = (char)(text[i] >> 8);
    }
    text.clear();
    for (size_t at = 0; m_bOk && at < m_bytes.size();) {
        DWORD put = 0;
        const DWORD chunk = (DWORD)std::min<size_t>(m_bytes.size() - at, 1u << 30);
        m_bOk = ::WriteFile(m_out, m_bytes.data() + at, chunk, &put, nullptr) && put == chunk;
        at += chunk;
    }
}

bool WriteFile(const CString& path, const std::function<void(Sink&)>& produce) {
    if (qx::ReplaceFileContents(path, [&produce](HANDLE out) {
            Sink sink(out);
            produce(sink);
            sink.Flush(true);
            return sink.Ok();
        }))
        return true;
    AfxMessageBox(IDS_GRAPH_FILE_PROTECTED);
    return false;
}

CString DateTimeText(__time64_t t) {
    const time_t tt = (time_t)t;
    struct tm tm {};
    CString text;
    if (localtime_r(&tt, &tm))
        text.Format(u"%d.%d.%d %d:%d:%d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                    tm.tm_sec);
    else
        text = u"0.0.0 -1:-1:-1";
    return text;
}

void AppendNumber(std::u16string& out, int64_t value) {
    char16_t digits[24];
    int n = 0;
    uint64_t v = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
    do {
        digits[n++] = (char16_t)(u'0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0) out.push_back(u'-');
    while (n)
        out.push_back(digits[--n]);
}

void AppendDateTime(std::u16string& out, __time64_t t) {
    // The broken-down local time of the minute last asked for.
    thread_local __time64_t minute = INT64_MIN;
    thread_local struct tm minuteTm {};
    thread_local bool known = false;
    const __time64_t m = t / 60 - (t % 60 < 0 ? 1 : 0);
    if (m != minute) {
        minute = m;
        const time_t start = (time_t)(m * 60);
        known = localtime_r(&start, &minuteTm) != nullptr;
    }
    if (!known) {
        out += u"0.0.0 -1:-1:-1";
        return;
    }
    const int second = (int)(t - minute * 60);
    AppendNumber(out, minuteTm.tm_mday);
    out.push_back(u'.');
    AppendNumber(out, minuteTm.tm_mon + 1);
    out.push_back(u'.');
    AppendNumber(out, minuteTm.tm_year + 1900);
    out.push_back(u' ');
    AppendNumber(out, minuteTm.tm_hour);
    out.push_back(u':');
    AppendNumber(out, minuteTm.tm_min);
    out.push_back(u':');
    AppendNumber(out, minuteTm.tm_sec + second);
}

void AppendLine(std::u16string& out, const CString& line) {
    out.append((const char16_t*)(LPCWSTR)line, (size_t)line.GetLength());
    out.push_back(u'\n');
}

} // namespace graphcsv
