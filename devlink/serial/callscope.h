// What the current thread is doing inside the device instances, outermost
// first: an export under way in an instance (a call the instance table
// counts) or a callback of the instance into the host. CloseDevice asks it
// whether it was called from inside one of the instance's own callbacks,
// and on which kind of thread.
//
// The scopes live in a fixed thread-local array: a thread-local object with
// a destructor would keep the library mapped after FreeLibrary. Scopes
// nested deeper than the array are not recorded.
#pragma once

class CCallScope {
public:
    enum Kind { kCall, kCallback };

    CCallScope(const void* pInstance, Kind kind) {
        if (t_depth < kMaxDepth) t_scopes[t_depth] = {pInstance, kind};
        ++t_depth;
    }
    ~CCallScope() { --t_depth; }
    CCallScope(const CCallScope&) = delete;
    CCallScope& operator=(const CCallScope&) = delete;

    // The kind of this thread's outermost scope in the instance; false when
    // the thread is in none. A thread whose outermost scope is a callback is
    // one of the instance's own threads (reader or timer thread).
    static bool Outermost(const void* pInstance, Kind* pKind) {
        for (int i = 0; i < Recorded(); ++i)
            if (t_scopes[i].pInstance == pInstance) {
                *pKind = t_scopes[i].kind;
                return true;
            }
        return false;
    }
    // Whether this thread is inside an export of the instance.
    static bool InCall(const void* pInstance) {
        for (int i = 0; i < Recorded(); ++i)
            if (t_scopes[i].pInstance == pInstance && t_scopes[i].kind == kCall) return true;
        return false;
    }

private:
    struct Entry {
        const void* pInstance;
        Kind kind;
    };
    static constexpr int kMaxDepth = 32;
    static int Recorded() { return t_depth < kMaxDepth ? t_depth : kMaxDepth; }

    static inline thread_local Entry t_scopes[kMaxDepth];
    static inline thread_local int t_depth = 0;
};
