// The date field's keyboard and mouse: field moves, arrows, typed digits,
// shortcuts, and the two ways to open the calendar.

#include "datefield/DatePicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// The key as text; keys without text get the codes listed in DateEntry.h.
// A key held with Control, Meta or Alt has no text here, so that it cannot
// pass for one of the codes (Control+C is "\x03", the Enter code).
QString keyString(const QKeyEvent& e)
{
    switch (e.key()) {
    case Qt::Key_Left: return QString(DateEntry::kLeft);
    case Qt::Key_Right: return QString(DateEntry::kRight);
    case Qt::Key_Up: return QString(DateEntry::kUp);
    case Qt::Key_Down: return QString(DateEntry::kDown);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QString(DateEntry::kTab);
    case Qt::Key_Return: return QString(DateEntry::kReturn);
    case Qt::Key_Enter: return QString(DateEntry::kEnter);
    case Qt::Key_Backspace: return QStringLiteral("\x08");
    case Qt::Key_Delete: return QStringLiteral("\x7F");
    case Qt::Key_Escape: return QStringLiteral("\x1B");
    case Qt::Key_Home: return QStringLiteral("\x01");
    case Qt::Key_End: return QStringLiteral("\x04");
    case Qt::Key_PageUp: return QStringLiteral("\x0B");
    case Qt::Key_PageDown: return QStringLiteral("\x0C");
    default: break;
    }
    if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return QString();
    return e.text();
}

}   // namespace

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* edit = lineEdit();
    if (watched != edit && watched != this)
        return QComboBox::eventFilter(watched, event);
    // Mouse positions in the field's own coordinates.
    auto fieldPos = [&](const QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        return watched == edit ? edit->mapTo(this, p) : p;
    };
    switch (event->type()) {
    case QEvent::KeyPress: return Event_KeyDown(keyString(*static_cast<QKeyEvent*>(event)));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint p = fieldPos(static_cast<QMouseEvent*>(event));
        Event_MouseDown(p.x(), p.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint p = fieldPos(static_cast<QMouseEvent*>(event));
        const QPoint inEdit = edit->mapFrom(this, p);
        const int caret = edit->rect().contains(inEdit) ? edit->cursorPositionAt(inEdit) : int(edit->text().size());
        Event_MouseUp(p.x(), p.y(), caret);
        return true;
    }
    case QEvent::MouseMove:
        // No drag selection: the text is chosen a field at a time.
        return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
    case QEvent::ContextMenu: return true;
    // The combo box holds the focus for its line edit.
    case QEvent::FocusIn:
        if (watched == this)
            Event_GotFocus();
        return false;
    case QEvent::FocusOut:
        if (watched == this)
            Event_LostFocus();
        return false;
    default: return false;
    }
}

bool DatePicker::Event_KeyDown(const QString& key)
{
    if (KeyDown && KeyDown(key))
        return true;
    using DateEntry::KeyAction;
    switch (DateEntry::classify(key, mShortCuts)) {
    case KeyAction::PreviousField: setSelectedField(mSelectedField - 1); break;
    case KeyAction::NextField: setSelectedField(mSelectedField + 1); break;
    case KeyAction::StepUp: setDateValue(DateEntry::step(DateValue(), selectedFieldKind(), 1)); break;
    case KeyAction::StepDown: setDateValue(DateEntry::step(DateValue(), selectedFieldKind(), -1)); break;
    case KeyAction::PassOn: return false;
    case KeyAction::OpenCalendar: OpenCalendar(); break;
    case KeyAction::Shortcut: DoShortCut(key); break;
    case KeyAction::Digit: typeDigit(key.at(0)); break;
    case KeyAction::Nothing: break;
    }
    return true;
}

void DatePicker::DoShortCut(const QString& key) { setDateValue(DateEntry::shortcut(DateValue(), key, Date::now())); }

// Each digit takes effect at once; digits typed less than the pause apart
// build one number, and the parts typed until the pause runs out one date.
void DatePicker::typeDigit(QChar digit)
{
    mTyping = DateEntry::typeDigit(mTyping, digit, selectedFieldKind(), DateValue());
    mDigitPause.start(DateEntry::kDigitPauseMs);
    EvalTextTimer();
}

void DatePicker::EvalTextTimer()
{
    if (const auto date = DateEntry::apply(mTyping))
        assignDate(*date);
}

void DatePicker::TimeOut()
{
    EvalTextTimer();
    endTyping();
}

bool DatePicker::Event_MouseDown(int x, int y)
{
    if (MouseDown && MouseDown(x, y))
        return true;
    // The rightmost 18 pixels are the button.
    if (x > width() - 18)
        OpenCalendar();
    return true;
}

bool DatePicker::Event_MouseUp(int x, int y, int caret)
{
    if (MouseUp && MouseUp(x, y))
        return true;
    setSelectedField(DateEntry::fieldAtCaret(caret, mFieldWidths, mSeparatorWidths));
    return false;
}
