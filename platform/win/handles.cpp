#include "win/handles.h"
#include "win/waitables.h"

#include <unordered_map>

namespace qx {

KernelObject::~KernelObject() = default;

namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    // Handle values step by 4 as on Windows and are never reused.
    uintptr_t next = 0x1000;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable; // lives until exit, used from atexit paths
    return *table;
}

bool IsPseudoOrInvalid(HANDLE h) {
    auto v = reinterpret_cast<intptr_t>(h);
    return h == nullptr || v == -1 || v == -2;
}

} // namespace

std::mutex& WaitLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::condition_variable& WaitCondition() {
    static std::condition_variable* c = new std::condition_variable;
    return *c;
}

void WakeWaiters() { WaitCondition().notify_all(); }

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
    if (!object) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE h) {
    if (IsPseudoOrInvalid(h)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
    if (it == t.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

bool RemoveHandle(HANDLE h) {
    if (IsPseudoOrInvalid(h)) return false;
    std::shared_ptr<KernelObject> dying;
    {
        auto& t = Table();
        std::lock_guard<std::mutex> g(t.lock);
        auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
        if (it == t.objects.end()) return false;
        dying = std::move(it->second);
        t.objects.erase(it);
    }
    // The object may be destroyed here, outside the table's lock, so that a
    // destructor that closes a descriptor or joins a thread cannot block the table.
    return true;
}

} // namespace qx

extern "C" BOOL WINAPI CloseHandle(HANDLE hObject) {
    if (!qx::RemoveHandle(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
