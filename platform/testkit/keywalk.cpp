// The key walk of a dialog: Tab and Shift+Tab rounds over every page its
// tab strips show, then Escape. It runs as a coroutine that waits, after
// each key, until the program has handled it: in a modal loop one answer
// a key, at the top level of a test one pump a key.
#include "testkit/testkit_keywalk.h"

#include "testkit/testkit.h"
#include "ui/dlg_modal.h"
#include "ui/ui.h"
#include "win/rect.h"

#include <algorithm>
#include <coroutine>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace qx::testkit {

namespace {

DWORD StyleOf(HWND h) {
    return (DWORD)::GetWindowLongW(h, GWL_STYLE);
}

std::u16string ClassName(HWND h) {
    WCHAR name[64] = {};
    ::GetClassNameW(h, name, 64);
    std::u16string s = name;
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = (char16_t)(c + 32);
    return s;
}

bool IsRadio(HWND h) {
    const DWORD type = StyleOf(h) & BS_TYPEMASK;
    return ClassName(h) == u"button" && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

bool IsStrip(HWND h) {
    return ClassName(h) == u"systabcontrol32";
}

bool Inside(HWND dialog, HWND w) {
    return w && (w == dialog || ::IsChild(dialog, w));
}

// How the user names a control in a fault: its class, id and text.
std::string Name(HWND h) {
    if (!h) return "nothing";
    std::string name;
    for (char16_t c : ClassName(h))
        name += c < 0x80 ? (char)c : '?';
    name += " " + std::to_string(::GetDlgCtrlID(h));
    std::string text;
    for (char16_t c : Text(h))
        text += c < 0x80 ? (char)c : '?';
    if (!text.empty()) name += " \"" + text.substr(0, 30) + "\"";
    return name;
}

// Enabled with every window between it and the dialog.
bool EnabledInDialog(HWND control, HWND dialog) {
    for (HWND w = control; w && w != dialog; w = ::GetParent(w))
        if (StyleOf(w) & WS_DISABLED) return false;
    return true;
}

void AddStops(HWND dialog, HWND parent, std::vector<HWND>& out, bool& groupStops) {
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!SeenByUser(c, dialog) || !EnabledInDialog(c, dialog)) continue;
        if (::GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            AddStops(dialog, c, out, groupStops);
            continue;
        }
        const DWORD style = StyleOf(c);
        if (IsRadio(c)) {
            // The group's first button decides whether the group is a stop.
            if ((style & WS_GROUP) || out.empty() || !IsRadio(out.back()))
                groupStops = (style & WS_TABSTOP) != 0;
            if (groupStops) out.push_back(c);
            continue;
        }
        if (style & WS_TABSTOP) out.push_back(c);
    }
}

// Each stop stands for itself, a radio button for the first of its group.
std::map<HWND, HWND> StopNames(const std::vector<HWND>& stops) {
    std::map<HWND, HWND> name;
    HWND group = nullptr;
    for (HWND h : stops) {
        const bool radio = IsRadio(h);
        if (!radio || !group || (StyleOf(h) & WS_GROUP)) group = radio ? h : nullptr;
        name[h] = radio ? group : h;
    }
    return name;
}

// The stop that is or holds the focus window (a combo box for its edit
// part), null when none.
HWND Holder(const std::map<HWND, HWND>& names, HWND focus) {
    for (const auto& [stop, name] : names)
        if (focus && (stop == focus || ::IsChild(stop, focus))) return name;
    return nullptr;
}

// What the user sees of the dialog's pages: the stops, each named by its id
// and the templates of the windows around it.
std::string PageState(HWND dialog) {
    std::set<std::string> ids;
    for (HWND h : ReachableStops(dialog)) {
        std::string path;
        for (HWND w = h; w && w != dialog; w = ::GetParent(w))
            path +=
                std::to_string(::GetDlgCtrlID(w)) + "/" + std::to_string(qx::ui::DialogTemplateIdOf(w)) + " ";
        ids.insert(path);
    }
    std::string state;
    for (const std::string& id : ids)
        state += id + ";";
    return state;
}

// The tab strips the user can reach, the outer ones first.
std::vector<HWND> Strips(HWND dialog) {
    std::vector<std::pair<int, HWND>> strips;
    for (HWND h : ReachableStops(dialog))
        if (IsStrip(h)) {
            int depth = 0;
            for (HWND w = h; w && w != dialog; w = ::GetParent(w))
                ++depth;
            strips.emplace_back(depth, h);
        }
    std::stable_sort(strips.begin(), strips.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<HWND> out;
    for (const auto& s : strips)
        out.push_back(s.second);
    return out;
}

// ---- the coroutine and what resumes it ----

struct WalkTask {
    struct promise_type {
        WalkTask get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

struct Driver {
    HWND modal = nullptr; // the modal window whose loop runs the walk; null: the top level
    std::coroutine_handle<> pending;

    void Schedule(std::coroutine_handle<> h) {
        if (!modal) {
            pending = h;
            return;
        }
        const HWND window = modal;
        OnNextModal([h, window](HWND) {
            h.resume();
            // The loop looks for the next answer only when it wakes.
            ::PostMessageW(window, WM_NULL, 0, 0);
        });
        ::PostMessageW(window, WM_NULL, 0, 0);
    }
};

// Waits until the program has handled the key just pressed.
struct Handled {
    Driver* driver;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { driver->Schedule(h); }
    void await_resume() const noexcept {}
};

struct Walk {
    HWND dialog = nullptr;
    KeyWalkOptions options;
    std::vector<std::string> faults;

    void Fault(const std::string& what) {
        // The same fault on every page is told once.
        if (std::find(faults.begin(), faults.end(), what) == faults.end()) faults.push_back(what);
    }

    void Check(UINT key, UINT modifiers) {
        if (!options.check) return;
        const std::string fault = options.check({dialog, ::GetFocus(), key, modifiers});
        if (!fault.empty()) Fault(fault);
    }

    // One round's faults: stops missed or met twice.
    void Round(const std::map<HWND, HWND>& names, const std::vector<HWND>& met, const char* key) {
        std::map<HWND, int> count;
        for (HWND h : met)
            ++count[h];
        for (const auto& [stop, name] : names)
            if (stop == name && count[name] != 1)
                Fault(std::string(key) + ": " + Name(name) + " met " + std::to_string(count[name]) +
                      "x a round");
    }
};

WalkTask Run(std::shared_ptr<Driver> d, std::shared_ptr<Walk> w,
             std::function<void(std::vector<std::string>)> done) {
    // A dialog with no control to use may leave the keys nowhere.
    const HWND opened = ::GetFocus();
    if (opened ? !Inside(w->dialog, opened) : !ReachableStops(w->dialog).empty())
        w->Fault("the dialog opened without the keys: " + Name(opened));
    std::set<std::string> visited;
    std::vector<int> left; // per strip level: Ctrl+Tab presses still to make
    bool visit = true;
    int pages = 0;
    for (;;) {
        // A round of Tab, then one of Shift+Tab, each from the focus back to it.
        for (const bool back : {false, true}) {
            if (!visit || !visited.insert(PageState(w->dialog) + (back ? "back" : "")).second) continue;
            const UINT modifiers = back ? kShift : 0;
            const std::string key = back ? "Shift+Tab" : "Tab";
            const std::vector<HWND> stops = ReachableStops(w->dialog);
            if (stops.empty()) continue;
            const std::map<HWND, HWND> names = StopNames(stops);
            HWND first = Holder(names, ::GetFocus());
            std::vector<HWND> met;
            bool round = false;
            for (int press = 0; press <= w->options.maxKeys && !round; ++press) {
                PressKey(VK_TAB, modifiers);
                co_await Handled{d.get()};
                const HWND focus = ::GetFocus();
                w->Check(VK_TAB, modifiers);
                if (!Inside(w->dialog, focus)) {
                    w->Fault(key + ": the keys left the dialog for " + Name(focus));
                    break;
                }
                const HWND holder = Holder(names, focus);
                if (!holder) {
                    w->Fault(key + ": " + Name(focus) +
                             (SeenByUser(focus, w->dialog) ? " took the keys, not a tab stop"
                                                           : " took the keys, the user cannot see it"));
                    continue;
                }
                if (!first)
                    first = holder;
                else
                    met.push_back(holder);
                round = holder == first && !met.empty();
            }
            if (!round) {
                w->Fault(key + ": the keys did not come round in " + std::to_string(w->options.maxKeys) +
                         " presses");
                continue;
            }
            w->Round(names, met, key.c_str());
        }
        visit = false;
        // The next page: the inner strips go round for each page of the
        // outer ones.
        std::vector<HWND> strips = Strips(w->dialog);
        while (left.size() < strips.size()) {
            HWND strip = strips[left.size()];
            const int count = (int)::SendMessageW(strip, TCM_GETITEMCOUNT, 0, 0);
            const int cur = (int)::SendMessageW(strip, TCM_GETCURSEL, 0, 0);
            left.push_back(count <= 0 ? 0 : cur < 0 ? count : count - 1);
        }
        left.resize(std::min(left.size(), strips.size()));
        while (!left.empty() && left.back() == 0)
            left.pop_back();
        if (left.empty()) break;
        if (++pages > w->options.maxPages) {
            w->Fault("more than " + std::to_string(w->options.maxPages) + " pages");
            break;
        }
        --left.back();
        HWND strip = strips[left.size() - 1];
        const int before = (int)::SendMessageW(strip, TCM_GETCURSEL, 0, 0);
        ::SetFocus(strip);
        PressKey(VK_TAB, kCtrl);
        co_await Handled{d.get()};
        w->Check(VK_TAB, kCtrl);
        if (!::IsWindow(strip) || (int)::SendMessageW(strip, TCM_GETCURSEL, 0, 0) == before) {
            w->Fault("Ctrl+Tab did not turn the page of " + Name(strip));
            break;
        }
        // The inner strips are new: their rounds start again.
        visit = true;
    }
    if (!w->options.closeByEscape) {
        done(w->faults);
        co_return;
    }
    // Escape from inside the innermost page, where there is one.
    const std::vector<HWND> stops = ReachableStops(w->dialog);
    HWND from = nullptr;
    int deepest = -1;
    for (HWND h : stops) {
        int depth = 0;
        for (HWND p = h; p && p != w->dialog; p = ::GetParent(p))
            ++depth;
        if (depth > deepest) deepest = depth, from = h;
    }
    if (from) ::SetFocus(from);
    if (d->modal) {
        // The loop handles the key once the answer has returned.
        done(w->faults);
        PressKey(VK_ESCAPE);
        co_return;
    }
    PressKey(VK_ESCAPE);
    co_await Handled{d.get()};
    if (::IsWindow(w->dialog) && ::IsWindowVisible(w->dialog))
        w->Fault("Escape from " + Name(from) + " left the dialog open");
    else
        w->Check(VK_ESCAPE, 0);
    done(w->faults);
}

} // namespace

bool SeenByUser(HWND control, HWND dialog) {
    if (!control || !Inside(dialog, control)) return false;
    RECT r;
    if (!::GetWindowRect(control, &r)) return false;
    for (HWND w = control; w != dialog; w = ::GetParent(w)) {
        if (!(StyleOf(w) & WS_VISIBLE)) return false;
        HWND parent = ::GetParent(w);
        if (!parent) return false;
        if (StyleOf(parent) & (WS_HSCROLL | WS_VSCROLL)) continue;
        RECT client;
        ::GetClientRect(parent, &client);
        ::MapWindowPoints(parent, nullptr, (POINT*)&client, 2);
        if (!::IntersectRect(&r, &r, &client)) return false;
    }
    return true;
}

std::vector<HWND> ReachableStops(HWND dialog) {
    std::vector<HWND> stops;
    bool groupStops = false;
    AddStops(dialog, dialog, stops, groupStops);
    return stops;
}

void KeyWalkInModal(HWND modal, KeyWalkOptions options, std::function<void(std::vector<std::string>)> done) {
    auto d = std::make_shared<Driver>();
    d->modal = modal;
    auto w = std::make_shared<Walk>();
    w->dialog = modal;
    w->options = std::move(options);
    Run(d, w, std::move(done));
    ::PostMessageW(modal, WM_NULL, 0, 0);
}

std::vector<std::string> KeyWalk(HWND dialog, const KeyWalkOptions& options) {
    auto d = std::make_shared<Driver>();
    auto w = std::make_shared<Walk>();
    w->dialog = dialog;
    w->options = options;
    bool ended = false;
    std::vector<std::string> faults;
    Run(d, w, [&](std::vector<std::string> f) {
        faults = std::move(f);
        ended = true;
    });
    // Each key was pumped as it was pressed; the walk goes on from there.
    while (!ended && d->pending) {
        Pump();
        std::coroutine_handle<> h = std::exchange(d->pending, nullptr);
        h.resume();
    }
    if (!ended) faults.push_back("the walk stopped before its end");
    return faults;
}

} // namespace qx::testkit
