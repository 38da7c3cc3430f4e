// The OK/Cancel pair and the two shared dialogs, answered through the
// scripted dialog service.

#include "ControlsTestUtil.h"

#include "app/Globals.h"
#include "controls/OKCancelButton.h"
#include "controls/Window_Acknowledge.h"
#include "controls/Window_Verify.h"
#include "ScriptedDialogService.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDialog>
#include <QWidget>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

// Shows and activates the window, then waits up to TestEnv::kPatienceMs for it to become active; a
// failed ASSERT here ends only this helper, not the calling test.
void activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, TestEnv::kPatienceMs));
}

// The child's rect in the dialog's coordinates, for children nested inside the pair.
QRect inDialog(QWidget* child, QDialog& dialog) { return QRect(child->mapTo(&dialog, QPoint(0, 0)), child->size()); }

// The pair sits at (110, 58) in a 300 by 100 dialog; the members are public so the row lambdas,
// which take the fixture, can reach them.
class OKCancelButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.resize(300, 100);
        pair = new OKCancelButton(&dialog);
        pair->move(110, 58);
        pair->Event_Open();
    }

public:
    QDialog dialog;
    OKCancelButton* pair = nullptr;
};

TEST_F(OKCancelButtonTest, CancelOnTheLeftOKOnTheRight)
{
    // Two 80 by 22 buttons with 10-pixel margins and gap: 10 + 80 + 10 + 80 + 10 = 190 wide and 10
    // + 22 + 10 = 42 high.
    EXPECT_EQ(pair->size(), QSize(190, 42));
    EXPECT_EQ(pair->LeftButton->geometry(), QRect(10, 10, 80, 22));
    EXPECT_EQ(pair->RightButton->geometry(), QRect(100, 10, 80, 22));
    EXPECT_EQ(pair->LeftButton->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(pair->RightButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(pair->RightButton->isDefault());
    EXPECT_FALSE(pair->LeftButton->isDefault());
}

// The dialog is activated once and every row runs on it in turn with fresh spies; Return sent to a
// focused Cancel still raises Action, so only Escape and a click on Cancel raise CancelAction.
TEST_F(OKCancelButtonTest, EachKeyOrClickRaisesItsEventExactlyOnce)
{
    struct Row {
        const char* what;
        std::function<void(OKCancelButtonTest&)> act;
        int actions, cancels;
    };
    const std::vector<Row> rows = {
        {"Return", [](auto& t) { QTest::keyClick(&t.dialog, Qt::Key_Return); }, 1, 0},
        {"Enter", [](auto& t) { QTest::keyClick(&t.dialog, Qt::Key_Enter); }, 1, 0},
        {"Return with Cancel focused",
         [](auto& t) {
             t.pair->LeftButton->setFocus();
             QTest::keyClick(t.pair->LeftButton, Qt::Key_Return);
         },
         1, 0},
        {"Escape", [](auto& t) { QTest::keyClick(&t.dialog, Qt::Key_Escape); }, 0, 1},
        {"click OK", [](auto& t) { QTest::mouseClick(t.pair->RightButton, Qt::LeftButton); }, 1, 0},
        {"click Cancel", [](auto& t) { QTest::mouseClick(t.pair->LeftButton, Qt::LeftButton); }, 0, 1},
    };
    activate(dialog);
    for (const Row& r : rows) {
        QSignalSpy actions(pair, &OKCancelButton::Action);
        QSignalSpy cancels(pair, &OKCancelButton::CancelAction);
        r.act(*this);
        EXPECT_EQ(actions.count(), r.actions) << r.what;
        EXPECT_EQ(cancels.count(), r.cancels) << r.what;
        // The pair never closes its window.
        EXPECT_TRUE(dialog.isVisible()) << r.what;
        EXPECT_TRUE(pair->RightButton->isEnabled() && pair->LeftButton->isEnabled());
    }
}

// setActionButtonText keeps the right button as default; text written straight to a button does
// not change ActionButtonText, and Event_Open writes both captions back from the properties.
TEST_F(OKCancelButtonTest, CaptionsFollowTheTextPropertiesAndOpenRestoresThem)
{
    pair->setActionButtonText(QStringLiteral("Save"));
    EXPECT_EQ(pair->RightButton->text(), QStringLiteral("Save"));
    EXPECT_TRUE(pair->RightButton->isDefault());

    pair->RightButton->setText(QStringLiteral("Other"));
    pair->LeftButton->setText(QStringLiteral("Other"));
    EXPECT_EQ(pair->ActionButtonText(), QStringLiteral("Save"));
    pair->Event_Open();
    EXPECT_EQ(pair->RightButton->text(), QStringLiteral("Save"));
    EXPECT_EQ(pair->LeftButton->text(), QStringLiteral("Cancel"));
}

// How a question is answered, and the answer it leaves.
struct Answer {
    const char* how;
    std::function<void(QDialog&)> act;
    bool okay;
};

class VerifyAnswerTest : public ::testing::TestWithParam<Answer> {};

// Globals::Okay starts as the opposite of the expected answer, so ending equal to it shows that
// Ask wrote it; the single queued handler must also have been used.
TEST_P(VerifyAnswerTest, LeavesTheAnswerInOkay)
{
    auto& service = ScriptedDialogService::installNew();
    QString seenTitle, seenMessage;
    service.dialogHandlers.push_back([&](QDialog& d) {
        // The handler receives the dialog being asked, which must be a Window_Verify.
        auto& verify = dynamic_cast<Window_Verify&>(d);
        seenTitle = verify.windowTitle();
        seenMessage = verify.Label_Message->text();
        activate(verify);
        GetParam().act(verify);
    });
    Globals::Okay = !GetParam().okay;
    const bool answer = Window_Verify::Ask(
        QStringLiteral("Clear Tape"), QStringLiteral("Clear tape history?  This also clears the current calculation!"));
    EXPECT_EQ(answer, GetParam().okay);
    EXPECT_EQ(Globals::Okay, GetParam().okay);
    EXPECT_EQ(seenTitle, QStringLiteral("Clear Tape"));
    EXPECT_EQ(seenMessage, QStringLiteral("Clear tape history?  This also clears the current calculation!"));
    EXPECT_TRUE(service.dialogHandlers.empty());
}

// In the pair, the right button is OK and the left one is Cancel.
QPushButton* pairButton(QDialog& d, bool ok)
{
    auto& verify = dynamic_cast<Window_Verify&>(d);
    return ok ? verify.OKCancelButton1->RightButton : verify.OKCancelButton1->LeftButton;
}

// Closing with the box and leaving the question unanswered both read as declined; each instance is
// named by its how field.
INSTANTIATE_TEST_SUITE_P(
    Answers, VerifyAnswerTest,
    ::testing::Values(
        Answer{"ok_click", [](QDialog& d) { QTest::mouseClick(pairButton(d, true), Qt::LeftButton); }, true},
        Answer{"return_key", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, true},
        Answer{"cancel_click", [](QDialog& d) { QTest::mouseClick(pairButton(d, false), Qt::LeftButton); }, false},
        Answer{"escape_key", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        Answer{"close_box", [](QDialog& d) { d.close(); }, false}, Answer{"no_answer", [](QDialog&) {}, false}),
    [](const auto& info) { return std::string(info.param.how); });

// A QRect built from two points is inclusive, so the 80 by 22 buttons end at x 307 or 397 and y
// 115; the dialog has a close box but neither minimise nor maximise.
TEST(WindowVerify, HasItsFixedSizeAndButtonPlaces)
{
    Window_Verify dialog;
    EXPECT_EQ(dialog.size(), QSize(408, 126));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "not resizable";
    EXPECT_EQ(inDialog(dialog.Label_Message, dialog), QRect(20, 20, 360, 50));
    EXPECT_TRUE(dialog.Label_Message->wordWrap());
    const QRect cancel = inDialog(dialog.OKCancelButton1->LeftButton, dialog);
    const QRect ok = inDialog(dialog.OKCancelButton1->RightButton, dialog);
    EXPECT_EQ(cancel, QRect(QPoint(228, 94), QPoint(307, 115)));   // x 228-308, y 94-116
    EXPECT_EQ(ok, QRect(QPoint(318, 94), QPoint(397, 115)));       // x 318-398
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
}

// The first handler answers OK and the second only records, leaving its question unanswered; an
// empty title and message come up as "Verify" and "Are you Sure?", and constructing a
// Window_Verify clears Globals::Okay.
TEST(WindowVerify, EveryUseStartsFreshAndCreationClearsOkay)
{
    auto& service = ScriptedDialogService::installNew();
    QStringList titles, messages;
    auto record = [&](QDialog& d) {
        titles << d.windowTitle();
        messages << dynamic_cast<Window_Verify&>(d).Label_Message->text();
    };
    service.dialogHandlers.push_back([&](QDialog& d) {
        record(d);
        QTest::mouseClick(pairButton(d, true), Qt::LeftButton);
    });
    service.dialogHandlers.push_back(record);

    EXPECT_TRUE(Window_Verify::Ask(QStringLiteral("Delete Loan Profile"), QStringLiteral("Delete 2?")));
    EXPECT_FALSE(Window_Verify::Ask(QString(), QString()));
    EXPECT_EQ(titles, QStringList({"Delete Loan Profile", "Verify"}));
    EXPECT_EQ(messages, QStringList({"Delete 2?", "Are you Sure?"}));

    Globals::Okay = true;
    Window_Verify again;
    EXPECT_FALSE(Globals::Okay);
}

// The answer is the dialog's own: a notice that opens while the question is
// up (and clears Globals::Okay as it is made) does not turn an OK into a No.
TEST(WindowVerify, ANoticeShownDuringTheQuestionKeepsItsAnswer)
{
    auto& service = ScriptedDialogService::installNew();
    service.dialogHandlers.push_back([](QDialog& d) {
        QTest::mouseClick(pairButton(d, true), Qt::LeftButton);
        // The notice is shown from inside the question's handler, after OK is clicked but while
        // the question is still up; dialogsShown lists both titles in that order.
        Window_Acknowledge::Show(QStringLiteral("Success!"), QStringLiteral("Done."));
    });
    EXPECT_TRUE(Window_Verify::Ask(QStringLiteral("Clear Tape"), QStringLiteral("Sure?")));
    EXPECT_EQ(service.dialogsShown, QStringList({"Clear Tape", "Success!"}));
}

// A notice or question opens over the window it is about, whatever window
// the window system calls active (none, for a moment, after a window's
// native window is made anew): the window of the control it is about, else
// the modal dialog up now, else the main window.  Its native window is
// transient for that window's, so the window system keeps it above.
TEST(SharedDialogs, OpenOverTheWindowTheyAreAbout)
{
    QMainWindow main;
    main.show();
    QWidget side;
    auto* field = new QWidget(&side);
    side.show();
    QDialog settings(&main);
    settings.setModal(true);

    struct Row {
        const char* what;
        QWidget* about;
        QWidget* active;   // the window the window system calls active
        QDialog* modal;    // a modal dialog up meanwhile
        QWidget* expected;
    };
    // Each row pairs what the dialog is about with the window Qt reports as active; the second and
    // fourth rows make a side window active yet expect the main window.
    const Row rows[] = {
        {"a control of a side window", field, &main, nullptr, &side},
        {"the main window, a side window active", &main, &side, nullptr, &main},
        {"nothing, no window active", nullptr, nullptr, nullptr, &main},
        {"nothing, a side window active", nullptr, &side, nullptr, &main},
        {"nothing, a modal dialog up", nullptr, nullptr, &settings, &settings},
    };
    const std::function<void(QWidget*)> shows[] = {
        [](QWidget* about) { Window_Verify::Ask(QStringLiteral("Clear Tape"), QStringLiteral("Sure?"), about); },
        [](QWidget* about) { Window_Acknowledge::Show(QStringLiteral("Tape is blank"), QString(), about); },
    };
    for (const Row& row : rows) {
        for (const auto& show : shows) {
            SCOPED_TRACE(row.what);
            // A new service for each show gives the call exactly one handler, which records the
            // dialog's parent and its native window's transient parent.
            auto& service = ScriptedDialogService::installNew();
            QWidget* parent = nullptr;
            QWindow* transientParent = nullptr;
            service.dialogHandlers.push_back([&](QDialog& d) {
                parent = d.parentWidget();
                // If the dialog has no native window yet, no transient parent is recorded and the
                // ASSERT below fails.
                transientParent = d.windowHandle() ? d.windowHandle()->transientParent() : nullptr;
            });
            if (row.modal)
                row.modal->show();
            // Sets the window Qt reports as active, including none.
            QApplication::setActiveWindow(row.active);
            show(row.about);
            // Hiding the settings dialog after every show lets the next row start with no modal
            // dialog up.
            settings.hide();
            EXPECT_EQ(parent, row.expected);
            ASSERT_NE(transientParent, nullptr);
            EXPECT_EQ(transientParent, row.expected->windowHandle());
        }
    }
}

// The window a dialog opens over may be destroyed while the dialog is up
// (it takes its child dialogs with it): the question reads as declined and
// nothing is destroyed twice.
TEST(SharedDialogs, AWindowDestroyedWhileItsDialogIsUpTakesNothingDown)
{
    // The handler deletes the window the dialog opened over, which takes the dialog with it; Ask
    // must then return false, and Globals::Okay, set true beforehand, must end false.
    const std::function<void(QWidget*)> shows[] = {
        [](QWidget* about) {
            EXPECT_FALSE(Window_Verify::Ask(QStringLiteral("Clear Tape"), QStringLiteral("Sure?"), about));
        },
        [](QWidget* about) { Window_Acknowledge::Show(QStringLiteral("Success!"), QStringLiteral("Done."), about); },
    };
    for (const auto& show : shows) {
        auto& service = ScriptedDialogService::installNew();
        // main is not deleted at the end of the loop, since the handler deletes it.
        auto* main = new QWidget;
        activate(*main);
        QWidget* parentSeen = nullptr;
        service.dialogHandlers.push_back([&](QDialog& d) {
            parentSeen = d.parentWidget();
            delete d.parentWidget();
        });
        Globals::Okay = true;
        show(main);
        EXPECT_EQ(parentSeen, main);
        EXPECT_FALSE(Globals::Okay);
    }
}

TEST(WindowVerify, LongMessageWrapsAndTheDialogKeepsItsSize)
{
    auto& service = ScriptedDialogService::installNew();
    QSize seen;
    int labelHeightNeeded = 0;
    service.dialogHandlers.push_back([&](QDialog& d) {
        seen = d.size();
        labelHeightNeeded = dynamic_cast<Window_Verify&>(d).Label_Message->heightForWidth(360);
    });
    // Two copies of forty w's followed by " and more words" are wider than the label's 360 pixels,
    // so the label must wrap.
    Window_Verify::Ask(QStringLiteral("Long"), QString(40, QLatin1Char('w')).append(" and more words").repeated(2));
    // Measured inside the handler, the dialog keeps its fixed 408 by 126 while the label needs
    // more than one line.
    EXPECT_EQ(seen, QSize(408, 126));
    EXPECT_GT(labelHeightNeeded, QFontMetrics(QApplication::font()).height()) << "wrapped onto more lines";
}

class AcknowledgeCloseTest : public ::testing::TestWithParam<Answer> {};

// Whichever way the notice is closed, it is hidden by the end of the handler, Globals::Okay ends
// false although it was set true first, and only its title is recorded; the okay field of these
// answers is not read.
TEST_P(AcknowledgeCloseTest, ClosesAndLeavesOkayFalse)
{
    auto& service = ScriptedDialogService::installNew();
    bool closed = false;
    service.dialogHandlers.push_back([&](QDialog& d) {
        activate(d);
        GetParam().act(d);
        closed = !d.isVisible();
    });
    Globals::Okay = true;
    Window_Acknowledge::Show(QStringLiteral("Tape is blank"), QStringLiteral("There is nothing to save."));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Globals::Okay);
    EXPECT_EQ(service.dialogsShown, QStringList({"Tape is blank"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AcknowledgeCloseTest,
    ::testing::Values(Answer{"ok_click",
                             [](QDialog& d) {
                                 QTest::mouseClick(dynamic_cast<Window_Acknowledge&>(d).PushButton_Okay,
                                                   Qt::LeftButton);
                             },
                             false},
                      Answer{"return_key", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, false},
                      Answer{"escape_key", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
                      Answer{"close_box", [](QDialog& d) { d.close(); }, false}),
    [](const auto& info) { return std::string(info.param.how); });

TEST(WindowAcknowledge, HasItsFixedSizeButtonPlaceAndDefaults)
{
    Window_Acknowledge dialog;
    EXPECT_EQ(dialog.size(), QSize(408, 126));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Verify"));
    EXPECT_EQ(dialog.Label_Message->text(), QStringLiteral("Are you Sure?"));
    // With no pair under it, the label is 66 high against 50 in the question, and the lone OK
    // button sits at (319, 96).
    EXPECT_EQ(dialog.Label_Message->geometry(), QRect(20, 20, 360, 66));
    EXPECT_EQ(dialog.PushButton_Okay->geometry(), QRect(319, 96, 80, 22));
    EXPECT_EQ(dialog.PushButton_Okay->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.PushButton_Okay->isDefault());
}

// A question answered OK sets Globals::Okay, and a notice shown afterwards clears it again.
TEST(WindowAcknowledge, ANoticeAfterAQuestionClearsItsAnswer)
{
    auto& service = ScriptedDialogService::installNew();
    service.dialogHandlers.push_back([](QDialog& d) { QTest::mouseClick(pairButton(d, true), Qt::LeftButton); });
    ASSERT_TRUE(Window_Verify::Ask(QStringLiteral("Q"), QStringLiteral("Sure?")));
    Window_Acknowledge::Show(QStringLiteral("Success!"), QStringLiteral("Done."));
    EXPECT_FALSE(Globals::Okay);
}

}   // namespace
