/*
 * Implements the run-time class system and the debug output its macros use. Static AFX_CLASSINIT
 * objects fill a process-wide list that tags each class with its module; lookups by name search it
 * under its lock, and objects are then created through the class's function pointer. Type tests
 * start at the virtual GetRuntimeClass and walk up the base classes. Assertions and traces end in
 * WriteDiagnostic, which writes to stderr.
 */
#include "mfc/object.h"

#include "win/codepage.h"
#include "win/msvc_format.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Every registered class with the base address of the module that holds it.
struct ClassEntry {
    const CRuntimeClass* cls;
    // Only compared for identity, never read through; null when no module was found for the
    // address.
    const void* module;
};

struct ClassRegistry {
    // Held for every read and change of classes, since libraries may load and unload while other
    // threads look up names.
    std::mutex lock;
    std::vector<ClassEntry> classes;
};

// Never destroyed: modules unregister their classes from static destructors
// that may run after this file's own.
ClassRegistry& Registry() {
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

// The load base is the same for every address within one module, so it serves as the module's
// identity.
const void* ModuleOf(const void* address) {
    Dl_info info;
    if (address != nullptr && dladdr(address, &info) != 0) return info.dli_fbase;
    return nullptr;
}

CRuntimeClass* FindClass(const char* name, const void* callerAddress) {
    if (name == nullptr) return nullptr;
    const void* callerModule = ModuleOf(callerAddress);
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    const CRuntimeClass* found = nullptr;
    for (const ClassEntry& e : reg.classes) {
        if (std::strcmp(e.cls->m_lpszClassName, name) != 0) continue;
        // A match in the caller's module ends the search at once; otherwise the earliest
        // registered class of that name is returned.
        if (e.module == callerModule) return const_cast<CRuntimeClass*>(e.cls);
        if (found == nullptr) found = e.cls;
    }
    return const_cast<CRuntimeClass*>(found);
}

// Class names are plain ASCII; a name with other characters matches nothing.
bool NarrowName(LPCWSTR name, std::string& out) {
    if (name == nullptr) return false;
    for (; *name != 0; ++name) {
        // Characters before this one are already in out, so its content is of use only when the
        // function returns true.
        if (*name >= 0x80) return false;
        out.push_back(static_cast<char>(*name));
    }
    return true;
}

void WriteDiagnostic(const std::string& text) {
    std::string line = text;
    if (line.empty() || line.back() != '\n') line.push_back('\n');
    // Text and newline go out in one call, so that lines from several threads do not mix.
    fwrite(line.data(), 1, line.size(), stderr);
    fflush(stderr);
}

} // namespace

// ---- CRuntimeClass -----------------------------------------------------------

CObject* CRuntimeClass::CreateObject() {
    // Classes declared with IMPLEMENT_DYNAMIC have no creation function. Those that have one from
    // the macros can still yield null, as they use the non-throwing new.
    if (m_pfnCreateObject == nullptr) {
        TRACE("CRuntimeClass::CreateObject: %s is not dynamically creatable", m_lpszClassName);
        return nullptr;
    }
    return (*m_pfnCreateObject)();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (pBaseClass == nullptr) return FALSE;
    const CRuntimeClass* cls = this;
    while (cls != nullptr) {
        // Compares addresses, not names: classes of the same name in two modules are different
        // classes.
        if (cls == pBaseClass) return TRUE;
        // CObject has no base function, which ends the walk.
        cls = cls->m_pfnGetBaseClass != nullptr ? (*cls->m_pfnGetBaseClass)() : nullptr;
    }
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) {
    // The return address must be taken here, in the function the caller entered; inside FindClass
    // it would point into this module.
    return FindClass(lpszClassName, __builtin_return_address(0));
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCWSTR lpszClassName) {
    std::string name;
    if (!NarrowName(lpszClassName, name)) return nullptr;
    return FindClass(name.c_str(), __builtin_return_address(0));
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    // Calls FindClass directly instead of FromName, whose return address would lie in this module
    // and not in the caller's.
    CRuntimeClass* cls = FindClass(lpszClassName, __builtin_return_address(0));
    return cls != nullptr ? cls->CreateObject() : nullptr;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
    std::string name;
    if (!NarrowName(lpszClassName, name)) return nullptr;
    CRuntimeClass* cls = FindClass(name.c_str(), __builtin_return_address(0));
    return cls != nullptr ? cls->CreateObject() : nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass) {
    if (pNewClass == nullptr) return;
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    // The module is taken from this object, not from the class: a program may
    // hold a copy of a library's class object (copy relocation), but each
    // module has its own init objects.
    reg.classes.push_back({pNewClass, ModuleOf(this)});
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
    // Mirrors the constructor, which registers nothing for a null class.
    if (m_pClass == nullptr) return;
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    for (auto it = reg.classes.begin(); it != reg.classes.end(); ++it) {
        if (it->cls == m_pClass) {
            reg.classes.erase(it);
            // One init object removes one entry, so a class registered twice stays listed until
            // the second object goes too.
            break;
        }
    }
}

// ---- CObject -----------------------------------------------------------------

const CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr};
// Written out by hand because IMPLEMENT_RUNTIMECLASS needs a base class, and CObject has none.
static const AFX_CLASSINIT _init_CObject(RUNTIME_CLASS(CObject));

CRuntimeClass* CObject::GetRuntimeClass() const {
    return RUNTIME_CLASS(CObject);
}
CRuntimeClass* PASCAL CObject::GetThisClass() {
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsSerializable() const {
    // Asks the virtual GetRuntimeClass, so the schema tested is that of the object's actual class,
    // provided it declares a run-time class of its own.
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

// Empty defaults, so a derived class may leave these out or call them from its override.
void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}
void CObject::Dump(CDumpContext&) const {}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
    // A null pClass gives null too, since IsDerivedFrom returns FALSE for it.
    if (pObject != nullptr && pObject->IsKindOf(pClass)) return pObject;
    return nullptr;
}

CObject* AFXAPI AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject) {
    // A mismatch is only reported: the pointer is returned all the same, and a null object passes
    // without a report.
    if (pObject != nullptr && qx::DebugEnabled() && !pObject->IsKindOf(pClass)) {
        qx::Trace("STATIC_DOWNCAST: a %s is not a %s", pObject->GetRuntimeClass()->m_lpszClassName,
                  pClass != nullptr ? pClass->m_lpszClassName : "(null)");
    }
    return pObject;
}

// ---- validity checks ---------------------------------------------------------

BOOL AFXAPI AfxIsValidAddress(const void* lp, UINT_PTR nBytes, BOOL bReadWrite) {
    if (lp == nullptr) return FALSE;
    if (nBytes == 0 || !qx::DebugEnabled()) return TRUE;
    uintptr_t start = reinterpret_cast<uintptr_t>(lp);
    // A range that wraps past the end of the address space is rejected before any page arithmetic.
    if (start + nBytes < start) return FALSE;
    // mincore fails with ENOMEM when any page of the range is not mapped.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // mincore needs a page-aligned start, so the range is extended down to one. With 4096-byte
    // pages, 4 bytes at 0x1FFE give first 0x1000 and length 4098, and residency gets (4098 + 4095)
    // / 4096 = 2 entries, one per page touched.
    uintptr_t first = start & ~(page - 1);
    size_t length = static_cast<size_t>(start + nBytes - first);
    std::vector<unsigned char> residency((length + page - 1) / page);
    return mincore(reinterpret_cast<void*>(first), length, residency.data()) == 0;
}

BOOL AFXAPI AfxIsValidString(LPCWSTR lpsz, int nLength) {
    if (lpsz == nullptr) return FALSE;
    // nLength counts characters, hence the scaling to bytes. A negative length means unknown, and
    // then only the null test applies.
    return nLength < 0 || AfxIsValidAddress(lpsz, (UINT_PTR)nLength * sizeof(WCHAR), FALSE);
}

BOOL AFXAPI AfxIsValidString(LPCSTR lpsz, int nLength) {
    if (lpsz == nullptr) return FALSE;
    return nLength < 0 || AfxIsValidAddress(lpsz, (UINT_PTR)nLength, FALSE);
}

// ---- diagnostics -------------------------------------------------------------

namespace qx {

bool DebugEnabled() {
    // Read on each call and not cached, so a change to the variable takes effect at the next
    // check.
    const char* value = getenv("QX_DEBUG");
    return value != nullptr && value[0] != 0 && std::strcmp(value, "0") != 0;
}

bool AssertFailed(const char* file, int line, const char* expr) {
    // Holds only the line number and the fixed text; file and expr are joined as strings, so their
    // length is not limited.
    char buffer[64];
    snprintf(buffer, sizeof buffer, "(%d): assertion failed: ", line);
    WriteDiagnostic(std::string(file != nullptr ? file : "?") + buffer + (expr != nullptr ? expr : ""));
    return false;
}

bool AssertValidObject(const CObject* pOb, const char* file, int line) {
    if (pOb == nullptr) {
        AssertFailed(file, line, "ASSERT_VALID of a null object");
        // The value only completes the expression in ASSERT_VALID; true does not mean that the
        // object was valid.
        return true;
    }
    pOb->AssertValid();
    return true;
}

// Does not test for debug mode itself: the TRACE macros and AfxStaticDownCast do so before
// calling.
void Trace(const char* format, ...) {
    if (format == nullptr) return;
    std::string text;
    va_list ap;
    va_start(ap, format);
    FormatAppendV(text, format, ap);
    va_end(ap);
    WriteDiagnostic(text);
}

void Trace(const WCHAR* format, ...) {
    if (format == nullptr) return;
    std::u16string text;
    va_list ap;
    va_start(ap, format);
    FormatAppendV(text, format, ap);
    va_end(ap);
    // Formatted in UTF-16 and converted afterwards, as stderr is written in bytes.
    WriteDiagnostic(ToUtf8(text));
}

} // namespace qx
