/*
 * Answers a file dialog from a handler queued with OnNextModal: it notes what the dialog shows,
 * then enters the name and clicks OK, or Cancel for an empty name.
 */
#include "testkit/testkit_filedialog.h"

#include "testkit/testkit.h"
#include "ui/commdlg.h"
#include "ui/dialogs.h"

namespace qx::testkit {

void AnswerFileDialog(const std::u16string& name, FileDialogSeen* seen) {
    // The handler holds its own copy of name, but seen must stay valid until it has run.
    OnNextModal([name, seen](HWND dialog) { AnswerFileDialogNow(dialog, name, seen); });
}

void AnswerFileDialogAndQuestion(const std::u16string& name, int button, MessageBoxSeen* question,
                                 FileDialogSeen* seen) {
    OnNextModal([name, button, question, seen](HWND dialog) {
        // Queued ahead of the click on OK, so that the answer is ready when the question comes up.
        AnswerMessageBox(button, question);
        // After No the dialog waits for another name: it is cancelled.
        if (button != IDYES) OnNextModal([](HWND again) { Click(::GetDlgItem(again, IDCANCEL)); });
        AnswerFileDialogNow(dialog, name, seen);
    });
}

void AnswerFileDialogNow(HWND dialog, const std::u16string& name, FileDialogSeen* seen) {
    if (seen) {
        seen->seen = true;
        seen->title = Text(dialog);
        seen->proposedName = Text(::GetDlgItem(dialog, edt1));
        HWND types = ::GetDlgItem(dialog, cmb1);
        for (int i = 0, n = (int)::SendMessageW(types, CB_GETCOUNT, 0, 0); i < n; ++i) {
            WCHAR text[256] = {};
            // 255 characters and the terminator just fit; a longer text is stored as an empty
            // entry, which keeps selectedType in step with types.
            if (::SendMessageW(types, CB_GETLBTEXTLEN, (WPARAM)i, 0) < 256)
                ::SendMessageW(types, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
            seen->types.push_back(text);
        }
        seen->selectedType = (int)::SendMessageW(types, CB_GETCURSEL, 0, 0);
    }
    if (name.empty()) {
        Click(::GetDlgItem(dialog, IDCANCEL));
        return;
    }
    ::SetDlgItemTextW(dialog, edt1, name.c_str());
    Click(::GetDlgItem(dialog, IDOK));
}

} // namespace qx::testkit
