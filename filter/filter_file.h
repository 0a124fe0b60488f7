// Filter files (.flt): one FILTER_SETTINGS record written byte for byte, no
// header and no checksum; the size tells the layout. Files of the two older
// layouts (61260 and 72327 bytes) are converted when they are loaded.
//
// What the operations ask of the user (the file dialogs and the loader's
// three questions) goes through FilterFilePrompts, so that the record logic
// does not depend on the windows that show them.
#pragma once

#include "filter_settings.h"
#include "resource.h"

#include <string>

namespace qx {

// The user's side of loading and saving filter files.
class FilterFilePrompts {
public:
    enum Icon { kInformation, kQuestion, kExclamation, kError };
    virtual ~FilterFilePrompts() = default;
    // A question with the buttons OK and Cancel: id is its string id in the
    // filter library's string table, text its text. True for OK.
    virtual bool AskOkCancel(UINT id, const std::u16string& text, Icon icon) = 0;
    // The open and save dialogs (default extension kFilterFileExtension,
    // filter kFilterFileFilter, no initial name, `folder` as the initial
    // folder; open requires an existing file, save asks before it overwrites
    // and refuses read-only files): the chosen path, or empty for Cancel.
    virtual std::u16string ChooseOpenPath(LPCWSTR folder) = 0;
    virtual std::u16string ChooseSavePath(LPCWSTR folder) = 0;
    // Tells why nothing was done, or why a save failed (OK only): id is its string id, text the
    // text with its inserts, icon the box's. Without a user interface nothing is shown.
    virtual void Tell(UINT id, const std::u16string& text, Icon icon) {
        (void)id;
        (void)text;
        (void)icon;
    }
};

inline constexpr char16_t kFilterFileExtension[] = u"flt";
inline constexpr char16_t kFilterFileFilter[] = u"Filter Files (*.flt)|*.flt|All Files (*.*)|*.*||";

// The prompts used by a CFilterFile made without any (and so by LoadFilt).
// Until the user interface installs its own, every question is answered
// with OK and every file dialog is cancelled.
FilterFilePrompts& CurrentFilterFilePrompts();
// Installs prompts for the whole library; null restores the built-in ones.
void SetFilterFilePrompts(FilterFilePrompts* prompts);

} // namespace qx

class CFilter {};

class CFilterFile : public CFilter {
public:
    // The prompts must outlive the object; null uses CurrentFilterFilePrompts().
    explicit CFilterFile(qx::FilterFilePrompts* prompts = nullptr);

    // Asks for a file name and writes the record there. FALSE on Cancel or
    // when the file could not be written completely (an existing file is
    // then left as it was, and the prompts are told the path and why).
    BOOL SaveDialog(const FILTER_SETTINGS* settings, LPCWSTR folder);
    // Asks for a file name and loads it (LoadFile).
    BOOL OpenDialog(FILTER_SETTINGS* settings, LPCWSTR folder);
    // Reads, converts and takes over a filter file into the record, asking
    // the loader's questions; TRUE when the record was replaced. A file
    // whose size is none of the three layouts' is no filter file: that is
    // told with its path, and nothing is loaded.
    BOOL LoadFile(FILTER_SETTINGS* settings, LPCWSTR path);

    // The write step of SaveDialog: the record goes to a new temporary file
    // in the target's folder, which replaces the target only once it has
    // been written, flushed and closed.
    static BOOL SaveFile(const FILTER_SETTINGS* settings, LPCWSTR path);
    // The steps of LoadFile after the file was read: the file's `size`
    // bytes are in `buffer`, which holds kFilterLayout1Size bytes. FALSE
    // without a question for a size that is no layout's.
    BOOL TakeOver(FILTER_SETTINGS* settings, BYTE* buffer, UINT size);

    // Converts a 61260-byte record in the buffer into the 72327-byte layout
    // in place; returns 72327, or 0 when size is not 61260 or the buffer
    // (capacity bytes) cannot hold the result.
    static UINT ConvertLayout0(BYTE* buffer, UINT size, UINT capacity);
    // Converts a 72327-byte record in the buffer into the current layout in
    // its first 63891 bytes; returns 63891, or 0 when size is not 72327.
    static UINT ConvertLayout1(BYTE* buffer, UINT size);

    // Whether a file of this size is a filter file of some version.
    static bool IsLayoutSize(UINT size);

private:
    bool Ask(UINT id, qx::FilterFilePrompts::Icon icon);
    qx::FilterFilePrompts& Prompts() const;

    qx::FilterFilePrompts* prompts_;
};
