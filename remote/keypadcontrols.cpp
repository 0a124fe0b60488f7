/*
 * Adds a timed pressed look to the keypad button and a blink sequence to the LED. SetState lays
 * down the steps, and Tick counts the current one down, then applies its mode and moves on.
 */
#include "keypadcontrols.h"

BEGIN_MESSAGE_MAP(CAButtonST, CButtonST2)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CAButtonST::Flash(UINT milliseconds) {
    if (m_nFlashTimer) return FALSE;
    m_nFlashTimer = SetTimer(KEYPAD_FLASH_TIMER, milliseconds, nullptr);
    if (m_nFlashTimer) SendMessage(BM_SETSTATE, TRUE, 0);
    return TRUE;
}

void CAButtonST::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != KEYPAD_FLASH_TIMER) {
        CButtonST2::OnTimer(nIDEvent);
        return;
    }
    SendMessage(BM_SETSTATE, FALSE, 0);
    KillTimer(KEYPAD_FLASH_TIMER);
    m_nFlashTimer = 0;
}

void CAButtonST::OnDestroy() {
    if (m_nFlashTimer) {
        KillTimer(KEYPAD_FLASH_TIMER);
        m_nFlashTimer = 0;
    }
    CButtonST2::OnDestroy();
}

void CALed::SetState(int state) {
    m_bBlinking = FALSE;
    m_nStepCount = 0;
    m_nStep = 0;
    // Tested first, because -1 also has bits in 0xF0 and would blink.
    if (state == LED_STATE_DISABLED) {
        SetLed(m_nLedColor, ID_LED_DISABLED, m_nLedShape);
    } else if (state & 0xF0) {
        SetLed(m_nLedColor, ID_LED_ON, m_nLedShape);
        // State 0x21 starts lit, goes dark after 2 ticks, lights again after 1 more, and repeats.
        AddStep((state >> 4) & 15, ID_LED_OFF);
        AddStep(state & 15, ID_LED_ON);
        m_bBlinking = TRUE;
    } else {
        SetLed(m_nLedColor, state == 0 ? ID_LED_OFF : ID_LED_ON, m_nLedShape);
    }
}

BOOL CALed::AddStep(int ticks, int mode) {
    if (m_nStepCount >= LED_MAX_STEPS) return FALSE;
    m_steps[m_nStepCount++] = Step{BYTE(ticks), BYTE(ticks), UINT(mode)};
    return TRUE;
}

void CALed::Tick() {
    if (m_nStepCount == 0) return;
    Step& step = m_steps[m_nStep];
    // A count of 0 wraps to 255 here, which is why a zero nibble lasts 256 ticks.
    if (step.nTicksLeft-- != 1) return;
    step.nTicksLeft = step.nTicks;
    SetLed(m_nLedColor, step.nMode, m_nLedShape);
    m_nStep = (m_nStep + 1) % m_nStepCount;
}
