// The application's option commands: automatic saving, the standard
// directories and the about box.
#include "aboutdlg.h"
#include "autosavedlg.h"
#include "dirsettingsdlg.h"
#include "zodovmdi.h"

#include <algorithm>
#include <climits>
#include <cstring>

void CZodovMDIApp::OnAutoSaveSettings() {
    BOOL frameEnable = m_dwAutoSaveFrameEnable != 0;
    BOOL timeEnable = m_dwAutoSaveTimeEnabled != 0;
    int frameNo = (int)std::min<DWORD>(m_dwAutoSaveFrameNo, INT_MAX);
    unsigned hours = m_dwAutoSaveTimeHour, days = m_dwAutoSaveTimeDay;
    __time64_t time = 0;
    static_assert(sizeof time == sizeof m_dwAutoSaveTime);
    memcpy(&time, m_dwAutoSaveTime, sizeof time);
    CTrcASaveDlg dlg(m_pMainWnd);
    if (dlg.Run(frameEnable, m_strAutoSavePath, frameNo, timeEnable, hours, days, time) != IDOK) return;
    m_dwAutoSaveFrameEnable = frameEnable ? 1 : 0;
    m_dwAutoSaveFrameNo = (DWORD)frameNo;
    m_dwAutoSaveTimeEnabled = timeEnable ? 1 : 0;
    m_dwAutoSaveTimeHour = hours;
    m_dwAutoSaveTimeDay = days;
    memcpy(m_dwAutoSaveTime, &time, sizeof time);
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"AutoSave")) return;
    reg.WriteDword(u"AutoSaveFrameEnable", m_dwAutoSaveFrameEnable);
    reg.WriteString(u"AutoSavePath", m_strAutoSavePath);
    reg.WriteDword(u"AutoSaveFrameNo", m_dwAutoSaveFrameNo);
    reg.WriteDword(u"AutoSaveTimeEnabled", m_dwAutoSaveTimeEnabled);
    reg.WriteDword(u"AutoSaveTimeHour", m_dwAutoSaveTimeHour);
    reg.WriteDword(u"AutoSaveTimeDay", m_dwAutoSaveTimeDay);
    reg.WriteBinary(u"AutoSaveTime", m_dwAutoSaveTime, sizeof m_dwAutoSaveTime);
}

void CZodovMDIApp::OnStandardDirectories() {
    CStandardDir dlg(m_pMainWnd);
    if (dlg.Run(m_strHmpDir, m_strQtfDir, m_strHcnDir, m_strFltDir) != IDOK) return;
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"Directory")) return;
    reg.WriteString(u"HmpDir", m_strHmpDir);
    reg.WriteString(u"HcnDir", m_strHcnDir);
    reg.WriteString(u"QtfDir", m_strQtfDir);
    reg.WriteString(u"FltDir", m_strFltDir);
}

void CZodovMDIApp::OnAppAbout() {
    CAboutDlg dlg(m_pMainWnd);
    dlg.DoModal();
}
