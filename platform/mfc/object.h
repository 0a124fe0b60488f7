// Run-time classes, the root object class CObject, and the diagnostic macros
// of the MFC subset.
//
// A class gets a run-time class with DECLARE_DYNAMIC / DECLARE_DYNCREATE /
// DECLARE_SERIAL in its declaration and the matching IMPLEMENT_* macro in
// one source file. The class object lives in the module that holds the
// IMPLEMENT_* line and is registered with the process-wide list when that
// module's static objects are constructed (and removed when it unloads), so
// CRuntimeClass::FromName finds classes of every loaded module.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <new>

class CObject;
class CArchive;
class CDumpContext;

// An opaque iteration position of the collections (and of any list-like
// class of the layer).
typedef struct __POSITION {
} * POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

// Or'ed into a schema number: objects of older schemas may be read back.
#define VERSIONABLE_SCHEMA (0x80000000)

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                              // 0xFFFF: not serialisable
    CObject*(PASCAL* m_pfnCreateObject)();       // null: not dynamically creatable
    CRuntimeClass*(PASCAL* m_pfnGetBaseClass)(); // null for CObject

    // A new object of this class (null when the class cannot be created).
    CObject* CreateObject();
    // TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // A registered class by name (exact, case-sensitive), or null. Classes of
    // the calling module are preferred when two modules hold the same name.
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
    static CRuntimeClass* PASCAL FromName(LPCWSTR lpszClassName);
    static CObject* PASCAL CreateObject(LPCSTR lpszClassName);
    static CObject* PASCAL CreateObject(LPCWSTR lpszClassName);
};

// Adds a class to the process-wide list for as long as the object lives; the
// IMPLEMENT_* macros create one per class as a static object.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
    ~AFX_CLASSINIT();
    AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
    AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;
    CRuntimeClass* m_pClass;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                                                                          \
protected:                                                                                                   \
    static CRuntimeClass* PASCAL _GetBaseClass();                                                            \
                                                                                                             \
public:                                                                                                      \
    static const CRuntimeClass class##class_name;                                                            \
    static CRuntimeClass* PASCAL GetThisClass();                                                             \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* PASCAL CreateObject();

// Reading an object back needs CArchive (mfc/archive.h) where IMPLEMENT_SERIAL
// is used.
#define DECLARE_SERIAL(class_name)                                                                           \
    DECLARE_DYNCREATE(class_name)                                                                            \
    friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                 \
    CRuntimeClass* PASCAL class_name::_GetBaseClass() {                                                      \
        return RUNTIME_CLASS(base_class_name);                                                               \
    }                                                                                                        \
    const CRuntimeClass class_name::class##class_name = {                                                    \
        #class_name, (int)sizeof(class class_name), (UINT)(wSchema), pfnNew, &class_name::_GetBaseClass};    \
    [[maybe_unused]] CRuntimeClass* PASCAL class_name::GetThisClass() {                                      \
        return RUNTIME_CLASS(class_name);                                                                    \
    }                                                                                                        \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                                     \
        return RUNTIME_CLASS(class_name);                                                                    \
    }                                                                                                        \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* PASCAL class_name::CreateObject() {                                                             \
        return new (std::nothrow) class_name;                                                                \
    }                                                                                                        \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                               \
    CObject* PASCAL class_name::CreateObject() {                                                             \
        return new (std::nothrow) class_name;                                                                \
    }                                                                                                        \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)                   \
    CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb) {                                            \
        pOb = (class_name*)ar.ReadObject(RUNTIME_CLASS(class_name));                                         \
        return ar;                                                                                           \
    }

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

protected:
    CObject() = default;

public:
    // Objects are not copied implicitly; a class that wants copies defines them.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    virtual void Serialize(CArchive& ar);
    // Diagnostics hooks; the layer's own classes check nothing here.
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    static const CRuntimeClass classCObject;
    static CRuntimeClass* PASCAL GetThisClass();
};

// pObject when it is of class pClass (or derived from it), else null.
CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
// pObject unchanged; reports a wrong class in debug mode.
CObject* AFXAPI AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject);

#define DYNAMIC_DOWNCAST(class_name, object)                                                                 \
    ((class_name*)AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object)))
#define STATIC_DOWNCAST(class_name, object)                                                                  \
    (static_cast<class_name*>(AfxStaticDownCast(RUNTIME_CLASS(class_name), (object))))

// Non-null; in debug mode also that the bytes are mapped into the process.
BOOL AFXAPI AfxIsValidAddress(const void* lp, UINT_PTR nBytes, BOOL bReadWrite = TRUE);
// Non-null (and, for a given length, a valid address range).
BOOL AFXAPI AfxIsValidString(LPCWSTR lpsz, int nLength = -1);
BOOL AFXAPI AfxIsValidString(LPCSTR lpsz, int nLength = -1);

namespace qx {
// TRUE when QX_DEBUG is set to something other than "" or "0".
bool DebugEnabled();
// Writes "file(line): assertion failed: expr" to stderr; returns false.
bool AssertFailed(const char* file, int line, const char* expr);
// Reports a null object, else calls its AssertValid; returns true.
bool AssertValidObject(const CObject* pOb, const char* file, int line);
// printf-style diagnostics to stderr, with the rules of CString::Format (%s
// is a string of the format's own width, %S of the other, %ld is 32-bit).
void Trace(const char* format, ...);
void Trace(const WCHAR* format, ...);
} // namespace qx

// Checks run only in debug mode (QX_DEBUG): a failure is reported on stderr
// and the program goes on, as a release build would. Without QX_DEBUG the
// expression is not evaluated, as in a release build.
#define ASSERT(f) ((void)(!qx::DebugEnabled() || (f) || qx::AssertFailed(__FILE__, __LINE__, #f)))
// VERIFY evaluates its expression in every mode.
#define VERIFY(f) ((void)((f) || (qx::DebugEnabled() && qx::AssertFailed(__FILE__, __LINE__, #f))))
#define ASSERT_VALID(pOb) ((void)(!qx::DebugEnabled() || qx::AssertValidObject((pOb), __FILE__, __LINE__)))
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))

#define TRACE(...) ((void)(qx::DebugEnabled() && (qx::Trace(__VA_ARGS__), true)))
#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(_T(sz), p1)
#define TRACE2(sz, p1, p2) TRACE(_T(sz), p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(_T(sz), p1, p2, p3)

#define DEBUG_NEW new

#pragma GCC visibility pop
