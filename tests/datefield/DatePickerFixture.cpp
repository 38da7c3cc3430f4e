/*
 * Builds each test's window: a manual clock set to 30 September 2021 at 10:00, a scripted dialog
 * service, and a 320 by 240 host that holds the DatePicker and a second line edit to take the
 * focus, all removed again after the test. Keys reach the field as QTest key clicks, with the
 * control codes 0x1C to 0x1F standing for the four arrows so that a test can write a whole key
 * sequence as one string. settle moves the clock on by a millisecond and runs the event loop,
 * which lets deferred work such as the selection highlight happen. liveCalendars and screenshot
 * look at the CalendarWindow top-level windows the field opens.
 */
#include "DatePickerFixture.h"
#include "Screenshot.h"

#include "TestEnv.h"
#include "app/MainWindowLink.h"
#include "datefield/CalendarGrid.h"
#include "platform/Clock.h"
#include "ScriptedDialogService.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

void DatePickerFixture::SetUp()
{
    clock = &ManualClock::installNew();
    clock->wallClock = QDateTime(QDate(2021, 9, 30), QTime(10, 0));
    dialogs = &ScriptedDialogService::installNew();
    MainWindowLink::setExisting(nullptr);
    host = new QWidget();
    host->resize(320, 240);
    host->move(300, 100);
    field = new DatePicker(host);
    field->setGeometry(40, 30, 150, 22);
    other = new QLineEdit(host);
    other->setGeometry(40, 120, 100, 22);
}

void DatePickerFixture::TearDown()
{
    delete host;
    // Flushing DeferredDelete after deleting the host destroys anything queued with deleteLater
    // before the manual clock is uninstalled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::install(nullptr);
}

void DatePickerFixture::showHost()
{
    host->show();
    QApplication::setActiveWindow(host);
    // ASSERT_TRUE in a void helper returns only from showHost, so the calling test goes on after a
    // failed activation, with the failure still recorded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host, TestEnv::kPatienceMs));
    field->setFocus();
    settle();
}

void DatePickerFixture::type(const QString& keys)
{
    for (const QChar c : keys) {
        switch (c.unicode()) {
        case 0x1C: key(Qt::Key_Left); break;
        case 0x1D: key(Qt::Key_Right); break;
        case 0x1E: key(Qt::Key_Up); break;
        case 0x1F: key(Qt::Key_Down); break;
        default: QTest::keyClick(field.data(), c.toLatin1()); break;
        }
    }
}

void DatePickerFixture::key(Qt::Key k) { QTest::keyClick(field.data(), k); }

void DatePickerFixture::settle()
{
    clock->advanceMs(1);
    QCoreApplication::processEvents();
}

void DatePickerFixture::clickField(const QPoint& at)
{
    // childAt finds the inner widget under the point, and the click goes to it in its own
    // coordinates; the field itself takes the click when no child is there.
    QWidget* target = field->childAt(at);
    if (!target)
        target = field;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(field.data(), at));
}

QList<CalendarWindow*> DatePickerFixture::liveCalendars()
{
    // Pending deletes are flushed first, so calendars already closed with deleteLater are not
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<CalendarWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<CalendarWindow*>(w))
            out << c;
    return out;
}

QString DatePickerFixture::gridRow(CalendarWindow* calendar, int row)
{
    QStringList cells;
    // Seven cells per row, one per weekday, joined by single spaces.
    for (int c = 0; c < 7; ++c)
        cells << calendar->CList->cellText(row, c);
    return cells.join(u' ');
}

void DatePickerFixture::screenshot(const QString& name)
{
    const QPixmap window = host->grab();
    // The picture spans the host and any open calendar in screen coordinates, white where neither
    // reaches, and each grab is drawn at its offset from the top-left of that span.
    QRect area(host->mapToGlobal(QPoint(0, 0)), window.size());
    CalendarWindow* calendar = field->Calendar();
    if (calendar)
        area = area.united(calendar->geometry());
    QImage picture(area.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter g(&picture);
    g.drawPixmap(host->mapToGlobal(QPoint(0, 0)) - area.topLeft(), window);
    if (calendar)
        g.drawPixmap(calendar->pos() - area.topLeft(), calendar->grab());
    g.end();
    WindowTestKit::screenshot(picture, name);
}
