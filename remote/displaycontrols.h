// The tester's display inside the remote windows: a static control that
// shows the last converted picture stretched over itself, a plain default
// picture while the tester is not in remote mode, and tells the soft-key
// zone of a point. CZodovBmpDisplay shows the monochrome displays (set bits
// dark on light), CZodovBmpColorDisplay the 16-colour display.
#pragma once

#include "displayparams.h"
#include "pictureconvert.h"

#include <afxwin.h>

class CZodovDisplayBase : public CStatic {
public:
    ~CZodovDisplayBase() override;
    CZodovDisplayBase(const CZodovDisplayBase&) = delete;
    CZodovDisplayBase& operator=(const CZodovDisplayBase&) = delete;

    // FALSE: back to the default picture, the control repainted; TRUE does
    // nothing.
    void ResetPicture(BOOL on);
    // Soft-key zone 0, 1 or 2 of a client point in the lowest text line of
    // the display, or -1.
    int HitSoftKey(int x, int y);
    BOOL ShowsDefaultPicture() const { return m_hPicture == m_hDefault; }

    HBITMAP m_hPicture = nullptr; // what the control paints
    HBITMAP m_hDefault = nullptr;
    RECT m_rcWindow = {};
    int m_nScale;
    DISPLAY_PARAMS m_params = {};

protected:
    CZodovDisplayBase(HBITMAP defaultPicture, int scale);
    // The new picture replaces the current one, which is deleted unless it
    // is the default picture.
    void ReplacePicture(HBITMAP picture);
    // Paints the current picture with the colours a monochrome picture's
    // set (background) and clear (text) bits take; scaled: the whole picture
    // at scale times its size, else the framed layout's display part over
    // the window less 3 pixels.
    void PaintPicture(COLORREF on, COLORREF off, bool scaled);
};

class CZodovBmpDisplay : public CZodovDisplayBase {
public:
    CZodovBmpDisplay();

    BOOL BuildPicture(const BYTE* bands);
    BOOL BuildFramedPicture(const BYTE* bands);

    MonoBits m_bits = {};

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void ShowRows(SIZE size);
};

class CZodovBmpColorDisplay : public CZodovDisplayBase {
public:
    CZodovBmpColorDisplay();

    // The state record's colour image and its palette (16 times red, green,
    // blue).
    BOOL BuildPicture(const BYTE* image, const BYTE* palette);

    BYTE m_bits[PICTURE_COLOR_BITS_SIZE] = {};

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
