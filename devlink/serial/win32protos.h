// The protocol-stack framework of one serial port: fixed-size message
// buffers (primitives) from a pool allocated once, six numbered layer queues
// with a handler each, and the dispatcher that hands queued primitives to
// their handlers in layer order under the port's lock. Timer expiries come
// back as primitives.
#pragma once

#include "serialpoll.h"

// Primitive codes of the stack.
#define PRIM_EXPIRY 0x03
#define PRIM_L2_RESET 0x14
#define PRIM_ESTABL_R 0x20
#define PRIM_RELEAS_R 0x21
#define PRIM_DDATA_R 0x22
#define PRIM_ESTABL_I 0x26
#define PRIM_ESTABL_C 0x27
#define PRIM_RELEAS_I 0x29
#define PRIM_DDATA_I 0x2A
#define PRIM_RELEAS_C 0x2B
#define PRIM_PDATA_R 0x30
#define PRIM_PACTIV_R 0x32
#define PRIM_PDATA_I 0x36
#define PRIM_PACTIV_I 0x3C
#define PRIM_PDEACT_I 0x3D
#define PRIM_L2_PARAM 0xE7
#define PRIM_L2_BUSY 0xE8
#define PRIM_L2_READY 0xE9
#define PRIM_OWN_BUSY_SET 0xEA
#define PRIM_OWN_BUSY_CLR 0xEB

// Senders.
#define PRIM_FROM_HOST 0
#define PRIM_FROM_L1 1
#define PRIM_FROM_L2 2
#define PRIM_FROM_L3 3
#define PRIM_FROM_TIMER 4

// The largest I-frame: address and two control bytes, the record type and
// 2048 data bytes.
#define PROT_DATA_SIZE 2052
#define PROT_LAYERS 6
#define PROT_POOL_SIZE 100
#define PROT_NO_LAYER 0xF0
#define PROT_FREE_MARK 0xFF

typedef struct PROT_PRIMITIVE {
    PROT_PRIMITIVE* pNext; // next buffer of the FIFO that holds this one
    BYTE bQueue;           // layer queue it was last posted to
    BYTE bOrigin;          // layer being handled when it was taken, '?' when none
    BYTE bHandled;         // layer whose handler received it last
    BYTE bCode;
    BYTE bSender;
    WORD wLen; // meaningful bytes of abData
    BYTE abData[PROT_DATA_SIZE];
} PROT_PRIMITIVE;

// EXPIRY data: four unused bytes, then timer id, argument and duration.
#define PRIM_EXPIRY_LEN 16

// A FIFO of primitives linked through pNext.
struct PROT_FIFO {
    PROT_PRIMITIVE* pHead = nullptr;
    PROT_PRIMITIVE* pTail = nullptr;
    DWORD nCount = 0;

    void Append(PROT_PRIMITIVE* p);
    void Prepend(PROT_PRIMITIVE* p);
    PROT_PRIMITIVE* Take();
    // Appends every element of other (which is left empty).
    void AppendAll(PROT_FIFO& other);
    BOOL IsEmpty() const { return pHead == nullptr; }
};

// A layer's handler: TRUE when it kept the primitive (queued or passed on);
// the framework never frees what it hands to a handler.
typedef BOOL (*PROT_HANDLER)(void* pContext, PROT_PRIMITIVE* p, void* pArg);

struct PROT_LAYER {
    PROT_HANDLER pfnHandler = nullptr;
    void* pContext = nullptr;
    void* pArg = nullptr;
    BYTE bState = 0; // 0 free, 1 registered and idle, 2 has pending primitives
    PROT_FIFO fifo;
};

class CWin32Protos : public CTimer {
public:
    CWin32Protos();
    ~CWin32Protos() override;

    // Starts the timer thread, allocates the pool and empties the layer
    // table. FALSE when the thread cannot start. Without the timer thread
    // (bTimerThread FALSE) timers are kept in the table but never expire: a
    // stack fed by hand that way is deterministic and starts no thread.
    BOOL Init(BOOL bTimerThread = TRUE);
    // Stops the timer thread and frees the pool; buffers still held by the
    // layers must have been freed before.
    void Exit();

    void RegisterLayer(BYTE index, void* pContext, PROT_HANDLER pfnHandler, void* pArg);
    // A free primitive, or NULL when all are in use (or the pool is gone).
    PROT_PRIMITIVE* AllocPrimitive();
    // Returns a primitive to the pool; a free one is left alone.
    void FreePrimitive(PROT_PRIMITIVE* p);
    void PostPrimitive(BYTE index, PROT_PRIMITIVE* p);
    // Post, then dispatch.
    void SendPrimitive(BYTE index, PROT_PRIMITIVE* p);
    void Dispatch();

    // Free primitives in the pool (for tests and statistics).
    DWORD FreeCount();
    // Between Init and Exit.
    BOOL IsPoolReady() const { return m_pPool != nullptr; }

protected:
    // A timer expiry becomes an EXPIRY primitive sent to the queue named by
    // the argument.
    DWORD OnTimer(DWORD dwId, DWORD dwArg, DWORD dwDuration) override;
    // The port object supplies the real lock.
    void Lock() override {}
    void Unlock() override {}
    // Protocol trace hook; nothing is traced by default.
    virtual void OnTraceText(DWORD dwCategory, LPCWSTR pszText) {}

private:
    PROT_LAYER m_layers[PROT_LAYERS];
    BYTE m_bCurrentLayer;
    BYTE m_nRegistered;
    PROT_PRIMITIVE* m_pPool;
    PROT_FIFO m_free;
};
