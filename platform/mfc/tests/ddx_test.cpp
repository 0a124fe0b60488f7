// Dialog data exchange against controls that answer as the real ones:
// every DDX kind both ways, and failed conversions and validations as the
// user sees them (the prompt, the focus and selection, UpdateData FALSE).
#include "mfccore_test_support.h"

using namespace mfctest;

namespace ddx_test {

namespace {

// DDX_Radio is given just the first button of its group. Where the group ends is decided by the
// window styles in Build, not by these numbers.
enum {
    IDC_NAME = 100,
    IDC_INT,
    IDC_UINT,
    IDC_LONG,
    IDC_DWORD,
    IDC_BYTE,
    IDC_SHORT,
    IDC_FLOAT,
    IDC_DOUBLE,
    IDC_CHECK,
    IDC_RADIO1,
    IDC_RADIO2,
    IDC_RADIO3,
    IDC_AFTER_GROUP,
    IDC_LIST,
    IDC_LIST_INDEX,
    IDC_COMBO,
    IDC_COMBO_EXACT,
    IDC_COMBO_INDEX,
    IDC_SLIDER,
    IDC_DATE,
    IDC_CONTROL
};

// A plain window with one member for each kind of exchange. The starting values are what the
// loading test expects to find in the controls, so a change here has to be made there too. Some
// were chosen to need their type's full range: 4000000000 is too big for a signed int, and 200 for
// a signed byte.
class CForm : public CWnd {
public:
    CString m_name = u"Line A";
    int m_int = -12;
    UINT m_uint = 7;
    long m_long = 100000;
    DWORD m_dword = 4000000000u;
    BYTE m_byte = 200;
    short m_short = -300;
    float m_float = 2.5f;
    double m_double = 0.125;
    int m_check = 1;
    int m_radio = 2;
    // Only the beginning of "beta": DDX_LBString selects by prefix when it loads, and saving
    // replaces this with the item's full text.
    CString m_listString = u"be";
    int m_listIndex = 1;
    CString m_combo = u"tw";
    CString m_comboExact = u"two";
    int m_comboIndex = 0;
    int m_slider = 33;
    CTime m_date = CTime(2024, 3, 5, 10, 20, 30);
    CWnd m_control;
    // Counts the EN_CHANGE notifications of the name edit that reach this window; the tests use it
    // to see whether the exchange is silent.
    int changes = 0;

    // Which validations DoDataExchange applies.
    bool validate = true;

    // Makes the window and a child for every id the exchange uses. It has to run before
    // UpdateData, because a missing control makes the exchange fail.
    void Build() {
        ASSERT_TRUE(CreateEx(0, AFX_WND, u"form", WS_POPUP | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr));
        for (int id :
             {IDC_NAME, IDC_INT, IDC_UINT, IDC_LONG, IDC_DWORD, IDC_BYTE, IDC_SHORT, IDC_FLOAT, IDC_DOUBLE})
            MakeControl(this, u"TestEdit", id);
        MakeControl(this, u"TestCheck", IDC_CHECK);
        // WS_GROUP starts a group, and the next control with it ends that group. The first three
        // buttons therefore belong together and the fourth, made right after them, does not.
        MakeControl(this, u"TestRadio", IDC_RADIO1, WS_GROUP);
        MakeControl(this, u"TestRadio", IDC_RADIO2);
        MakeControl(this, u"TestRadio", IDC_RADIO3);
        MakeControl(this, u"TestRadio", IDC_AFTER_GROUP, WS_GROUP);
        SetItems(MakeControl(this, u"TestList", IDC_LIST), {u"alpha", u"beta", u"gamma"});
        SetItems(MakeControl(this, u"TestList", IDC_LIST_INDEX), {u"x", u"y"});
        SetItems(MakeControl(this, u"TestCombo", IDC_COMBO, CBS_DROPDOWN), {u"one", u"two", u"three"});
        // "twofold" comes before "two" on purpose: a search by prefix would stop at it, an exact
        // one must pass it over.
        SetItems(MakeControl(this, u"TestCombo", IDC_COMBO_EXACT, CBS_DROPDOWN), {u"twofold", u"two"});
        SetItems(MakeControl(this, u"TestCombo", IDC_COMBO_INDEX, CBS_DROPDOWNLIST), {u"a", u"b"});
        MakeControl(this, u"TestSlider", IDC_SLIDER);
        MakeControl(this, u"TestDate", IDC_DATE);
        MakeControl(this, u"TestEdit", IDC_CONTROL);
    }

    // Runs in both directions: UpdateData(FALSE) loads the controls, UpdateData(TRUE) saves from
    // them. A failure throws, which ends the exchange at that line, so the order here decides
    // which members have been saved by then.
    void DoDataExchange(CDataExchange* pDX) override {
        CWnd::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_CONTROL, m_control);
        DDX_Text(pDX, IDC_NAME, m_name);
        // A validation must directly follow the exchange of its own control, since a failure puts
        // the focus on the control exchanged last.
        if (validate) DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, IDC_INT, m_int);
        if (validate) DDV_MinMaxInt(pDX, m_int, -100, 100);
        DDX_Text(pDX, IDC_UINT, m_uint);
        DDX_Text(pDX, IDC_LONG, m_long);
        DDX_Text(pDX, IDC_DWORD, m_dword);
        DDX_Text(pDX, IDC_BYTE, m_byte);
        DDX_Text(pDX, IDC_SHORT, m_short);
        DDX_Text(pDX, IDC_FLOAT, m_float);
        DDX_Text(pDX, IDC_DOUBLE, m_double);
        if (validate) DDV_MinMaxDouble(pDX, m_double, 0.0, 1.5);
        DDX_Check(pDX, IDC_CHECK, m_check);
        DDX_Radio(pDX, IDC_RADIO1, m_radio);
        DDX_LBString(pDX, IDC_LIST, m_listString);
        DDX_LBIndex(pDX, IDC_LIST_INDEX, m_listIndex);
        DDX_CBString(pDX, IDC_COMBO, m_combo);
        DDX_CBStringExact(pDX, IDC_COMBO_EXACT, m_comboExact);
        DDX_CBIndex(pDX, IDC_COMBO_INDEX, m_comboIndex);
        DDX_Slider(pDX, IDC_SLIDER, m_slider);
        DDX_DateTimeCtrl(pDX, IDC_DATE, m_date);
    }

protected:
    // Reached through the message map; during an exchange the framework holds such notifications
    // back, so what is counted comes from other changes.
    afx_msg void OnNameChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CForm, CWnd)
ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()

CString Text(CWnd& w, int id) {
    CString s;
    w.GetDlgItemText(id, s);
    return s;
}

TEST(Ddx, LoadsEveryKindIntoTheControls) {
    CForm f;
    f.Build();
    ASSERT_TRUE(f.UpdateData(FALSE));
    struct {
        int id;
        const char* text;
    } texts[] = {{IDC_NAME, "Line A"},      {IDC_INT, "-12"},   {IDC_UINT, "7"},         {IDC_LONG, "100000"},
                 {IDC_DWORD, "4000000000"}, {IDC_BYTE, "200"},  {IDC_SHORT, "-300"},     {IDC_FLOAT, "2.5"},
                 {IDC_DOUBLE, "0.125"},     {IDC_COMBO, "two"}, {IDC_COMBO_EXACT, "two"}};
    // The expected texts also cover the two combo boxes: "tw" must have become the full item
    // "two".
    for (auto& t : texts)
        EXPECT_EQ(Narrow(Text(f, t.id)), t.text) << t.id;
    EXPECT_EQ(StateOf(f.GetDlgItem(IDC_CHECK)->m_hWnd).check, 1);
    // The member holds the button's position in the group, counted from 0, so 2 is the third one.
    EXPECT_EQ(StateOf(f.GetDlgItem(IDC_RADIO3)->m_hWnd).check, 1);
    EXPECT_EQ(StateOf(f.GetDlgItem(IDC_RADIO1)->m_hWnd).check, 0);
    EXPECT_EQ(StateOf(f.GetDlgItem(IDC_AFTER_GROUP)->m_hWnd).check, 0); // beyond the group
    EXPECT_EQ(StateOf(f.GetDlgItem(IDC_LIST)->m_hWnd).cursel, 1);       // "be" selects "beta"
    EXPECT_EQ(StateOf(f.GetDlgItem(IDC_LIST_INDEX)->m_hWnd).cursel, 1);
    EXPECT_EQ(StateOf(f.GetDlgItem(IDC_COMBO)->m_hWnd).cursel, 1);       // "tw" selects "two"
    EXPECT_EQ(StateOf(f.GetDlgItem(IDC_COMBO_EXACT)->m_hWnd).cursel, 1); // exact: not "twofold"
    EXPECT_EQ(StateOf(f.GetDlgItem(IDC_SLIDER)->m_hWnd).pos, 33);
    // Loading a date must also mark it as valid; the fields alone would not show that the control
    // has one.
    const ControlState& date = StateOf(f.GetDlgItem(IDC_DATE)->m_hWnd);
    EXPECT_EQ(date.timeFlag, (DWORD)GDT_VALID);
    EXPECT_EQ(date.time.wYear, 2024);
    EXPECT_EQ(date.time.wDay, 5);
    EXPECT_EQ(date.time.wMinute, 20);
    // The edit control of DDX_Control is now the member's window.
    EXPECT_EQ(f.m_control.m_hWnd, ::GetDlgItem(f.m_hWnd, IDC_CONTROL));
    EXPECT_EQ(CWnd::FromHandlePermanent(f.m_control.m_hWnd), &f.m_control);
    // Loading again sends no text that is already there (no EN_CHANGE).
    f.changes = 0;
    ASSERT_TRUE(f.UpdateData(FALSE));
    EXPECT_EQ(f.changes, 0);
    f.DestroyWindow();
}

TEST(Ddx, SavesEveryKindFromTheControls) {
    CForm f;
    f.Build();
    // Loads valid values first, so that fields a test does not touch, such as the hour of the
    // date, can be saved without failing.
    ASSERT_TRUE(f.UpdateData(FALSE));
    f.SetDlgItemText(IDC_NAME, u"Line B");
    // Blanks around a number are accepted. The numbers that follow sit at the limits of their
    // types: the largest UINT, BYTE and short, and the smallest 32-bit long.
    f.SetDlgItemText(IDC_INT, u" 42 ");
    f.SetDlgItemText(IDC_UINT, u"4294967295");
    f.SetDlgItemText(IDC_LONG, u"-2147483648");
    f.SetDlgItemText(IDC_DWORD, u"0");
    f.SetDlgItemText(IDC_BYTE, u"255");
    f.SetDlgItemText(IDC_SHORT, u"32767");
    f.SetDlgItemText(IDC_FLOAT, u"1e-3");
    f.SetDlgItemText(IDC_DOUBLE, u"1.25");
    // States such as these are set directly in the test controls, without messages. 2 is the
    // indeterminate check.
    StateOf(f.GetDlgItem(IDC_CHECK)->m_hWnd).check = 2;
    StateOf(f.GetDlgItem(IDC_RADIO3)->m_hWnd).check = 0;
    StateOf(f.GetDlgItem(IDC_RADIO1)->m_hWnd).check = 1;
    StateOf(f.GetDlgItem(IDC_LIST)->m_hWnd).cursel = 2;
    StateOf(f.GetDlgItem(IDC_LIST_INDEX)->m_hWnd).cursel = -1;
    // This text is not in the list: a drop-down combo box saves what its edit part holds.
    f.SetDlgItemText(IDC_COMBO, u"typed");
    f.SendDlgItemMessage(IDC_COMBO_INDEX, CB_SETCURSEL, 1);
    StateOf(f.GetDlgItem(IDC_SLIDER)->m_hWnd).pos = 90;
    // A reference to the control's own state, so changes made through it are seen by the next
    // exchange. It is used again below to take the date away.
    ControlState& date = StateOf(f.GetDlgItem(IDC_DATE)->m_hWnd);
    date.time.wYear = 2025;
    date.time.wMonth = 12;
    date.time.wDay = 31;

    ASSERT_TRUE(f.UpdateData(TRUE));
    EXPECT_EQ(f.m_name, u"Line B");
    EXPECT_EQ(f.m_int, 42);
    EXPECT_EQ(f.m_uint, 4294967295u);
    // Written as a subtraction because 2147483648 on its own does not fit in a 32-bit long.
    EXPECT_EQ(f.m_long, -2147483647L - 1);
    EXPECT_EQ(f.m_dword, 0u);
    EXPECT_EQ(f.m_byte, 255);
    EXPECT_EQ(f.m_short, 32767);
    EXPECT_FLOAT_EQ(f.m_float, 0.001f);
    EXPECT_DOUBLE_EQ(f.m_double, 1.25);
    EXPECT_EQ(f.m_check, 2);
    EXPECT_EQ(f.m_radio, 0);
    EXPECT_EQ(f.m_listString, u"gamma");
    EXPECT_EQ(f.m_listIndex, -1);
    EXPECT_EQ(f.m_combo, u"typed");
    EXPECT_EQ(f.m_comboIndex, 1);
    EXPECT_EQ(f.m_slider, 90);
    EXPECT_EQ(f.m_date.GetYear(), 2025);
    EXPECT_EQ(f.m_date.GetDay(), 31);
    // The hour was loaded as 10 and not touched since, so the time of day makes the round trip
    // with the date.
    EXPECT_EQ(f.m_date.GetHour(), 10);

    // No radio checked, no list selection, no date: -1, empty, unchanged.
    StateOf(f.GetDlgItem(IDC_RADIO1)->m_hWnd).check = 0;
    StateOf(f.GetDlgItem(IDC_LIST)->m_hWnd).cursel = -1;
    date.timeFlag = GDT_NONE;
    ASSERT_TRUE(f.UpdateData(TRUE));
    EXPECT_EQ(f.m_radio, -1);
    EXPECT_EQ(f.m_listString, u"");
    EXPECT_EQ(f.m_date.GetYear(), 2025);
    f.DestroyWindow();
}

TEST(Ddx, FailedConversionsAndValidationsTellTheUserAndStop) {
    // Must stay in scope for the whole test: the prompts are then recorded in Boxes() and can be
    // read from there.
    RecordBoxes boxes;
    struct Case {
        int id;
        const char16_t* text;
        const char* prompt;
    } cases[] = {
        {IDC_INT, u"12x", "Please enter an integer."},
        {IDC_INT, u"", "Please enter an integer."},
        {IDC_INT, u"101", "Please enter an integer between -100 and 100."},
        {IDC_UINT, u"-1", "Please enter a positive integer."},
        {IDC_LONG, u"2147483648", "Please enter an integer."},
        {IDC_BYTE, u"256", "Please enter an integer between 0 and 255."},
        {IDC_SHORT, u"40000", "Please enter an integer."},
        {IDC_FLOAT, u"1,5", "Please enter a number."},
        {IDC_DOUBLE, u"2", "Please enter a number between 0 and 1.5."},
        {IDC_NAME, u"123456789", "Please enter no more than 8 characters."},
    };
    // Each case starts with a new form full of valid values, so the one bad text is the sole
    // reason to fail. Some texts are no number at all; others convert but lie one past a limit,
    // such as 101 for a maximum of 100 or nine characters where eight are allowed.
    for (const Case& c : cases) {
        CForm f;
        f.Build();
        ASSERT_TRUE(f.UpdateData(FALSE));
        int before = f.m_int;
        f.SetDlgItemText(c.id, c.text);
        // Emptied right before the save, so the single box found afterwards is this case's prompt.
        Boxes().clear();
        EXPECT_FALSE(f.UpdateData(TRUE)) << c.prompt;
        ASSERT_EQ(Boxes().size(), 1u) << c.prompt;
        EXPECT_EQ(Narrow(Boxes()[0].text), c.prompt);
        EXPECT_EQ(Boxes()[0].type & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
        // Focus back on the control, its text selected.
        HWND ctrl = ::GetDlgItem(f.m_hWnd, c.id);
        EXPECT_EQ(GetFocus(), ctrl) << c.prompt;
        EXPECT_EQ(StateOf(ctrl).selStart, 0);
        // A selection from 0 to -1 is how an edit control is told to select all its text.
        EXPECT_EQ(StateOf(ctrl).selEnd, -1);
        // The exchange stopped there: later members keep their values.
        EXPECT_EQ(f.m_slider, 33);
        // The integer is left out because its exchange comes before its range check: with "101"
        // the member may already hold the new value when the check refuses it.
        if (c.id != IDC_INT) {
            EXPECT_EQ(f.m_int, before);
        }
        f.DestroyWindow();
    }
}

TEST(Ddx, LoadingLimitsTextAndSilencesNotifications) {
    CForm f;
    f.Build();
    // Starts the count after the controls have been made, so it covers the loading alone.
    f.changes = 0;
    ASSERT_TRUE(f.UpdateData(FALSE));
    EXPECT_EQ(StateOf(f.GetDlgItem(IDC_NAME)->m_hWnd).limit, 8); // DDV_MaxChars limits the edit control
    EXPECT_EQ(f.changes, 0); // EN_CHANGE of the exchange's own SetWindowText is dropped
    f.SetDlgItemText(IDC_NAME, u"user");
    EXPECT_EQ(f.changes, 1); // ...but not outside it
    // Values out of range are not checked when loading.
    f.m_int = 500;
    // 500 is above the limit of 100, yet loading succeeds; the same value would be refused when
    // saving.
    EXPECT_TRUE(f.UpdateData(FALSE));
    f.DestroyWindow();
}

TEST(Ddx, MissingControlIsAnErrorNotACrash) {
    RecordBoxes boxes;
    // Its one exchange asks for a control id that no child has, since the window is created
    // without children.
    class CBroken : public CWnd {
    public:
        int value = 0;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 4242, value); }
    } w;
    ASSERT_TRUE(w.CreateEx(0, AFX_WND, u"b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The failure comes back as FALSE with a message to the user; the exception does not leave
    // UpdateData.
    EXPECT_FALSE(w.UpdateData(TRUE));
    ASSERT_EQ(Boxes().size(), 1u);
    // The exception's own message (a missing control is an unsupported use).
    EXPECT_EQ(Narrow(Boxes()[0].text), "An unsupported operation was attempted.");
    w.DestroyWindow();
}

} // namespace

} // namespace ddx_test
