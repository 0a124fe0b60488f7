// A worker thread that waits on a set of events (CPollTrread), and the timer
// service built on it (CTimer): a small table of running timers, each expiry
// reported through OnTimer when it falls due.
// Shared by the serial and card device links and the update tool.
#pragma once

#include "win/types.h"

#include <atomic>

class CWinThread;

class CPollTrread {
public:
    CPollTrread();
    virtual ~CPollTrread();
    CPollTrread(const CPollTrread&) = delete;
    CPollTrread& operator=(const CPollTrread&) = delete;

    // Stops a running thread first, then takes ownership of the n handles,
    // adds a stop event of its own and starts the thread. FALSE when the
    // event or the thread cannot be created (the handles are closed then).
    BOOL Start(const HANDLE* phHandles, DWORD n);
    // Ends the thread (waiting for it, unless called on the thread itself)
    // and closes every handle of the array, the caller's included. Nothing
    // happens when the object never started.
    void Stop();
    BOOL IsRunning() const { return m_pThread != NULL; }

protected:
    // Runs first on the thread; FALSE ends the thread at once.
    virtual BOOL OnStart() { return TRUE; }
    // Handle number index was signalled; FALSE ends the loop.
    virtual BOOL OnEvent(DWORD index) { return TRUE; }
    // Runs last on the thread; its result is the exit code.
    virtual DWORD OnStop() { return 1; }

    // The stop event (signalled by Stop), for an OnEvent that sleeps.
    HANDLE GetStopEvent() const;

private:
    static UINT ThreadProc(LPVOID pParam);
    DWORD Run();

    CWinThread* m_pThread;
    DWORD m_nHandles;
    HANDLE* m_phHandles; // m_nHandles caller handles, then the stop event
    std::atomic<DWORD> m_dwStop;
};

// One timer of CTimer's table.
typedef struct tagTIMER_FIELD {
    DWORD dwActive;   // 1 while the timer runs
    DWORD dwStart;    // tick count when it was started
    DWORD dwDuration; // ms until expiry
    DWORD dwSleep;    // ms; bounds the thread's sleep
    DWORD dwId;
    DWORD dwArg;
} TIMER_FIELD;

class CTimer : public CPollTrread {
public:
    // dwMaxSleep: the longest sleep of the thread in ms; nTimers: the size of
    // the table, of which the first nTimers - 1 records are used.
    CTimer(DWORD dwMaxSleep, DWORD nTimers);
    ~CTimer() override;

    // Creates the tick event and starts the thread on it; FALSE when an event
    // cannot be created.
    BOOL Start();
    // Starts a timer of value seconds (unit 's') or milliseconds (any other
    // unit) and wakes the thread, which sleeps until the next expiry. FALSE
    // when every usable record runs. A timer with the same id and argument is
    // not replaced: stop it first.
    BOOL StartTimer(DWORD dwId, DWORD dwValue, char cUnit, DWORD dwArg);
    // Stops every running timer with that id and argument; returns how many.
    DWORD StopTimer(DWORD dwId, DWORD dwArg);
    // The smallest sleep bound of the running timers, at most the longest
    // sleep (the timers' cadence as configured; expiries are not held to it).
    DWORD NextTimeout();
    // Stops every timer and then the thread.
    void StopAll();

protected:
    // The tick: fires the expired timers and sleeps until the next one falls
    // due, a timer is started or the thread is stopped.
    BOOL OnEvent(DWORD index) override;
    // A timer expired; called on the timer thread with the lock held.
    virtual DWORD OnTimer(DWORD dwId, DWORD dwArg, DWORD dwDuration) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

private:
    TIMER_FIELD* m_pTimers;
    DWORD m_nTimers;
    DWORD m_dwMaxSleep;
    HANDLE m_hWake; // auto-reset; set by StartTimer
};
