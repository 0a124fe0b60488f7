// What a program tells at its end of the settings it could not keep: the
// changes the store could not write and the damaged store files it set
// aside (CWinApp::ExitInstance of the program's application runs it once,
// after the recent-file list and every held change were written).
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

// The framework's texts, in English; a program's string table gives them in
// its language. %1 the file, %2 why, %3 where the damaged file is kept.
#define AFX_IDP_SETTINGS_NOT_WRITTEN 0xF130
#define AFX_IDP_SETTINGS_SET_ASIDE 0xF131
#define AFX_IDP_SETTINGS_NOT_SET_ASIDE 0xF132
#define AFX_IDS_SETTINGS_IN_USE 0xF133
#define AFX_IDS_SETTINGS_DISK_FULL 0xF134
#define AFX_IDS_SETTINGS_ACCESS_DENIED 0xF135
#define AFX_IDS_SETTINGS_NO_LOCKS 0xF136

namespace qx {

// Tells, in message boxes, each settings file a change could not be written
// to and each found damaged and set aside since the last time, through the
// program's own teller when it gave one; TRUE when there was nothing to tell.
BOOL TellSettingsNotKept();
// A program that tells them its own way gives its function (null: the
// framework's texts again); the previous one.
using SettingsTeller = BOOL (*)();
SettingsTeller SetSettingsTeller(SettingsTeller teller);
// The end of a program's settings: every held change tried once more, what
// is still held forgotten, then TellSettingsNotKept. For a program without an application object of its
// own; CWinApp::ExitInstance runs it for the program's application.
void EndProgramSettings();

} // namespace qx

#pragma GCC visibility pop
