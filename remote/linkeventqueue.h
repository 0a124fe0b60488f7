// The main window's queue of link events. The link delivers events on its
// reader thread with payloads that are valid only during the call; the
// queue keeps a copy of each event and of its payload, points the copy at
// its own payload, and posts WM_LINK_EVENT to its window, which takes the
// events one by one on the user-interface thread, in order of arrival.
#pragma once

#include "zodovcomm_common.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#define WM_LINK_EVENT (WM_USER + 2)

// One queued event; Event() points its payload word at the kept payload.
struct QueuedLinkEvent {
    LINK_EVENT event = {};
    std::vector<BYTE> payload;
    bool hasPayload = false;

    const LINK_EVENT& Event() {
        if (hasPayload) event.dwParam = reinterpret_cast<DWORD_PTR>(payload.data());
        return event;
    }
};

class CLinkEventQueue {
public:
    CLinkEventQueue() = default;
    CLinkEventQueue(const CLinkEventQueue&) = delete;
    CLinkEventQueue& operator=(const CLinkEventQueue&) = delete;

    // The window told of new events (null: none).
    void SetWindow(HWND window);
    // The link's event callback; user is the queue.
    static void Callback(const LINK_EVENT* event, DWORD_PTR user);
    // Registers the queue as the link's event target (and no notify window);
    // Detach takes it off again, after which no callback reaches the queue.
    void Attach(CZodovComm_Common& link);
    static void Detach(CZodovComm_Common& link);

    void Append(const LINK_EVENT& event);
    // The first event, or null when the queue is empty.
    std::unique_ptr<QueuedLinkEvent> TakeFirst();
    void DiscardAll();
    size_t Count();

private:
    std::mutex m_lock;
    std::deque<std::unique_ptr<QueuedLinkEvent>> m_events;
    HWND m_hWindow = nullptr;
};
