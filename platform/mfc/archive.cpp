/*
 * Turns values, strings and objects into a byte stream on a CFile and back, through one buffer
 * that serves either direction. The typed operators reduce a value to little-endian bytes and pass
 * them to Put or Get, which rest on Write and Read. Storing gathers bytes in m_buffer until Flush;
 * loading reads ahead into it, and m_bufferPos marks the next unread byte. WriteObject and
 * ReadObject must number classes and objects in the same order, or the class tags would not agree.
 * The file object must outlive the archive's Close or destructor; Close lets write errors reach
 * the caller.
 */
#include "mfc/archive.h"

#include "win/codepage.h"

#include <cstring>

// A buffer size of zero or less becomes 4096. A null file throws from the constructor, so the
// destructor does not run for such an archive.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pDocument(nullptr), m_pFile(pFile), m_nMode(nMode),
      m_nBufSize(nBufSize > 0 ? size_t(nBufSize) : 4096) {
    if (!pFile) AfxThrowInvalidArgException();
    if (IsStoring()) m_buffer.reserve(m_nBufSize);
}

// After Close or Abort m_pFile is null and nothing is left to do. A loading archive is flushed
// here too, which moves the file back over the bytes read ahead but not consumed.
CArchive::~CArchive() {
    if (!m_pFile) return;
    if (!(m_nMode & bNoFlushOnDelete)) {
        try {
            Flush();
        } catch (CException* e) {
            // Exceptions are thrown by pointer, so the handler has to free them; one that left the
            // destructor would end the program.
            e->Delete();
        }
    }
    m_pFile = nullptr;
}

void CArchive::ThrowArchive(int cause) const {
    AfxThrowArchiveException(cause, m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
}

CArchive& CArchive::Put(const void* p, UINT n) {
    Write(p, n);
    return *this;
}

// Makes a short read an error, so a typed value is read whole or throws, whereas Read itself
// returns the smaller count.
CArchive& CArchive::Get(void* p, UINT n) {
    if (Read(p, n) != n) ThrowArchive(CArchiveException::endOfFile);
    return *this;
}

// Serves buffered bytes first, then refills or bypasses the buffer. With a 4096-byte buffer
// holding 100 unread bytes, a request for 5000 copies the 100 and reads 4900 straight from the
// file; a request for 4100 copies the 100, refills the buffer and takes 4000 from it, which leaves
// up to 96 for the next call.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (!IsLoading()) ThrowArchive(CArchiveException::writeOnly);
    if (nMax == 0) return 0;
    if (!lpBuf || !m_pFile) AfxThrowInvalidArgException();
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_bufferPos >= m_buffer.size()) {
            // Large reads go straight to the file; small ones fill the buffer.
            if (nMax - done >= m_nBufSize) {
                UINT n = m_pFile->Read(out + done, nMax - done);
                done += n;
                break;
            }
            m_buffer.resize(m_nBufSize);
            UINT n = m_pFile->Read(m_buffer.data(), UINT(m_nBufSize));
            // Cutting the buffer to what the file gave keeps its size equal to the valid bytes,
            // which the tests on m_bufferPos rely on.
            m_buffer.resize(n);
            m_bufferPos = 0;
            if (n == 0) break;
        }
        size_t take = std::min<size_t>(nMax - done, m_buffer.size() - m_bufferPos);
        std::memcpy(out + done, m_buffer.data() + m_bufferPos, take);
        m_bufferPos += take;
        done += UINT(take);
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (!IsStoring()) ThrowArchive(CArchiveException::readOnly);
    if (nMax == 0) return;
    if (!lpBuf || !m_pFile) AfxThrowInvalidArgException();
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    // With 4000 of 4096 bytes in use, 200 more would not fit: the 4000 go out first and the 200
    // start a new buffer. Flushing before a large direct write keeps the bytes in order.
    if (m_buffer.size() + nMax > m_nBufSize) {
        Flush();
        if (nMax >= m_nBufSize) {
            m_pFile->Write(in, nMax);
            return;
        }
    }
    m_buffer.insert(m_buffer.end(), in, in + nMax);
}

void CArchive::Flush() {
    if (!m_pFile) return;
    if (IsStoring()) {
        if (!m_buffer.empty()) {
            // The bytes leave m_buffer before the write, so if the file throws, a later Flush from
            // the destructor does not write them a second time.
            std::vector<BYTE> pending;
            pending.swap(m_buffer);
            m_pFile->Write(pending.data(), UINT(pending.size()));
        }
    } else {
        size_t unread = m_buffer.size() - m_bufferPos;
        m_buffer.clear();
        m_bufferPos = 0;
        // After 4096 bytes were read ahead and 100 consumed, this seeks back 3996, so the file
        // stands at 100.
        if (unread) m_pFile->Seek(-LONGLONG(unread), CFile::current);
    }
}

// Lets go of the file without closing it. If Flush throws, m_pFile stays set, and Abort can then
// detach the archive.
void CArchive::Close() {
    Flush();
    m_pFile = nullptr;
}

// Drops what is buffered without writing it or seeking back, and leaves the destructor nothing to
// flush.
void CArchive::Abort() {
    m_buffer.clear();
    m_bufferPos = 0;
    m_pFile = nullptr;
}

CArchive& CArchive::operator<<(float f) {
    DWORD bits;
    // PutLE shifts its value and so needs an integer; the copy keeps the bit pattern. 1.0f becomes
    // 0x3F800000 and is stored as 00 00 80 3F.
    std::memcpy(&bits, &f, 4);
    return PutLE(bits);
}

CArchive& CArchive::operator<<(double d) {
    ULONGLONG bits;
    std::memcpy(&bits, &d, 8);
    return PutLE(bits);
}

CArchive& CArchive::operator>>(bool& b) {
    // Read as a byte first, because a bool may hold no other pattern than true or false; a nonzero
    // byte counts as true.
    BYTE by;
    *this >> by;
    b = by != 0;
    return *this;
}

CArchive& CArchive::operator>>(SHORT& w) {
    WORD v;
    GetLE(v);
    // The value is put together unsigned and converted last, so the stored word 0xFFFE comes back
    // as -2.
    w = SHORT(v);
    return *this;
}

CArchive& CArchive::operator>>(WCHAR& ch) {
    WORD v;
    GetLE(v);
    ch = WCHAR(v);
    return *this;
}

CArchive& CArchive::operator>>(int& i) {
    DWORD v;
    GetLE(v);
    i = int(v);
    return *this;
}

CArchive& CArchive::operator>>(LONGLONG& l) {
    ULONGLONG v;
    GetLE(v);
    l = LONGLONG(v);
    return *this;
}

CArchive& CArchive::operator>>(float& f) {
    DWORD bits;
    GetLE(bits);
    std::memcpy(&f, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& d) {
    ULONGLONG bits;
    GetLE(bits);
    std::memcpy(&d, &bits, 8);
    return *this;
}

// A string's length: a byte below 0xFF; else 0xFF and a word below 0xFFFF;
// else 0xFF, 0xFFFF and a dword below 0xFFFFFFFF; else a qword. UTF-16
// strings start with 0xFF 0xFFFE.
CArchive& CArchive::operator<<(const CString& str) {
    *this << BYTE(0xFF) << WORD(0xFFFE);
    // Counts UTF-16 units, not bytes. A length of 5 gives FF FE FF 05, and 300 gives FF FE FF FF
    // 2C 01. The word form stops below 0xFFFE because that value is the marker, so 65534 takes the
    // dword form.
    ULONGLONG n = ULONGLONG(str.GetLength());
    if (n < 0xFF) {
        *this << BYTE(n);
    } else if (n < 0xFFFE) {
        *this << BYTE(0xFF) << WORD(n);
    } else {
        *this << BYTE(0xFF) << WORD(0xFFFF) << DWORD(n);
    }
    const WCHAR* s = str.GetString();
    for (ULONGLONG i = 0; i < n; ++i)
        *this << s[i];
    return *this;
}

ULONGLONG CArchive::ReadStringLength(bool* unicode) {
    BYTE b;
    *this >> b;
    if (b < 0xFF) return b;
    WORD w;
    *this >> w;
    if (w == 0xFFFE) {
        if (*unicode) ThrowArchive(CArchiveException::genericException); // two markers
        *unicode = true;
        // The marker is followed by a complete length of its own, so reading starts over; the flag
        // limits this to one repeat.
        return ReadStringLength(unicode);
    }
    if (w < 0xFFFF) return w;
    DWORD dw;
    *this >> dw;
    if (dw < 0xFFFFFFFFu) return dw;
    ULONGLONG q;
    *this >> q;
    return q;
}

CArchive& CArchive::operator>>(CString& str) {
    bool unicode = false;
    ULONGLONG n = ReadStringLength(&unicode);
    // The length comes from the file: refuse one longer than what is left.
    ULONGLONG bytes = unicode ? n * 2 : n;
    // What is left is the rest of the file plus the bytes already read ahead: with a 100-byte file
    // wholly buffered and 10 bytes consumed, 0 + 90.
    ULONGLONG left = m_pFile->GetLength() - m_pFile->GetPosition() + (m_buffer.size() - m_bufferPos);
    if (bytes > left) ThrowArchive(CArchiveException::endOfFile);
    if (unicode) {
        std::u16string s(size_t(n), u'\0');
        for (auto& ch : s)
            *this >> ch;
        str = CString(s.c_str(), int(s.size()));
    } else {
        std::string s(size_t(n), '\0');
        if (n) Get(s.data(), UINT(n));
        std::u16string w = qx::FromAnsi(s);
        str = CString(w.c_str(), int(w.size()));
    }
    return *this;
}

BOOL CArchive::ReadString(CString& rString) {
    std::u16string line;
    bool any = false;
    WCHAR ch;
    while (Read(&ch, 2) == 2) {
        // Set even for a blank line, so FALSE means that the data ended before a character was
        // read, not that the line is empty.
        any = true;
        if (ch == u'\n') break;
        line += ch;
    }
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    rString = CString(line.c_str(), int(line.size()));
    return any;
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax) {
    if (!lpsz || nMax == 0) return nullptr;
    UINT n = 0;
    bool any = false;
    WCHAR ch;
    // Leaves room for the terminator: nMax counts it. Unlike the CString form, this one keeps the
    // newline, folding "\r\n" into it: "ab\r\n" is returned as "ab\n".
    while (n + 1 < nMax && Read(&ch, 2) == 2) {
        any = true;
        if (ch == u'\n') {
            if (n > 0 && lpsz[n - 1] == u'\r') --n;
            lpsz[n++] = ch;
            break;
        }
        lpsz[n++] = ch;
    }
    lpsz[n] = 0;
    return any ? lpsz : nullptr;
}

// Adds no line end of its own; a caller who wants one puts '\n' in the text.
void CArchive::WriteString(LPCTSTR lpsz) {
    if (!lpsz) return;
    for (; *lpsz; ++lpsz) {
        if (*lpsz == u'\n') *this << WCHAR(u'\r');
        *this << WCHAR(*lpsz);
    }
}

// ---- objects --------------------------------------------------------------------------------

namespace {
// The first word of a stored object is one of these or kClassTag combined with a class number.
// kNewClassTag has the high bit of kClassTag too, so a reader must test for it first.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
} // namespace

UINT CArchive::TagOfClass(const CRuntimeClass* pClass) const {
    for (const ClassTag& known : m_classTags)
        if (known.pClass == pClass) return known.nTag;
    return 0;
}

CRuntimeClass* CArchive::ClassOfTag(UINT nTag) const {
    for (const ClassTag& known : m_classTags)
        if (known.nTag == nTag) return known.pClass;
    return nullptr;
}

void CArchive::WriteObject(const CObject* pOb) {
    if (!pOb) {
        *this << kNullTag;
        return;
    }
    CRuntimeClass* rtc = pOb->GetRuntimeClass();
    if (UINT tag = TagOfClass(rtc)) {
        *this << WORD(kClassTag | tag);
    } else {
        const char* name = rtc->m_lpszClassName;
        WORD len = WORD(std::strlen(name));
        *this << kNewClassTag << WORD(rtc->m_wSchema) << len;
        Write(name, len);
        // Classes and objects share one count. The first object of a class makes the class 1 and
        // itself 2; a second one is written with tag 0x8001 and takes 3; a new class after that
        // becomes 4.
        m_classTags.push_back({rtc, m_nMapCount++});
    }
    ++m_nMapCount; // the object's own number
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Mirrors WriteObject step by step. The caller owns the object returned; null stands for a stored
// null pointer.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    WORD tag;
    *this >> tag;
    if (tag == kNullTag) return nullptr;
    CRuntimeClass* rtc = nullptr;
    if (tag == kNewClassTag) {
        WORD schema, len;
        *this >> schema >> len;
        std::string name(len, '\0');
        Get(name.data(), len);
        rtc = CRuntimeClass::FromName(name.c_str());
        if (!rtc) ThrowArchive(CArchiveException::badClass);
        // A differing schema is accepted when the class is marked versionable; its Serialize then
        // has to cope with the older layout.
        if (WORD(rtc->m_wSchema) != schema && !(rtc->m_wSchema & VERSIONABLE_SCHEMA))
            ThrowArchive(CArchiveException::badSchema);
        m_classTags.push_back({rtc, m_nMapCount++});
    } else if (tag & kClassTag) {
        rtc = ClassOfTag(tag & ~kClassTag);
        if (!rtc) ThrowArchive(CArchiveException::badIndex);
    } else {
        ThrowArchive(CArchiveException::badIndex); // references to earlier objects are not written here
    }
    if (pClassRefRequested && !rtc->IsDerivedFrom(pClassRefRequested))
        ThrowArchive(CArchiveException::badClass);
    CObject* pOb = rtc->CreateObject();
    if (!pOb) ThrowArchive(CArchiveException::badClass);
    // Counted before Serialize, as in WriteObject, since nested objects take the numbers that
    // follow.
    ++m_nMapCount;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The caller has not received the pointer yet, so a failed load must free the half-read
        // object here.
        delete pOb;
        throw;
    }
    return pOb;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb) {
    // No class is asked for, so the object's type is not checked; a caller who needs a certain
    // class uses ReadObject with it.
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}
