// The object behind a COM port handle: a tty held exclusively, an input
// queue that a worker thread fills from the tty, and queues of pending
// reads, writes and the one pending line-event wait.
//
// The worker thread moves received bytes into the input queue as soon as
// they arrive (as a Windows driver buffers them), raises the line events,
// hands bytes to the reads in the order they were issued and writes the
// pending writes in order; time-outs are checked on the same thread. Nothing
// received is dropped: when the input queue is full the worker leaves the
// rest in the tty until a read makes room. A pending overlapped operation
// completes through CompleteOverlapped; a synchronous one waits for the same
// completion.
#pragma once
#pragma GCC visibility push(default)

#include "win/comm.h"
#include "win/io_object.h"

#include <memory>
#include <string>

namespace qx {

class CommPort : public IoObject {
public:
    // Opens the tty at path for the COM port; flags are CreateFile's
    // (FILE_FLAG_OVERLAPPED lets operations with an OVERLAPPED pend).
    // Returns null with the last error set (ERROR_ACCESS_DENIED when the
    // port is in use, ERROR_FILE_NOT_FOUND when the tty is not there).
    static std::shared_ptr<CommPort> Open(const std::string& path, DWORD flags);
    ~CommPort() override;

    KernelType Type() const override { return KernelType::Comm; }
    BOOL Read(void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) override;
    BOOL Write(const void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) override;
    // Waits until every pending write has been handed to the tty and the tty
    // has sent it.
    BOOL Flush() override;
    // Ends every pending read, write and line-event wait with
    // ERROR_OPERATION_ABORTED.
    BOOL Cancel() override;
    DWORD GetType() const override { return FILE_TYPE_CHAR; }

    // The comm calls of comm.h, argument pointers already checked.
    BOOL GetState(DCB* dcb);
    BOOL SetState(const DCB& dcb);
    BOOL GetTimeouts(COMMTIMEOUTS* timeouts);
    BOOL SetTimeouts(const COMMTIMEOUTS& timeouts);
    BOOL Setup(DWORD inQueue, DWORD outQueue);
    BOOL Purge(DWORD flags);
    BOOL ClearError(DWORD* errors, COMSTAT* stat);
    BOOL Escape(DWORD function);
    BOOL GetModemStatus(DWORD* status);
    BOOL SetMask(DWORD mask);
    BOOL GetMask(DWORD* mask);
    BOOL WaitEvent(DWORD* eventMask, OVERLAPPED* ov);

    const std::string& Path() const;

    struct State;

private:
    explicit CommPort(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

} // namespace qx

#pragma GCC visibility pop
