// CImageList.
#include "mfc/ctrl_imagelist.h"

#include "mfc/module_state.h"
#include "mfc/opaque_pointer.h"

#include <map>
#include <mutex>

// Holds image list handles and maps them back to their objects. An object that attaches a handle
// owns it and is entered in a process-wide map under a lock; FromHandle looks there first and
// otherwise makes a temporary wrapper kept in a per-thread map. m_bTemporary separates the two
// kinds: an owner destroys its list when it dies, a temporary wrapper leaves the handle alone. The
// image calls pass the handle to the ImageList_ functions.
IMPLEMENT_DYNCREATE(CImageList, CObject)

struct CImageListTempAccess {
    static void MarkTemporary(CImageList* p) { p->m_bTemporary = true; }
};

namespace {

// Objects that own a handle, for FromHandle; any thread may ask.
std::mutex g_permanentLock;
std::map<HIMAGELIST, CImageList*>& Permanent() {
    // The map is allocated once and not deleted, so image lists with static lifetime can still
    // unregister while the program shuts down.
    static auto* map = new std::map<HIMAGELIST, CImageList*>;
    return *map;
}

void Register(HIMAGELIST h, CImageList* p) {
    std::lock_guard<std::mutex> lock(g_permanentLock);
    Permanent()[h] = p;
}

void Unregister(HIMAGELIST h, const CImageList* p) {
    std::lock_guard<std::mutex> lock(g_permanentLock);
    auto it = Permanent().find(h);
    // The entry is erased only if it still names p. If a second object attached the same handle
    // later, Register replaced the entry, and the first object's Detach must not remove it.
    if (it != Permanent().end() && it->second == p) Permanent().erase(it);
}

// Wrappers FromHandle made for handles no object owns; they let go of the
// handle and are deleted with the thread's other temporary objects.
struct Temps {
    std::map<HIMAGELIST, CImageList*> lists;
    ~Temps() { Clear(); }
    void Clear() {
        // The map is emptied before the wrappers go, so no entry points to a deleted object while
        // the loop runs. Detach comes before delete to drop the handle without destroying the
        // list.
        auto all = std::move(lists);
        lists.clear();
        for (auto& [h, p] : all) {
            p->Detach();
            delete p;
        }
    }
};
Temps& ThreadTemps() {
    // One set for each thread needs no lock. Its destructor clears the wrappers left when the
    // thread ends.
    static thread_local Temps temps;
    return temps;
}

} // namespace

CImageList::CImageList() : m_hImageList(nullptr) {}

CImageList::~CImageList() {
    // A temporary wrapper does not own its handle, so destroying the list here would break it for
    // its real user.
    if (!m_bTemporary) DeleteImageList();
}

HIMAGELIST CImageList::GetSafeHandle() const {
    const CImageList* self = qx::Opaque(this);
    return self ? self->m_hImageList : nullptr;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    // A null handle from a failed creation makes Attach return FALSE, so it needs no test of its
    // own.
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    return Create(MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
    HINSTANCE module = AfxFindResourceHandle(lpszBitmapID, RT_BITMAP);
    return Attach(ImageList_LoadImageW(module, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, 0));
}

CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST hImageList) {
    std::lock_guard<std::mutex> lock(g_permanentLock);
    auto it = Permanent().find(hImageList);
    return it == Permanent().end() ? nullptr : it->second;
}

// A temporary result lasts until DeleteTempMap runs on this thread or the thread ends, so it
// should not be stored. Repeated calls in between return the same wrapper.
CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList) {
    if (!hImageList) return nullptr;
    if (CImageList* p = FromHandlePermanent(hImageList)) return p;
    auto& lists = ThreadTemps().lists;
    auto it = lists.find(hImageList);
    if (it != lists.end()) return it->second;
    auto* p = new CImageList;
    // Set directly, not through Attach: the object is not marked temporary yet, and Attach would
    // register it as the owner.
    p->m_hImageList = hImageList;
    CImageListTempAccess::MarkTemporary(p);
    lists.emplace(hImageList, p);
    return p;
}

void PASCAL CImageList::DeleteTempMap() {
    ThreadTemps().Clear();
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
    // An object that already holds a list refuses a second one, which keeps the first from being
    // lost; call Detach or DeleteImageList before.
    if (!hImageList || m_hImageList) return FALSE;
    m_hImageList = hImageList;
    if (!m_bTemporary) Register(hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    if (h && !m_bTemporary) Unregister(h, this);
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    // Detach takes the handle out of the map and the member before the list is destroyed, so
    // FromHandlePermanent cannot return this object for a dead handle. A second call finds null
    // and returns FALSE.
    return ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const {
    return ImageList_GetImageCount(m_hImageList);
}

BOOL CImageList::SetImageCount(UINT uNewCount) {
    return ImageList_SetImageCount(m_hImageList, uNewCount);
}

COLORREF CImageList::SetBkColor(COLORREF cr) {
    return ImageList_SetBkColor(m_hImageList, cr);
}

COLORREF CImageList::GetBkColor() const {
    return ImageList_GetBkColor(m_hImageList);
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const {
    return ImageList_GetIconSize(m_hImageList, cx, cy);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    if (!pbmImage) return -1;
    return ImageList_Add(m_hImageList, (HBITMAP)qx::SafeHandle(pbmImage), (HBITMAP)qx::SafeHandle(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    if (!pbmImage) return -1;
    return ImageList_AddMasked(m_hImageList, (HBITMAP)qx::SafeHandle(pbmImage), crMask);
}

int CImageList::Add(HICON hIcon) {
    // An index of -1 makes ImageList_ReplaceIcon append the icon instead of replacing an image.
    return ImageList_ReplaceIcon(m_hImageList, -1, hIcon);
}

BOOL CImageList::Remove(int nImage) {
    return ImageList_Remove(m_hImageList, nImage);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
    if (!pbmImage) return FALSE;
    return ImageList_Replace(m_hImageList, nImage, (HBITMAP)qx::SafeHandle(pbmImage),
                             (HBITMAP)qx::SafeHandle(pbmMask));
}

int CImageList::Replace(int nImage, HICON hIcon) {
    return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    if (!pDC) return FALSE;
    return ImageList_Draw(m_hImageList, nImage, qx::SafeHdc(pDC), pt.x, pt.y, nStyle);
}
