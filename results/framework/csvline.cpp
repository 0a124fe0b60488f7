/*
 * Builds semicolon-separated lines and writes them as little-endian UTF-16, either straight to the
 * file or through a buffer. WriteCsvLine hands its text to WriteUtf16Le, which uses the thread's
 * current buffer when that buffer belongs to the same file handle. The byte-swap helpers stand
 * apart from this path.
 */
#include "csvline.h"

#include <bit>
#include <cstring>
#include <vector>

CString BuildCsvLine(int indent, const CString& c1, const CString& c2, const CString& c3, const CString& c4,
                     const CString& c5, BOOL newline) {
    CString line;
    for (int i = 0; i < indent; ++i)
        line += u';';
    for (const CString* field : {&c1, &c2, &c3, &c4, &c5}) {
        if (field->IsEmpty()) continue;
        line += *field;
        line += u';';
    }
    if (newline) line += u'\n';
    return line;
}

BOOL WriteCsvLine(int indent, CString c1, CString c2, CString c3, CString c4, CString c5, HANDLE file,
                  BOOL newline) {
    CString line = BuildCsvLine(indent, c1, c2, c3, c4, c5, newline);
    return WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()));
}

namespace {

// The innermost buffer of this thread. Each buffer restores the one it replaced, so they must end
// in reverse order of creation.
thread_local CCsvWriteBuffer* t_pBuffer = nullptr;

BOOL WriteAll(HANDLE file, const void* data, size_t size) {
    DWORD written = 0;
    if (!WriteFile(file, data, DWORD(size), &written, nullptr)) return FALSE;
    if (written != size) {
        // WriteFile reports success for a short write, so the error code is set here.
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL WriteUtf16Le(HANDLE file, const WCHAR* text, size_t length) {
    if (length == 0) return TRUE;
    // UTF-16LE whatever the host's byte order: a little-endian host writes
    // the text as it is, a big-endian one a swapped copy.
    const void* data = text;
    std::vector<BYTE> bytes;
    if constexpr (std::endian::native != std::endian::little) {
        bytes.resize(length * 2);
        for (size_t i = 0; i < length; ++i) {
            bytes[2 * i] = BYTE(text[i]);
            bytes[2 * i + 1] = BYTE(text[i] >> 8);
        }
        data = bytes.data();
    }
    if (t_pBuffer && t_pBuffer->m_file == file) return t_pBuffer->Add(data, length * 2);
    return WriteAll(file, data, length * 2);
}

// The buffer grows with what is written, up to a piece: most exports write
// a few lines.
CCsvWriteBuffer::CCsvWriteBuffer(HANDLE file) : m_file(file), m_pOuter(t_pBuffer) {
    t_pBuffer = this;
}

CCsvWriteBuffer::~CCsvWriteBuffer() {
    t_pBuffer = m_pOuter;
}

BOOL CCsvWriteBuffer::Add(const void* bytes, size_t size) {
    // A text of a piece or more (the tone table) goes out without a copy.
    if (size >= kPiece) return Flush() && WriteAll(m_file, bytes, size);
    const BYTE* p = static_cast<const BYTE*>(bytes);
    m_bytes.insert(m_bytes.end(), p, p + size);
    return m_bytes.size() < kPiece ? TRUE : Flush();
}

BOOL CCsvWriteBuffer::Flush() {
    if (m_bytes.empty()) return TRUE;
    const BOOL ok = WriteAll(m_file, m_bytes.data(), m_bytes.size());
    // Cleared after a failure too, so a later Flush does not send these bytes again.
    m_bytes.clear();
    return ok;
}

WORD SwapWord(WORD value) {
    // 0x1234 becomes 0x3412; the cast drops what the left shift moved above 16 bits.
    return WORD((value >> 8) | (value << 8));
}

DWORD SwapDword(DWORD value) {
    // 0x11223344 becomes 0x44332211.
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

void SwapWordInPlace(WORD* field) {
    if (!field) return;
    WORD value;
    // Copied bytewise, since the field may lie at an odd address.
    memcpy(&value, field, sizeof value);
    value = SwapWord(value);
    memcpy(field, &value, sizeof value);
}
