// The tape and stopwatch panes: ChangeDisplay puts the window into the
// arrangement that mShowTape and mShowStopWatch ask for, by changing the
// window's size; the two small keys flip those flags.

#include "mainwindow/shell/Window_Main.h"

#include "app/App.h"
#include "app/PrefText.h"
#include "mainwindow/shell/ShellPictures.h"
#include "app/PrefReader.h"
#include "controls/ZQ_Group.h"
#include "mainwindow/tape/TapeList.h"
#include "controls/EdgeLocks.h"
#include "controls/RubberViews.h"

#include <QPainter>

RubberViews* Window_Main::layoutFor(bool tape, bool stopWatch) const
{
    if (tape)
        return stopWatch ? RubberViews_Full : RubberViews_NoStopWatch;
    return stopWatch ? RubberViews_NoTape : RubberViews_NoTape_NoStopWatch;
}

void Window_Main::ChangeDisplay(bool reset)
{
    App& app = App::instance();
    if (!sArrangementKnown) {
        sArrangementKnown = true;
        sShowTape = mShowTape;
        sShowStopWatch = mShowStopWatch;
    }
    if (reset) {
        if (mSettings.rubberViews)
            setContentLimits(int(mDefaultWindow.Width / 3.0), int(mDefaultWindow.Height / 3.0), 32000, 32000);
        setContentSize(int(mDefaultWindow.Width), int(mDefaultWindow.Height));
        mWidthStep.forget();
        mHeightStep.forget();
        mShowTape = true;
        mShowStopWatch = true;
        app.SetPrefs(QStringLiteral("ShowStopWatch"), QStringLiteral("True"));
        app.SetPrefs(QStringLiteral("ShowTape"), QStringLiteral("True"));
        sShowTape = true;
        sShowStopWatch = true;
    }
    if (mSettings.rubberViews)
        applyProportional(mShowTape, mShowStopWatch);
    else
        applyFixedSize(mShowTape, mShowStopWatch);
    sShowTape = mShowTape;
    sShowStopWatch = mShowStopWatch;
    update();
}

// Fixed size: one height and a minimum width per arrangement; the controls
// follow their edge locks.
void Window_Main::applyFixedSize(bool tapeWanted, bool stopWatchWanted)
{
    mLocks->setLocks(Status_Date, EdgeLocks::LockLeft | EdgeLocks::LockRight | EdgeLocks::LockBottom);
    // The tape and its frame give up the stopwatch row's height with the
    // window, as in the proportional layout without the stopwatch; otherwise
    // the newest rows would lie below the key area's edge.
    for (QWidget* w : {static_cast<QWidget*>(ZQ_Group1), static_cast<QWidget*>(Listbox_Tape)})
        mLocks->setLocks(w, EdgeLocks::LockLeft | EdgeLocks::LockTop | EdgeLocks::LockRight | EdgeLocks::LockBottom);
    const int height = int(stopWatchWanted ? mDefaultWindow.Height : mDefaultWindow.Height - mDefaultStopWatch.Height);
    const int minWidth = int(tapeWanted ? mDefaultWindow.Width : mDefaultWindow.Width - mDefaultTape.Width);
    setStatusArrangement(tapeWanted);
    Status_Date->setVisible(tapeWanted);
    setContentLimits(minWidth, height, 32000, height);
    setContentSize(minWidth, height);
    mWidthStep.forget();
    mHeightStep.forget();
    applyLocks(mContent->size());
}

// Proportional: one recorded layout per arrangement; the window grows or
// shrinks by the pane's size at the window's scale.
void Window_Main::applyProportional(bool tapeWanted, bool stopWatchWanted)
{
    mLocks->setLocks(Status_Date, EdgeLocks::LockLeft | EdgeLocks::LockBottom);
    for (QWidget* w : {static_cast<QWidget*>(ZQ_Group1), static_cast<QWidget*>(Listbox_Tape)})
        mLocks->setLocks(w, EdgeLocks::LockLeft | EdgeLocks::LockTop | EdgeLocks::LockRight);
    setContentLimits(int(mDefaultWindow.Width / 3.0), int(mDefaultWindow.Height / 3.0), 32000, 32000);
    for (RubberViews* r :
         {RubberViews_Full, RubberViews_NoTape, RubberViews_NoStopWatch, RubberViews_NoTape_NoStopWatch})
        r->Inactive = true;
    RubberViews* active = layoutFor(tapeWanted, stopWatchWanted);
    active->Inactive = false;

    // Each pane step scales the designed layouts' sizes, never the rounded
    // size of a key, so showing a pane again restores the window exactly.
    const int fullWidth = int(mDefaultWindow.Width);
    const int fullHeight = int(mDefaultWindow.Height);
    const auto designedWidth = [&](bool tape) { return tape ? fullWidth : fullWidth - int(mDefaultTape.Width); };
    const auto designedHeight = [&](bool stopWatch) {
        return stopWatch ? fullHeight : fullHeight - int(mDefaultStopWatch.Height);
    };
    if (tapeWanted != sShowTape) {
        setContentWidth(mWidthStep.next(contentWidth(), designedWidth(sShowTape), designedWidth(tapeWanted)));
        mWidthStep.settled(contentWidth());
        active->SizAll(mContent, false, false);
    }
    if (stopWatchWanted != sShowStopWatch) {
        setContentHeight(
            mHeightStep.next(contentHeight(), designedHeight(sShowStopWatch), designedHeight(stopWatchWanted)));
        mHeightStep.settled(contentHeight());
    }
    active->SizAll(mContent, false, false);
}

void Window_Main::ZQ_CalcButton_ShowTape_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    mShowTape = !mShowTape;
    App::instance().SetPrefs(QStringLiteral("ShowTape"), PrefText::boolText(mShowTape));
    ChangeDisplay(false);
}

void Window_Main::ZQ_CalcButton_ShowStopWatch_Click(int, int, ZQ_CalcButton::ClickOrigin)
{
    mShowStopWatch = !mShowStopWatch;
    App::instance().SetPrefs(QStringLiteral("ShowStopWatch"), PrefText::boolText(mShowStopWatch));
    ChangeDisplay(false);
}

// A picture at five eighths of the key's height, centred, moving with the
// pressed look.
void Window_Main::paintPicture(ZQ_CalcButton* key, QPainter& g, const QImage& picture)
{
    const double s = key->height() * 0.625 / picture.height();
    int x = int((key->width() - picture.width() * s) / 2);
    int y = int((key->height() - picture.height() * s) / 2);
    if (key->Pressed()) {
        x += 1;
        y += 1;
    }
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRectF(x, y, picture.width() * s, picture.height() * s), picture,
                QRectF(0, 0, picture.width(), picture.height()));
    g.restore();
}

void Window_Main::ZQ_CalcButton_ShowTape_Paint(QPainter& g)
{
    const QImage& tape = ShellPictures::tape();
    paintPicture(ZQ_CalcButton_ShowTape, g, mShowTape ? tape.mirrored(true, false) : tape);
    ZQ_CalcButton_ShowTape->setToolTip(mShowTape ? QStringLiteral("Hide Tape") : QStringLiteral("Show Tape"));
}

void Window_Main::ZQ_CalcButton_ShowStopWatch_Paint(QPainter& g)
{
    const QImage& sw = ShellPictures::stopWatch();
    paintPicture(ZQ_CalcButton_ShowStopWatch, g, mShowStopWatch ? sw : sw.mirrored(false, true));
    ZQ_CalcButton_ShowStopWatch->setToolTip(mShowStopWatch ? QStringLiteral("Hide StopWatch")
                                                           : QStringLiteral("Show StopWatch"));
}
