// The graph families' CSV files.
#include "graphcsv.h"
#include "graphstrings.h"
#include "sharedstrings.h"

#include "win/file_replace.h"

#include <afxdlgs.h>

#include <algorithm>
#include <bit>
#include <ctime>

namespace graphcsv {

// Asks for a CSV path, formats numbers and local times as text, and writes the result to disk.
// Lines are appended to a UTF-16 string; a producer fills a Sink's text, and Flush sends it out in
// slices. Both WriteFile forms end in qx::ReplaceFileContents, and a failure is shown to the user
// and returned as false.
bool AskPath(CWnd* pOwner, CString* pPath) {
    CFileDialog dlg(FALSE, u"csv", nullptr, OFN_OVERWRITEPROMPT,
                    u"Csv Files (*.csv)|*.csv|All Files (*.*)|*.*||", pOwner);
    // Cancelling leaves *pPath as it was.
    if (dlg.DoModal() != IDOK) return false;
    *pPath = dlg.GetPathName();
    return !pPath->IsEmpty();
}

bool WriteFile(const CString& path, const std::u16string& text) {
    return WriteFile(path, [&text](Sink& sink) { sink.text = text; });
}

void Sink::Flush(bool bAll) {
    constexpr size_t kSlice = 1 << 17; // code units written at a time
    // Without a file handle the text is kept; with one, a partial flush waits until a full slice
    // has gathered.
    if (m_out == INVALID_HANDLE_VALUE || (!bAll && text.size() < kSlice)) return;
    // The file is little-endian: on such a machine the text's own bytes go
    // out as they are, elsewhere through a swapped copy.
    const char* bytes = reinterpret_cast<const char*>(text.data());
    if constexpr (std::endian::native != std::endian::little) {
        m_bytes.resize(text.size() * 2);
        for (size_t i = 0; i < text.size(); ++i) {
            // Low byte first: 0x20AC goes out as AC, 20.
            m_bytes[2 * i] = (char)(text[i] & 0xFF);
            m_bytes[2 * i + 1] = (char)(text[i] >> 8);
        }
        bytes = m_bytes.data();
    }
    const size_t size = text.size() * 2;
    for (size_t at = 0; m_bOk && at < size;) {
        DWORD put = 0;
        // The system call takes a 32-bit byte count, so larger text is split into pieces of at
        // most 1 GiB.
        const DWORD chunk = (DWORD)std::min<size_t>(size - at, 1u << 30);
        // A short write counts as a failure, and m_bOk then keeps this loop from writing anything
        // more.
        m_bOk = ::WriteFile(m_out, bytes + at, chunk, &put, nullptr) && put == chunk;
        at += chunk;
    }
    text.clear();
}

bool WriteFile(const CString& path, const std::function<void(Sink&)>& produce) {
    if (qx::ReplaceFileContents(path, [&produce](HANDLE out) {
            Sink sink(out);
            produce(sink);
            // Writes the rest that is smaller than a slice; it must come before Ok is asked, so
            // that its failure counts too.
            sink.Flush(true);
            return sink.Ok();
        }))
        return true;
    AfxMessageBox(IDS_FILE_NOT_WRITABLE);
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

// Writes no terminator and returns the position after the last digit; the caller provides room for
// up to 20 characters, sign included.
char16_t* PutNumber(char16_t* p, int64_t value) {
    char16_t digits[20];
    int n = 0;
    // Negating as unsigned also gives the right magnitude for INT64_MIN, which has no positive
    // int64_t.
    uint64_t v = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
    // The loop runs at least once, so 0 becomes "0"; digits come out lowest first and are copied
    // back in reverse.
    do {
        digits[n++] = (char16_t)(u'0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0) *p++ = u'-';
    while (n)
        *p++ = digits[--n];
    return p;
}

char16_t* PutDateTime(char16_t* p, __time64_t t) {
    // The text up to the seconds of the minute last asked for, and the
    // seconds local time gives for its start.
    thread_local __time64_t minute = INT64_MIN;
    thread_local char16_t head[kDateTimeRoom];
    thread_local int headLength = -1; // -1: local time cannot show the minute
    thread_local int startSecond = 0;
    // Rounds down for times before 1970 as well: t = -1 gives minute -1, not 0.
    const __time64_t m = t / 60 - (t % 60 < 0 ? 1 : 0);
    // Samples of the same minute reuse the head without another localtime_r. The initial INT64_MIN
    // is out of reach of t / 60, so a thread's first call fills its cache.
    if (m != minute) {
        minute = m;
        const time_t start = (time_t)(m * 60);
        struct tm tm {};
        // Set before the conversion, so that a failure is remembered for the whole minute too.
        headLength = -1;
        if (localtime_r(&start, &tm)) {
            char16_t* h = head;
            h = PutNumber(h, tm.tm_mday);
            *h++ = u'.';
            h = PutNumber(h, tm.tm_mon + 1);
            *h++ = u'.';
            h = PutNumber(h, tm.tm_year + 1900);
            *h++ = u' ';
            h = PutNumber(h, tm.tm_hour);
            *h++ = u':';
            h = PutNumber(h, tm.tm_min);
            *h++ = u':';
            headLength = (int)(h - head);
            startSecond = tm.tm_sec;
        }
    }
    if (headLength < 0) {
        static constexpr char16_t kUnknown[] = u"0.0.0 -1:-1:-1";
        constexpr size_t kLength = sizeof kUnknown / sizeof kUnknown[0] - 1;
        std::copy(kUnknown, kUnknown + kLength, p);
        return p + kLength;
    }
    p = std::copy(head, head + headLength, p);
    // With a start second of 0, t = 125 falls in minute 2 and adds 125 - 120 = 5, without a
    // leading zero.
    return PutNumber(p, startSecond + (int)(t - minute * 60));
}

void AppendSampleLine(std::u16string& out, int n, __time64_t t, const int64_t* values, size_t count) {
    // Each value needs its number and a semicolon; the last 2 places are for the semicolon after n
    // and the line end.
    char16_t line[kNumberRoom + kDateTimeRoom + kLineValues * (kNumberRoom + 1) + 2];
    char16_t* p = PutNumber(line, n);
    *p++ = u';';
    p = PutDateTime(p, t);
    // Values beyond kLineValues are dropped, which keeps the line inside its buffer.
    for (size_t i = 0; i < std::min(count, kLineValues); ++i) {
        *p++ = u';';
        p = PutNumber(p, values[i]);
    }
    *p++ = u'\n';
    out.append(line, (size_t)(p - line));
}

void AppendLine(std::u16string& out, const CString& line) {
    out.append((const char16_t*)(LPCWSTR)line, (size_t)line.GetLength());
    out.push_back(u'\n');
}

} // namespace graphcsv
