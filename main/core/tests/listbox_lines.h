// The lines of a list box, for the dialog tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace listbox_lines {

inline std::vector<std::u16string> Lines(HWND list) {
    std::vector<std::u16string> out;
    for (int i = 0, n = (int)::SendMessageW(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
        std::u16string s((size_t)::SendMessageW(list, LB_GETTEXTLEN, (WPARAM)i, 0), u'\0');
        ::SendMessageW(list, LB_GETTEXT, (WPARAM)i, (LPARAM)s.data());
        out.push_back(s);
    }
    return out;
}

} // namespace listbox_lines
