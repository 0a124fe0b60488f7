// CArchive: a buffered stream of values on a CFile, for a document's
// Serialize. Values are little-endian as on Windows; CString uses MFC's
// length-prefixed form (UTF-16 with the 0xFF 0xFFFE marker when written,
// 8-bit code page 1252 or UTF-16 when read). Reading a value past the end
// throws CArchiveException(endOfFile).
#pragma once
#pragma GCC visibility push(default)

#include "mfc/file.h"

#include <vector>

class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes a storing archive unless bNoFlushOnDelete was given; errors
    // are dropped here (call Close to see them).
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsBufferEmpty() const { return m_bufferPos >= m_buffer.size(); }
    CFile* GetFile() const { return m_pFile; }

    // Up to nMax bytes; fewer only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: gives unread buffered
    // bytes back, so that the file stands where the archive does.
    void Flush();
    void Close();
    void Abort();

    // Text lines of TCHARs (UTF-16), ended by "\r\n" on writing.
    BOOL ReadString(CString& rString);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    void WriteString(LPCTSTR lpsz);

    // Objects of classes with DECLARE_SERIAL / IMPLEMENT_SERIAL: the class
    // (name and schema) once per archive, then the object's Serialize. An
    // object written twice is written twice.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteObject(const CObject* pOb);

    CArchive& operator<<(BYTE by) { return Put(&by, 1); }
    CArchive& operator<<(char ch) { return Put(&ch, 1); }
    CArchive& operator<<(bool b) { return *this << BYTE(b ? 1 : 0); }
    CArchive& operator<<(WORD w) { return PutLE(w); }
    CArchive& operator<<(SHORT w) { return PutLE(WORD(w)); }
    CArchive& operator<<(WCHAR ch) { return PutLE(WORD(ch)); }
    CArchive& operator<<(int i) { return PutLE(DWORD(i)); }
    CArchive& operator<<(DWORD dw) { return PutLE(dw); }
    CArchive& operator<<(LONGLONG l) { return PutLE(ULONGLONG(l)); }
    CArchive& operator<<(ULONGLONG l) { return PutLE(l); }
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(const CString& str);
    CArchive& operator<<(LPCTSTR lpsz) { return *this << CString(lpsz); }

    CArchive& operator>>(BYTE& by) { return Get(&by, 1); }
    CArchive& operator>>(char& ch) { return Get(&ch, 1); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(WORD& w) { return GetLE(w); }
    CArchive& operator>>(SHORT& w);
    CArchive& operator>>(WCHAR& ch);
    CArchive& operator>>(int& i);
    CArchive& operator>>(DWORD& dw) { return GetLE(dw); }
    CArchive& operator>>(LONGLONG& l);
    CArchive& operator>>(ULONGLONG& l) { return GetLE(l); }
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(CString& str);

    CDocument* m_pDocument;

protected:
    CArchive& Put(const void* p, UINT n);
    CArchive& Get(void* p, UINT n);
    template <class T> CArchive& PutLE(T v) {
        BYTE b[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            b[i] = BYTE(v >> (8 * i));
        return Put(b, sizeof(T));
    }
    template <class T> CArchive& GetLE(T& v) {
        BYTE b[sizeof(T)];
        Get(b, sizeof(T));
        v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v |= T(T(b[i]) << (8 * i));
        return *this;
    }
    [[noreturn]] void ThrowArchive(int cause) const;
    // Reads a CString length; *unicode tells the characters' width.
    ULONGLONG ReadStringLength(bool* unicode);

    CFile* m_pFile;
    UINT m_nMode;
    size_t m_nBufSize;
    std::vector<BYTE> m_buffer; // storing: bytes not yet written; loading: bytes read ahead
    size_t m_bufferPos = 0;     // loading: the next unread byte
    // Tags of ReadObject / WriteObject: every new class and object takes the
    // next number, from 1.
    UINT m_nMapCount = 1;
    // The classes written or read so far with their tags (an archive holds
    // few classes: a list is quicker than a map and keeps <map> out of every
    // source that takes this header).
    struct ClassTag {
        CRuntimeClass* pClass;
        UINT nTag;
    };
    std::vector<ClassTag> m_classTags;
    // The tag of that class, 0 when it has none yet (the tags start at 1).
    UINT TagOfClass(const CRuntimeClass* pClass) const;
    // The class of that tag; null when no class has it.
    CRuntimeClass* ClassOfTag(UINT nTag) const;
};

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);

#pragma GCC visibility pop
