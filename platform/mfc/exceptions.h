// MFC exceptions. They are thrown as pointers to heap objects and caught as
//     catch (CException* e) { ...; e->Delete(); }
// or with the TRY / CATCH / END_CATCH macros, which delete the caught object
// when the handler ends (unless THROW_LAST passes it on).
#pragma once
#pragma GCC visibility push(default)

#include "mfc/object.h"

namespace qx {
class ExceptionLink;
}

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException();
    explicit CException(BOOL bAutoDelete);
    ~CException() override;

    // Deletes the object unless it was made with bAutoDelete FALSE (a static
    // or stack object).
    void Delete();

    // Copies the message (cut to nMaxError - 1 characters) into lpszError.
    // The base class has no message: it answers FALSE and an empty text.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    // Shows the message (or string nMessageID when there is none) in a message
    // box of the given type and answers the button chosen.
    virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

    BOOL m_bAutoDelete;

private:
    friend class qx::ExceptionLink;
    qx::ExceptionLink* m_pQxLink = nullptr;
};

// An exception whose message is a fixed text.
class CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
public:
    CSimpleException();
    explicit CSimpleException(BOOL bAutoDelete);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

protected:
    // The English text of this kind of exception.
    virtual LPCTSTR MessageText() const;
};

class CMemoryException : public CSimpleException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    explicit CMemoryException(BOOL bAutoDelete);

protected:
    LPCTSTR MessageText() const override;
};

class CNotSupportedException : public CSimpleException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException();
    explicit CNotSupportedException(BOOL bAutoDelete);

protected:
    LPCTSTR MessageText() const override;
};

class CInvalidArgException : public CSimpleException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    CInvalidArgException();
    explicit CInvalidArgException(BOOL bAutoDelete);

protected:
    LPCTSTR MessageText() const override;
};

// Stops an operation after the user has been told why.
class CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException();
    explicit CUserException(BOOL bAutoDelete);

protected:
    LPCTSTR MessageText() const override;
};

class CResourceException : public CSimpleException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException();
    explicit CResourceException(BOOL bAutoDelete);

protected:
    LPCTSTR MessageText() const override;
};

// The memory exception is a static object (nothing is allocated when memory
// has run out); Delete leaves it alone. The others are new objects.
[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] void AFXAPI AfxThrowUserException();
[[noreturn]] void AFXAPI AfxThrowResourceException();

namespace qx {

// Shows an exception's message for CException::ReportError: text is the
// message, or null when string resource messageId is to be shown instead.
// Answers the button chosen (IDOK, ...). The window layer installs one; until
// then the message goes to stderr and the answer is IDOK.
typedef int (*ReportErrorHook)(LPCWSTR text, UINT nType, UINT messageId);
// Copies text into a GetErrorMessage buffer of nMax characters, cut to fit
// and terminated; FALSE when there is no buffer or no room.
BOOL CopyErrorText(LPCWSTR text, LPTSTR buffer, UINT nMax);

// Installs a hook (null: back to stderr) and answers the one it replaces.
ReportErrorHook SetReportErrorHook(ReportErrorHook hook);

// Owns the exception caught by a CATCH block and deletes it when the block
// is left, unless Release was called (THROW_LAST). An exception deleted in
// the block by hand is noticed and not deleted again.
class ExceptionLink {
public:
    explicit ExceptionLink(CException* e);
    ~ExceptionLink();
    ExceptionLink(const ExceptionLink&) = delete;
    ExceptionLink& operator=(const ExceptionLink&) = delete;
    void Release();

private:
    friend class ::CException;
    CException* m_pException;
};

} // namespace qx

#define TRY try {
#define CATCH(class_name, e)                                                                                 \
    }                                                                                                        \
    catch (class_name * e) {                                                                                 \
        qx::ExceptionLink _qxExceptionLink(e);
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw e
#define THROW_LAST()                                                                                         \
    do {                                                                                                     \
        _qxExceptionLink.Release();                                                                          \
        throw;                                                                                               \
    } while (0)

#pragma GCC visibility pop

// The file and archive exceptions carry a CString file name.
#include "mfc/file_exception.h"
