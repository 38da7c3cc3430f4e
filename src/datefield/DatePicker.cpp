// The date field: construction, the date, the format, the field selection
// and the focus.

#include "datefield/DatePicker.h"

#include "datefield/CalendarWindow.h"
#include "datefield/Common.h"

#include <QLineEdit>

DatePicker::DatePicker(QWidget* parent)
    : QComboBox(parent), mFormat(QStringLiteral("\"mm/dd/yyyy\"")), mDigitPause([this] { TimeOut(); }),
      mSelectionTimer([this] { SelectionChange(); })
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->setReadOnly(true);
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
}

DatePicker::~DatePicker()
{
    if (mCalendar)
        mCalendar->closeNow();
}

void DatePicker::showEvent(QShowEvent* e)
{
    QComboBox::showEvent(e);
    if (!mOpened)
        Event_Open();
}

void DatePicker::Event_Open()
{
    mOpened = true;
    setFormat(mFormat);
}

QString DatePicker::Text() const { return lineEdit()->text(); }

// ---- The date ----

Date DatePicker::DateValue()
{
    if (!mDateValue)
        mDateValue = Date::now();
    return *mDateValue;
}

void DatePicker::setDateValue(const Date& date)
{
    endTyping();
    assignDate(date);
}

void DatePicker::assignDate(const Date& date)
{
    // A date from outside the years the field holds is taken as the
    // nearest one it does hold; the keys and the calendar never offer one.
    Date d = Common::clampedToRange(date);
    if (DateChange && DateChange(d))
        return;
    mDateValue = Common::clampedToRange(d);
    compose();
    QWidget* focused = window()->focusWidget();
    if (focused == this || focused == lineEdit())
        setSelectedField(mSelectedField);
    UpdateCalendar();
}

void DatePicker::compose()
{
    const DateFormat::Text text = DateFormat::compose(*mDateValue, mLayout);
    mFieldWidths = text.fieldWidths;
    mSeparatorWidths = text.sepWidths;
    lineEdit()->setText(text.text);
}

// ---- The format ----

void DatePicker::setFormat(const QString& format)
{
    mLayout = DateFormat::parse(format);
    mFormat = mLayout.format;
    setDateValue(DateValue());
}

// ---- The selected field ----

void DatePicker::setSelectedField(int index)
{
    // Another field ends the number typed, not the date.
    if (index != mSelectedField)
        mTyping = DateEntry::endNumber(mTyping);
    mSelectedField = index;
    if (mLayout.fields.isEmpty() || mFieldWidths.isEmpty())
        return;
    const int last = int(mLayout.fields.size()) - 1;
    if (mSelectedField == -1)
        mSelectedField = 0;
    if (mSelectedField > last)
        mSelectedField = last;
    if (mSelectedField < 0)
        return;
    setFocus();
    mSelStart = DateEntry::fieldStart(mSelectedField, mFieldWidths, mSeparatorWidths);
    mSelLen = mSelectedField < mFieldWidths.size() ? mFieldWidths.at(mSelectedField) : 0;
    // Applied once the current event is handled, so that of several
    // selections in one handler only the last one shows.
    mSelectionTimer.start(1);
}

void DatePicker::SelectionChange() { lineEdit()->setSelection(mSelStart, mSelLen); }

DateEntry::Field DatePicker::selectedFieldKind() const
{
    if (mSelectedField < 0 || mSelectedField >= mLayout.fields.size())
        return DateEntry::Field::None;
    return DateEntry::fieldOf(mLayout.fields.at(mSelectedField));
}

// ---- Focus ----

void DatePicker::Event_GotFocus()
{
    if (GotFocus)
        GotFocus();
    setSelectedField(mSelectedField);
}

void DatePicker::Event_LostFocus()
{
    endTyping();
    if (LostFocus)
        LostFocus();
}

void DatePicker::endTyping()
{
    mDigitPause.stop();
    mTyping = {};
}
