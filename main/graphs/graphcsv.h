// The sample export of the graph families: a save dialog for a CSV file
// and the file written as UTF-16LE text without byte-order mark, whole or
// not at all (a failed write leaves an existing file as it was).
#pragma once

#include <afxwin.h>

#include <functional>
#include <string>

namespace graphcsv {

// The save dialog: default extension "csv", the CSV filter, no overwrite
// question. False when cancelled.
bool AskPath(CWnd* pOwner, CString* pPath);

// Writes text (UTF-16 code units, stored little-endian) as the file's
// whole contents; false, after message 40038, when it cannot be written.
bool WriteFile(const CString& path, const std::u16string& text);

// Text on its way into a file: lines are appended to text, and Flush
// writes it out a slice at a time, so that a long export never holds
// the whole file in memory. Without a file the text stays whole.
class Sink {
public:
    explicit Sink(HANDLE out = INVALID_HANDLE_VALUE) : m_out(out) {}
    std::u16string text;
    // Writes the text out once it has grown large; always with bAll.
    void Flush(bool bAll = false);
    bool Ok() const { return m_bOk; }

private:
    HANDLE m_out;
    bool m_bOk = true;
    std::string m_bytes;
};

// Writes what produce appends to a sink as the file's whole contents (the
// old file stays when it fails); false, after message 40038, then.
bool WriteFile(const CString& path, const std::function<void(Sink&)>& produce);

// "day.month.year hour:minute:second" of local time without leading
// zeros; "0.0.0 -1:-1:-1" for a time local time cannot show.
CString DateTimeText(__time64_t t);

// Appends a formatted line and its LF.
void AppendLine(std::u16string& out, const CString& line);

// Appends a sample's line "n;date/time;v0;v1;...", its LF included, built
// in a buffer (at most kLineValues values).
constexpr size_t kLineValues = 16;
void AppendSampleLine(std::u16string& out, int n, __time64_t t, const int64_t* values, size_t count);

// A number in decimal ("%d" of a signed, "%u" of an unsigned one), and
// DateTimeText of a time (the local time looked up once a minute, so that
// a long export does not consult the time zone per line), written at p for
// lines built in a buffer; each returns the end of what it wrote, which
// takes at most the room given here.
constexpr int kNumberRoom = 20;
constexpr int kDateTimeRoom = 6 * kNumberRoom + 5;
char16_t* PutNumber(char16_t* p, int64_t value);
char16_t* PutDateTime(char16_t* p, __time64_t t);

// Asks for a file and writes the lines that build produces: 1 when written
// with samples; 0 when cancelled, when the write failed, or when there are
// no samples (then the file is left empty).
template <typename Build> int Export(CWnd* pOwner, bool hasSamples, Build&& build) {
    CString path;
    if (!AskPath(pOwner, &path)) return 0;
    const bool written = WriteFile(path, [&](Sink& sink) {
        if (hasSamples) build(sink);
    });
    return written && hasSamples ? 1 : 0;
}

} // namespace graphcsv
