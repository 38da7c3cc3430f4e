#pragma once

// The date field: a combo box whose text shows one date laid out by a format
// of month, day and year fields (see DateFormat.h).  The user edits it one
// field at a time with the keyboard (see DateEntry.h) or picks a day in the
// pop-up month calendar; the text is never edited freely.
//
// DateValue is the one way the date changes: every assignment, from code,
// the keyboard or the calendar, first asks the owner's DateChange, then
// stores the date, shows it and refreshes an open calendar.
//
// The owner answers the control's events by setting the callbacks below;
// one left unset counts as answering false.  True means refused / handled.
//
// The pause that ends a typed date and the selection of a field run on
// the program's Clock, so that tests can step them.

#include "datefield/Date.h"
#include "datefield/DateEntry.h"
#include "datefield/DateFormat.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QPointer>

#include <functional>
#include <optional>

class CalendarWindow;

class DatePicker : public QComboBox {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);
    ~DatePicker() override;

    // ---- Events ----
    // Before a date is stored; may change the date it is given.  True: the
    // date, text and calendar stay as they were.
    std::function<bool(Date& date)> DateChange;
    // Before the calendar opens.  True: nothing opens.
    std::function<bool()> CalendarOpen;
    // When CloseCalendar is called (also with no calendar open).
    std::function<void()> CalendarClose;
    // Every key pressed in the field (codes in DateEntry.h).  True: the
    // field does nothing more with it.
    std::function<bool(const QString& key)> KeyDown;
    // A press at (x, y) in the field.  True: the press does not open the
    // calendar.
    std::function<bool(int x, int y)> MouseDown;
    // A release at (x, y).  True: the release selects no field.
    std::function<bool(int x, int y)> MouseUp;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

    // ---- The date ----
    // A copy of the stored date; the first read stores the current date and
    // time.  Changing the copy changes nothing until it is assigned back.
    // The year stays from Common::kFirstYear to kLastYear: an assignment
    // outside takes the nearest day inside (1 January 1601, 31 December
    // 9999), and the keys and the calendar refuse a step that would leave.
    Date DateValue();
    // Ends the date being typed, as all but the typed digits do.
    void setDateValue(const Date& date);
    // Ends the date being typed: a day its month and year lack stays their
    // last day, shown already (see DateEntry::Typing).  Leaving the field,
    // the pause after a digit and opening the calendar end it too; the
    // owner ends it before it works with the date while the field may keep
    // the focus.
    void endTyping();

    // The format as assigned ("m/d/yy" when empty or unusable).  Until the
    // field is first shown, or a format is assigned, it reads back as the
    // initial quoted text.
    QString Format() const { return mFormat; }
    void setFormat(const QString& format);

    // The field being edited (0 = first).  Assigning -1 selects the first
    // field, an index past the end the last one; assigning another index
    // ends the number being typed (the parts typed stay for the date).
    // Selecting takes the keyboard focus.
    int SelectedField() const { return mSelectedField; }
    void setSelectedField(int index);
    int SelLen() const { return mSelLen; }

    // The one-key shortcuts ("t" today, "+" next day, ...); off by default.
    bool ShortCuts() const { return mShortCuts; }
    void setShortCuts(bool on) { mShortCuts = on; }

    // ---- The calendar ----
    // The pop-up this field opened last, until it closes; nullptr otherwise.
    CalendarWindow* Calendar() const;
    // True while the pop-up is open and shown.  Assigning opens or closes it.
    bool CalendarVisible() const;
    void setCalendarVisible(bool visible);
    void OpenCalendar();
    void CloseCalendar();
    // The pop-up `calendar` has closed itself: forgets it if it is the one
    // this field holds.
    void releaseCalendar(CalendarWindow* calendar);

    // The text shown (the formatted date).
    QString Text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void showPopup() override {}

private:
    // The field's first showing: the format is applied.
    void Event_Open();
    void Event_GotFocus();
    void Event_LostFocus();
    bool Event_KeyDown(const QString& key);
    bool Event_MouseDown(int x, int y);
    bool Event_MouseUp(int x, int y, int caret);

    // setDateValue without ending the typing: the digits typed assign
    // through it.
    void assignDate(const Date& date);
    void compose();
    void DoShortCut(const QString& key);
    void typeDigit(QChar digit);
    void EvalTextTimer();
    void TimeOut();
    void SelectionChange();
    void UpdateCalendar();
    DateEntry::Field selectedFieldKind() const;

    DateFormat::Layout mLayout;
    // The length of each field's text and of each separator in the text shown.
    QList<int> mFieldWidths;
    QList<int> mSeparatorWidths;
    QString mFormat;
    std::optional<Date> mDateValue;
    int mSelectedField = 0;
    int mSelStart = 0;   // where the selected field's text starts
    int mSelLen = 0;
    bool mShortCuts = false;
    bool mOpened = false;
    DateEntry::Typing mTyping;    // the date typed, digits less than the pause apart
    ClockTimer mDigitPause;       // runs out: the typing ends, the next digit starts anew
    ClockTimer mSelectionTimer;   // shows the selected field once the event is handled
    QPointer<CalendarWindow> mCalendar;
};
