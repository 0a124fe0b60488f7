/*
 * Implements the exception base class, the simple exceptions with fixed texts and the functions
 * that throw them. Exceptions travel as pointers, and m_bAutoDelete decides whether Delete frees
 * the object or leaves it alone. An ExceptionLink ties a heap exception to the handler holding it,
 * and the two point at each other so that whichever goes first clears the other's pointer.
 * ReportError gets its text through the virtual GetErrorMessage and passes it to an installed
 * hook, or else to stderr.
 */
#include "mfc/exceptions.h"

#include "win/codepage.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// Atomic because one thread may install a hook while another is reporting an error.
std::atomic<qx::ReportErrorHook> g_reportErrorHook{nullptr};

const WCHAR kNoErrorMessage[] = u"No error message is available.";

} // namespace

namespace qx {

BOOL CopyErrorText(LPCWSTR text, LPTSTR buffer, UINT nMax) {
    if (buffer == nullptr || nMax == 0) return FALSE;
    UINT i = 0;
    // Keeps one place for the terminator: with nMax 4, "error" is cut to "err". A null text gives
    // an empty string and still returns TRUE.
    for (; text != nullptr && text[i] != 0 && i + 1 < nMax; ++i)
        buffer[i] = text[i];
    buffer[i] = 0;
    return TRUE;
}

ReportErrorHook SetReportErrorHook(ReportErrorHook hook) {
    // Returns the previous hook so that the caller can put it back; null brings back the stderr
    // output.
    return g_reportErrorHook.exchange(hook);
}

ExceptionLink::ExceptionLink(CException* e) : m_pException(nullptr) {
    // A static exception (no auto-delete) is shared between threads and is
    // never deleted, so it is not linked.
    if (e == nullptr || !e->m_bAutoDelete) return;
    // When a caught exception is thrown on and caught again, the outer link gives it up, so only
    // one link will delete it.
    if (e->m_pQxLink != nullptr) e->m_pQxLink->m_pException = nullptr; // the innermost handler owns it now
    e->m_pQxLink = this;
    m_pException = e;
}

ExceptionLink::~ExceptionLink() {
    if (m_pException != nullptr) {
        CException* e = m_pException;
        // Unlinks both sides first, so the exception's destructor finds no link to write to.
        Release();
        e->Delete();
    }
}

void ExceptionLink::Release() {
    if (m_pException != nullptr) {
        m_pException->m_pQxLink = nullptr;
        m_pException = nullptr;
    }
}

} // namespace qx

// ---- CException ----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CException, CObject)

CException::CException() : m_bAutoDelete(TRUE) {}
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CException::~CException() {
    // Code that deletes the exception itself empties the link here, which keeps the link's
    // destructor from deleting it again.
    if (m_pQxLink != nullptr) m_pQxLink->m_pException = nullptr;
}

void CException::Delete() {
    // The pointer must not be used after this call unless the exception is known to be static.
    if (m_bAutoDelete > 0) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0) *lpszError = 0;
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
    WCHAR message[512];
    UINT helpContext = 0;
    const WCHAR* text = nullptr;
    // The exception's own message comes first. Without one, the fixed text is used only if no
    // message id was given; otherwise text stays null and the hook or the stderr line has to work
    // from the id.
    if (GetErrorMessage(message, _countof(message), &helpContext))
        text = message;
    else if (nMessageID == 0)
        text = kNoErrorMessage;
    if (qx::ReportErrorHook hook = g_reportErrorHook.load()) return hook(text, nType, nMessageID);
    std::string line = text != nullptr ? qx::ToUtf8(text) : "error message " + std::to_string(nMessageID);
    line.push_back('\n');
    fwrite(line.data(), 1, line.size(), stderr);
    fflush(stderr);
    return 1; // IDOK
}

// ---- simple exceptions -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSimpleException, CException)

CSimpleException::CSimpleException() = default;
CSimpleException::CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete) {}

LPCTSTR CSimpleException::MessageText() const {
    // Null means the class has no text, which makes GetErrorMessage return FALSE with an empty
    // buffer.
    return nullptr;
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    LPCTSTR text = MessageText();
    if (text == nullptr) {
        qx::CopyErrorText(u"", lpszError, nMaxError);
        return FALSE;
    }
    return qx::CopyErrorText(text, lpszError, nMaxError);
}

// Defines the runtime class data, both constructors and the fixed text of one exception class, so
// a new class needs just one line below plus its declaration.
#define QX_SIMPLE_EXCEPTION(class_name, text)                                                                \
    IMPLEMENT_DYNAMIC(class_name, CSimpleException)                                                          \
    class_name::class_name() = default;                                                                      \
    class_name::class_name(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}                              \
    LPCTSTR class_name::MessageText() const {                                                                \
        return text;                                                                                         \
    }

QX_SIMPLE_EXCEPTION(CMemoryException, u"Out of memory.")
QX_SIMPLE_EXCEPTION(CNotSupportedException, u"An unsupported operation was attempted.")
QX_SIMPLE_EXCEPTION(CInvalidArgException, u"Encountered an improper argument.")
QX_SIMPLE_EXCEPTION(CUserException, u"An unknown error has occurred.")
QX_SIMPLE_EXCEPTION(CResourceException, u"A required resource was unavailable.")

#undef QX_SIMPLE_EXCEPTION

void AFXAPI AfxThrowMemoryException() {
    // A static object needs no heap allocation when memory has run out. FALSE turns auto-delete
    // off, so Delete and ExceptionLink leave this shared object alone.
    static CMemoryException s_memoryException(FALSE);
    throw &s_memoryException;
}

void AFXAPI AfxThrowNotSupportedException() {
    // Made with the default constructor, so auto-delete is on and the handler has to call Delete
    // or hold it in an ExceptionLink; the three functions below do the same.
    throw new CNotSupportedException;
}
void AFXAPI AfxThrowInvalidArgException() {
    throw new CInvalidArgException;
}
void AFXAPI AfxThrowUserException() {
    throw new CUserException;
}
void AFXAPI AfxThrowResourceException() {
    throw new CResourceException;
}
