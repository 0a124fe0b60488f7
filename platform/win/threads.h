// Threads: creation, exit, suspension, priorities and the calling thread's
// identity.
//
// Every thread created here runs on a std::thread and is named by a handle
// that is a Waitable, signalled when the thread has ended.
//
// Linux cannot stop another thread safely at an arbitrary instruction, so
// suspension and termination of a running thread are cooperative: they take
// effect when the target next blocks in the layer (any wait, Sleep). A
// suspended thread takes no object and leaves no Sleep until it is resumed;
// a thread asked to terminate unwinds to its start routine from that point
// and ends with the given exit code. ExitThread unwinds the same way, so the
// destructors of the thread's objects run.
#pragma once
#pragma GCC visibility push(default)

#include "win/handles.h"

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000
#define STILL_ACTIVE 259

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN (MAXLONG)

extern "C" {
// The stack size is ignored: Windows commits it and still grows the stack to
// the default reserve, so code written for it may pass small sizes.
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                           LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                           LPDWORD lpThreadId);
[[noreturn]] void WINAPI ExitThread(DWORD dwExitCode);
BOOL WINAPI TerminateThread(HANDLE hThread, DWORD dwExitCode);
BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
DWORD WINAPI SuspendThread(HANDLE hThread);
DWORD WINAPI ResumeThread(HANDLE hThread);
BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority);
int WINAPI GetThreadPriority(HANDLE hThread);
DWORD WINAPI GetThreadId(HANDLE hThread);

HANDLE WINAPI GetCurrentThread();
DWORD WINAPI GetCurrentThreadId();
HANDLE WINAPI GetCurrentProcess();
// Ends the process with the code (the low 8 bits reach the parent's wait):
// atexit handlers and the destructors of static objects of the program and
// its libraries run, and open files are flushed, as exit() does.
[[noreturn]] void WINAPI ExitProcess(UINT uExitCode);
DWORD WINAPI GetCurrentProcessId();

uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned(__stdcall* start_address)(void*),
                         void* arglist, unsigned initflag, unsigned* thrdaddr);
[[noreturn]] void _endthreadex(unsigned retval);
}

namespace qx {

// Called with the wait lock held by every blocking call of the layer, each
// time before it decides whether it may go on. Ends the calling thread
// (unwinding) when TerminateThread was called for it; returns true while the
// calling thread is suspended, so the caller must sleep on WaitCondition()
// and ask again.
bool ThreadCheckpoint();

// The thread object of the calling thread (made on first use for a thread
// that was not created by CreateThread, such as the main thread).
std::shared_ptr<Waitable> CurrentThreadObject();

} // namespace qx

#pragma GCC visibility pop
