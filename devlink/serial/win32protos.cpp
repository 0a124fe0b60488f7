/*
 * Moves fixed-size message buffers between numbered layers. A buffer leaves the free list in
 * AllocPrimitive, waits in a layer's FIFO after PostPrimitive, and Dispatch hands it to that
 * layer's handler, which from then on must free it, keep it or post it on. OnTimer feeds timer
 * expiries into the same path. Init has to run before buffers can be taken, and because these
 * methods call each other while holding the lock, an overriding Lock must let one thread enter
 * repeatedly.
 */
#include "win32protos.h"

#include <cstring>

// ---- PROT_FIFO -------------------------------------------------------------------------

void PROT_FIFO::Append(PROT_PRIMITIVE* p) {
    p->pNext = nullptr;
    if (pTail)
        pTail->pNext = p;
    else
        pHead = p;
    pTail = p;
    ++nCount;
}

void PROT_FIFO::Prepend(PROT_PRIMITIVE* p) {
    p->pNext = pHead;
    pHead = p;
    if (!pTail) pTail = p;
    ++nCount;
}

PROT_PRIMITIVE* PROT_FIFO::Take() {
    PROT_PRIMITIVE* p = pHead;
    if (!p) return nullptr;
    pHead = p->pNext;
    // Append and Prepend test pTail to detect an empty list, so it must not keep pointing at the
    // buffer just removed.
    if (!pHead) pTail = nullptr;
    p->pNext = nullptr;
    --nCount;
    return p;
}

void PROT_FIFO::AppendAll(PROT_FIFO& other) {
    if (other.IsEmpty()) return;
    if (pTail)
        pTail->pNext = other.pHead;
    else
        pHead = other.pHead;
    pTail = other.pTail;
    nCount += other.nCount;
    // The chain now belongs to this list alone; other must be a different list, since it is reset
    // here.
    other = PROT_FIFO();
}

// ---- CWin32Protos --------------------------------------------------------------------------

CWin32Protos::CWin32Protos()
    : CTimer(100, 10), m_bCurrentLayer(PROT_NO_LAYER), m_nRegistered(0), m_pPool(nullptr) {}

CWin32Protos::~CWin32Protos() {
    // The timer thread calls OnTimer of this object: it ends here at the
    // latest.
    CPollTrread::Stop();
    delete[] m_pPool;
}

BOOL CWin32Protos::Init(BOOL bTimerThread) {
    // When the thread fails to start, nothing has been allocated or reset yet. An expiry that
    // comes before the pool is filled finds no buffer and is rearmed by OnTimer.
    if (bTimerThread && !CTimer::Start()) return FALSE;
    Lock();
    if (!m_pPool) m_pPool = new PROT_PRIMITIVE[PROT_POOL_SIZE];
    m_free = PROT_FIFO();
    for (int i = 0; i < PROT_POOL_SIZE; ++i) {
        PROT_PRIMITIVE* p = &m_pPool[i];
        p->bQueue = p->bOrigin = p->bHandled = PROT_FREE_MARK;
        m_free.Append(p);
    }
    for (PROT_LAYER& layer : m_layers)
        layer = PROT_LAYER();
    m_bCurrentLayer = PROT_NO_LAYER;
    m_nRegistered = 0;
    Unlock();
    return TRUE;
}

void CWin32Protos::Exit() {
    // The timer thread ends first: an expiry must not take a buffer from a
    // pool that is gone.
    StopAll();
    Lock();
    m_free = PROT_FIFO();
    for (PROT_LAYER& layer : m_layers)
        layer = PROT_LAYER();
    delete[] m_pPool;
    m_pPool = nullptr;
    Unlock();
}

void CWin32Protos::RegisterLayer(BYTE index, void* pContext, PROT_HANDLER pfnHandler, void* pArg) {
    if (index >= PROT_LAYERS) return;
    Lock();
    PROT_LAYER& layer = m_layers[index];
    layer = PROT_LAYER();
    layer.pfnHandler = pfnHandler;
    layer.pContext = pContext;
    layer.pArg = pArg;
    layer.bState = 1;
    ++m_nRegistered;
    Unlock();
}

PROT_PRIMITIVE* CWin32Protos::AllocPrimitive() {
    Lock();
    PROT_PRIMITIVE* p = m_free.Take();
    if (p) {
        p->bQueue = 0;
        p->bOrigin = (m_bCurrentLayer == PROT_NO_LAYER) ? BYTE('?') : m_bCurrentLayer;
        p->bHandled = 0;
        p->bCode = 0;
        p->bSender = 0;
        p->wLen = 0;
    }
    Unlock();
    return p;
}

void CWin32Protos::FreePrimitive(PROT_PRIMITIVE* p) {
    if (!p) return;
    Lock();
    bool bInPool = m_pPool && p >= m_pPool && p < m_pPool + PROT_POOL_SIZE;
    // All three marks together mean free. AllocPrimitive sets bHandled to 0 and Dispatch to a
    // layer number below 6, so a buffer in use does not match, and a second free cannot link it
    // twice.
    bool bAlreadyFree =
        p->bQueue == PROT_FREE_MARK && p->bOrigin == PROT_FREE_MARK && p->bHandled == PROT_FREE_MARK;
    if (bInPool && !bAlreadyFree) {
        p->bQueue = p->bOrigin = p->bHandled = PROT_FREE_MARK;
        m_free.Append(p);
    }
    Unlock();
}

void CWin32Protos::PostPrimitive(BYTE index, PROT_PRIMITIVE* p) {
    if (!p) return;
    // The primitive is consumed even for a bad index, so callers must not free it after posting.
    if (index >= PROT_LAYERS) {
        FreePrimitive(p);
        return;
    }
    Lock();
    p->bQueue = index;
    PROT_LAYER& layer = m_layers[index];
    layer.fifo.Append(p);
    layer.bState = 2;
    Unlock();
}

void CWin32Protos::SendPrimitive(BYTE index, PROT_PRIMITIVE* p) {
    PostPrimitive(index, p);
    Dispatch();
}

void CWin32Protos::Dispatch() {
    Lock();
    BYTE i = 0;
    while (i < PROT_LAYERS) {
        PROT_LAYER& layer = m_layers[i];
        // Inside a handler only layers below the running one qualify, so no handler is re-entered:
        // while layer 3 runs, a nested call can serve 0 to 2, and work for layer 4 waits for the
        // outer loop. With no handler running, 0xF0 admits all layers.
        if (layer.bState != 2 || i >= m_bCurrentLayer) {
            ++i;
            continue;
        }
        PROT_PRIMITIVE* p = layer.fifo.Take();
        if (layer.fifo.IsEmpty()) layer.bState = 1;
        if (!p) {
            ++i;
            continue;
        }
        if (!layer.pfnHandler) {
            // Nobody takes it: back to the pool rather than lost.
            FreePrimitive(p);
            continue;
        }
        BYTE bSaved = m_bCurrentLayer;
        m_bCurrentLayer = i;
        p->bHandled = i;
        layer.pfnHandler(layer.pContext, p, layer.pArg);
        m_bCurrentLayer = bSaved;
        // Lower layers drain before a higher layer gets its next primitive.
        i = 1;
    }
    Unlock();
}

DWORD CWin32Protos::FreeCount() {
    Lock();
    DWORD n = m_free.nCount;
    Unlock();
    return n;
}

DWORD CWin32Protos::OnTimer(DWORD dwId, DWORD dwArg, DWORD dwDuration) {
    Lock();
    PROT_PRIMITIVE* p = AllocPrimitive();
    if (!p) {
        // No buffer for the expiry now: it comes again shortly instead of
        // being lost, so a layer waiting for it does not hang.
        StartTimer(dwId, 100, 'm', dwArg);
        Unlock();
        return 1;
    }
    p->bCode = PRIM_EXPIRY;
    p->bSender = PRIM_FROM_TIMER;
    p->wLen = PRIM_EXPIRY_LEN;
    memset(p->abData, 0, 4);
    memcpy(p->abData + 4, &dwId, 4);
    memcpy(p->abData + 8, &dwArg, 4);
    memcpy(p->abData + 12, &dwDuration, 4);
    // An argument outside the table becomes 6, which PostPrimitive answers by freeing the buffer;
    // a bare cast would turn 256 into queue 0.
    SendPrimitive(BYTE(dwArg < PROT_LAYERS ? dwArg : PROT_LAYERS), p);
    Unlock();
    return 1;
}
