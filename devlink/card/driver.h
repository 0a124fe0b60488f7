// The card's kernel driver as the card link sees it: CDriver holds the
// device handle and wraps DeviceIoControl; CNIZodov opens the WDM or the
// VxD driver, creates the wake-up object the driver signals once per
// record, runs the poll thread on it and registers it with the driver.
#pragma once

#include "cardioctl.h"
#include "cardpoll.h"

#define CARD_PATH_MAX 259 // 258 characters and the NUL

class CDriver {
public:
    CDriver();
    virtual ~CDriver();
    CDriver(const CDriver&) = delete;
    CDriver& operator=(const CDriver&) = delete;

    // Opens the device without access rights and without sharing; keeps the
    // path on success.
    virtual BOOL Open(LPCWSTR lpszPath);
    virtual void Close();
    virtual BOOL IsOpen() const;

    // FALSE at once while closed. *pdwOut: the output size in, the byte count
    // returned out (0 on failure, the last error being the call's).
    BOOL Control(DWORD dwCode, void* pIn, DWORD dwIn, void* pOut, DWORD* pdwOut);

protected:
    WCHAR m_szPath[CARD_PATH_MAX];
    HANDLE m_hDevice;
};

class CNIZodov : public CDriver, public CCardPollThread {
public:
    CNIZodov();
    ~CNIZodov() override;

    // Opens the driver (VxD or WDM); with start events also creates the
    // wake-up object, starts the poll thread on it and registers it. The
    // result is the registration's; FALSE when the driver cannot be opened.
    BOOL OpenDriver(BOOL bStartEvents, BOOL bVxD);
    // Unregisters when registered, then closes the handle.
    void CloseDriver();
    void Close() override { CloseDriver(); }

    BOOL QueryVersion(void* pBuffer, DWORD* pdwSize);
    BOOL SetTraceMode(CARD_TRACE_MODE (&modes)[CARD_MAX_RESOURCES]);
    BOOL GetResources(CARD_RESOURCE (&resources)[CARD_MAX_RESOURCES]);
    BOOL ReadRecord(void* pBuffer, DWORD* pdwSize);
    BOOL RegisterEvent();
    BOOL UnregisterEvent();

    BOOL IsVxD() const { return m_bVxD; }
    BOOL IsRegistered() const { return m_bRegistered; }

protected:
    // The unregistration, the stop of the poll thread and the close, in this
    // order; a derived class runs it first in its destructor, so that the
    // poll thread never enters a half-destroyed object.
    void Shutdown();
    // One wake-up of the driver's object, on the poll thread.
    virtual void OnDriverEvent() {}

    BOOL OnEvent(DWORD index) override;

private:
    // The wake-up handle in the form the driver takes it.
    DWORD GetRing0Handle(HANDLE hEvent);

    BOOL m_bVxD;
    BOOL m_bRegistered;
    DWORD m_adwRegister[2]; // wake-up handle as the driver gets it, second word
};
