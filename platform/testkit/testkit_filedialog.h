// The test kit's answer to the open and save file dialogs of the layer:
// what the dialog offered, then a name typed and OK clicked, as a user would.
#pragma once
#pragma GCC visibility push(default)

#include "testkit/testkit.h"
#include "win/types.h"

#include <string>
#include <vector>

namespace qx::testkit {

struct FileDialogSeen {
    bool seen = false;
    std::u16string title;
    std::u16string proposedName;       // the name box as the dialog opened
    std::vector<std::u16string> types; // the "Files of type" entries
    int selectedType = -1;
};

// Answers the next modal loop, which must be a file dialog: types the name
// (a full path or one relative to the shown folder) and clicks OK; an empty
// name clicks Cancel.
void AnswerFileDialog(const std::u16string& name, FileDialogSeen* seen = nullptr);
// Types the name and clicks OK on the next file dialog, and answers the
// question it asks then (a file of that name exists) with the button
// (IDYES, IDNO); question receives what it asked. After No the dialog,
// open for another name, is cancelled. Answers registered after this call
// and before the dialog runs come after those two.
void AnswerFileDialogAndQuestion(const std::u16string& name, int button, MessageBoxSeen* question,
                                 FileDialogSeen* seen = nullptr);
// The same on a file dialog that is open now (inside an answer of the test's
// own sequence, say).
void AnswerFileDialogNow(HWND dialog, const std::u16string& name, FileDialogSeen* seen = nullptr);

} // namespace qx::testkit

#pragma GCC visibility pop
