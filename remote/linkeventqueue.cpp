/*
 * Carries link events from the thread that delivers them to the window's thread. Append copies an
 * event with its payload, queues it and posts a message; the window answers each message with
 * TakeFirst. One mutex guards the list and the window handle.
 */
#include "linkeventqueue.h"

#include <cstring>

namespace {

// Events whose second word is a value or whose body is text, not a payload
// address.
bool CarriesPayload(const LINK_EVENT& event) {
    // A remote event carries its state number in dwParam, so following it as an address would read
    // invalid memory.
    return event.dwEvent != LINK_EV_REMOTE && event.dwEvent != LINK_EV_PROTOCOL_FILE && event.dwParam != 0 &&
           event.dwPayloadLen != 0;
}

} // namespace

void CLinkEventQueue::SetWindow(HWND window) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_hWindow = window;
}

void CLinkEventQueue::Callback(const LINK_EVENT* event, DWORD_PTR user) {
    auto* queue = reinterpret_cast<CLinkEventQueue*>(user);
    if (queue && event) queue->Append(*event);
}

void CLinkEventQueue::Attach(CZodovComm_Common& link) {
    link.m_hNotify = nullptr;
    link.m_nNotifyMsg = 0;
    link.SetEventCallback(&CLinkEventQueue::Callback, reinterpret_cast<DWORD_PTR>(this));
}

void CLinkEventQueue::Detach(CZodovComm_Common& link) {
    link.SetEventCallback(nullptr, 0);
}

void CLinkEventQueue::Append(const LINK_EVENT& event) {
    // The copy is made before the lock is taken, which keeps the time under the lock short.
    auto entry = std::make_unique<QueuedLinkEvent>();
    entry->event = event;
    if (CarriesPayload(event)) {
        entry->payload.assign(event.Payload(), event.Payload() + event.dwPayloadLen);
        entry->hasPayload = true;
    } else if (event.dwEvent != LINK_EV_REMOTE && event.dwEvent != LINK_EV_PROTOCOL_FILE) {
        // No payload to keep: nothing may point into the delivered record.
        entry->event.dwParam = 0;
        entry->event.dwPayloadLen = 0;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.push_back(std::move(entry));
    // An event appended while no window is set stays queued without a message. After DiscardAll
    // messages may outnumber events, so TakeFirst can return null.
    if (m_hWindow) PostMessageW(m_hWindow, WM_LINK_EVENT, 0, 0);
}

std::unique_ptr<QueuedLinkEvent> CLinkEventQueue::TakeFirst() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_events.empty()) return nullptr;
    std::unique_ptr<QueuedLinkEvent> first = std::move(m_events.front());
    m_events.pop_front();
    return first;
}

void CLinkEventQueue::DiscardAll() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.clear();
}

size_t CLinkEventQueue::Count() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_events.size();
}
