// Settings of the configuration editor, under its key in HKEY_LOCAL_MACHINE
// (the key the options page keeps its histories in). Pages read them here,
// never from a key of their own.
#pragma once

#include <afxwin.h>

extern const WCHAR kHcfgEditorSettingsKey[];

// The string value pszName of the editor's key; pszDefault when the key or
// the value is missing, empty or not a string.
CString HcfgReadEditorSetting(LPCWSTR pszName, LPCWSTR pszDefault);

// What a password cell left shorter than its minimum is filled from, digit
// by digit: the value "PasswordFiller", by default these digits.
#define HCFG_PASSWORD_FILLER u"90817263"
CString HcfgPasswordFiller();
