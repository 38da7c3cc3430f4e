// The add-profile and rename-profile dialogs, driven through their real
// controls, with the table checked after each.

#include "LoanWidgetTest.h"
#include "Screenshot.h"

#include "controls/OKCancelButton.h"
#include "loans/profiles/Window_AddLoanProfile.h"
#include "loans/profiles/Window_RenameLoanProfile.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class LoanDialogsTest : public LoanWidgetTest {
protected:
    // Queues a handler for the next name dialog.
    void drive(std::function<void(LoanNameDialog&)> steps)
    {
        // The lambda copies steps so it outlives this call, and captures this so it can set
        // seenOpen on the fixture; the reference dynamic_cast throws std::bad_cast if the dialog
        // shown is not a LoanNameDialog.
        dialogs->dialogHandlers.push_back([this, steps](QDialog& d) {
            auto& dialog = dynamic_cast<LoanNameDialog&>(d);
            // Activation comes before the visibility check and the steps, so the simulated keys
            // and clicks go to this dialog.
            activate(dialog);
            // Records whether the dialog was actually on screen when the handler ran, not merely
            // constructed.
            seenOpen = dialog.isVisible();
            steps(dialog);
        });
    }
    // RightButton is the one labelled "OK" and LeftButton the one labelled "Cancel", as the layout
    // test checks.
    static void clickOK(LoanNameDialog& d) { QTest::mouseClick(d.OKCancelButton1->RightButton, Qt::LeftButton); }
    // Returns the row count as text, so tests compare it with "0" or "1".
    QString count() { return sql("SELECT count(*) FROM Loans"); }

    // Stays false unless a queued handler has run.
    bool seenOpen = false;
};

// Both dialogs are built directly rather than through Ask, so no handler is queued; the rename
// dialog needs an existing profile, which is why "Cabin" is added first.
TEST_F(LoanDialogsTest, BothDialogsShareOneLayout)
{
    const qint64 id = addNamed(QStringLiteral("Cabin"));
    for (const bool rename : {false, true}) {
        std::unique_ptr<LoanNameDialog> d;
        if (rename)
            d = std::make_unique<Window_RenameLoanProfile>(store, id, QStringLiteral("Cabin"));
        else
            d = std::make_unique<Window_AddLoanProfile>(store);
        activate(*d);
        EXPECT_EQ(d->windowTitle(),
                  rename ? QStringLiteral("Rename Loan Profile") : QStringLiteral("Add Loan Profile"));
        EXPECT_EQ(d->size(), QSize(300, 118));
        // Equal minimum and maximum sizes keep the dialog from being resized.
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_EQ(d->Label1->text(), QStringLiteral("Enter name of loan"));
        EXPECT_EQ(d->Label1->geometry(), QRect(10, 20, 173, 20));
        EXPECT_EQ(d->TextField_LoanName->geometry(), QRect(10, 50, 280, 22));
        EXPECT_EQ(d->OKCancelButton1->geometry(), QRect(110, 76, 190, 42));
        EXPECT_EQ(d->OKCancelButton1->RightButton->text(), QStringLiteral("OK"));
        EXPECT_EQ(d->OKCancelButton1->LeftButton->text(), QStringLiteral("Cancel"));
        // Focus starts in the name field, so typing reaches it without a click.
        EXPECT_TRUE(d->TextField_LoanName->hasFocus());
        EXPECT_FALSE(d->windowFlags() & Qt::WindowMinimizeButtonHint);
        // The typed text shows in the screenshot; the add case carries an apostrophe, double
        // quotes and a comma.
        if (rename)
            QTest::keyClicks(d->TextField_LoanName, QStringLiteral("Lake house"));
        else
            QTest::keyClicks(d->TextField_LoanName, QStringLiteral("Bob's \"car\", 2021"));
        WindowTestKit::screenshot(d.get(),
                                  rename ? QStringLiteral("loan_rename_dialog") : QStringLiteral("loan_add_dialog"));
    }
}

// Ask runs the dialog modally; the queued handler does the clicking and typing while it is open.
TEST_F(LoanDialogsTest, AddStoresTheNameAsTypedOnceOneIsThere)
{
    // Quotes, a semicolon and SQL words must come back character for character, in the returned
    // entry and in the table.
    const QString name = QStringLiteral("Bob's \"car\"; DROP TABLE Loans; --");
    QString countWhileEmpty;
    drive([&](LoanNameDialog& d) {
        clickOK(d);   // nothing typed: the dialog stays and nothing is written
        // Folds the row count and the visibility into one string, so a single check expects "0
        // open".
        countWhileEmpty = count() + (d.isVisible() ? QStringLiteral(" open") : QStringLiteral(" closed"));
        QTest::keyClicks(d.TextField_LoanName, name);
        // Return accepts the dialog just as the OK click does.
        QTest::keyClick(d.TextField_LoanName, Qt::Key_Return);
    });
    const std::optional<LoanStore::Entry> added = Window_AddLoanProfile::Ask(store);
    EXPECT_TRUE(seenOpen);
    EXPECT_EQ(countWhileEmpty, QStringLiteral("0 open"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, name);
    // Joining the two columns with '|' checks the stored name and the unlocked flag 0 in one
    // query.
    EXPECT_EQ(sql("SELECT LoanName || '|' || Locked FROM Loans WHERE ID = %1", added->id), name + QStringLiteral("|0"));
    EXPECT_EQ(count(), QStringLiteral("1"));
}

// A name of three spaces is accepted as it stands, and the second showing must start with an empty
// field rather than the earlier text.
TEST_F(LoanDialogsTest, ABlankNameIsANameAndEveryShowingStartsEmpty)
{
    drive([&](LoanNameDialog& d) {
        QTest::keyClicks(d.TextField_LoanName, QStringLiteral("   "));
        clickOK(d);
    });
    ASSERT_TRUE(Window_AddLoanProfile::Ask(store));
    // The placeholder tells a handler that never ran apart from one that read an empty field.
    QString startText = QStringLiteral("<not shown>");
    drive([&](LoanNameDialog& d) {
        startText = d.TextField_LoanName->text();
        // Escape cancels, so Ask returns an empty optional.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(Window_AddLoanProfile::Ask(store));
    EXPECT_EQ(startText, QString());
    // The brackets make the stored spaces visible: "[   ]".
    EXPECT_EQ(sql("SELECT group_concat('[' || LoanName || ']') FROM Loans"), QStringLiteral("[   ]"));
}

TEST_F(LoanDialogsTest, ControlCharactersAreRefusedWithANotice)
{
    bool stillOpen = false;
    drive([&](LoanNameDialog& d) {
        // The notice is announced before the click that raises it.
        expectNotice();
        d.TextField_LoanName->setText(QStringLiteral("Line one\nline two"));   // as a paste may bring it
        clickOK(d);
        stillOpen = d.isVisible();
        // After the refusal the dialog is still open, so Cancel is what ends it and makes Ask
        // return nothing.
        QTest::mouseClick(d.OKCancelButton1->LeftButton, Qt::LeftButton);
    });
    EXPECT_FALSE(Window_AddLoanProfile::Ask(store));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(notices.size(), 1);
    // Notices are "title|message"; only the start of the message is compared.
    EXPECT_TRUE(notices.first().startsWith(QStringLiteral("Invalid Name|A loan name cannot hold tabs, line breaks")));
    EXPECT_EQ(count(), QStringLiteral("0"));
}

// The name field stops at the length the CSV import also allows.
TEST_F(LoanDialogsTest, TheNameFieldHoldsAtMostTheLengthTheImportAllows)
{
    // QLineEdit cuts text set past its maxLength, so kMaxLoanNameLength + 10 characters leave
    // kMaxLoanNameLength in the field.
    int maxLength = 0;
    QString kept;
    drive([&](LoanNameDialog& d) {
        maxLength = d.TextField_LoanName->maxLength();
        d.TextField_LoanName->setText(QString(kMaxLoanNameLength + 10, QLatin1Char('n')));
        kept = d.TextField_LoanName->text();
        clickOK(d);
    });
    EXPECT_TRUE(Window_AddLoanProfile::Ask(store));
    EXPECT_EQ(maxLength, kMaxLoanNameLength);
    EXPECT_EQ(kept.size(), kMaxLoanNameLength);
    EXPECT_EQ(sql("SELECT length(LoanName) FROM Loans"), QString::number(kMaxLoanNameLength));
}

TEST_F(LoanDialogsTest, ARefusedAddIsReportedAndClosesTheDialog)
{
    // The trigger aborts every insert with "disk is full", so the store's insert fails with that
    // message.
    ASSERT_TRUE(db().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Loans BEGIN SELECT RAISE(ABORT, 'disk is full'); END;")));
    bool closed = false;
    drive([&](LoanNameDialog& d) {
        expectNotice();
        QTest::keyClicks(d.TextField_LoanName, QStringLiteral("Boat"));
        clickOK(d);
        closed = !d.isVisible();
    });
    EXPECT_FALSE(Window_AddLoanProfile::Ask(store));
    EXPECT_TRUE(closed);
    // The notice ends with the database's own error text.
    EXPECT_EQ(notices, QStringList{QStringLiteral(
                           "Database Error|Not able to add record to Abacor Database. Error: disk is full")});
    EXPECT_EQ(count(), QStringLiteral("0"));
}

// The rename dialog opens with the current name selected, so typing replaces it whole.
TEST_F(LoanDialogsTest, RenameOpensWithTheNameSelectedAndChangesOnlyThatProfile)
{
    const qint64 id = addNamed(QStringLiteral("Old name"));
    const qint64 other = addNamed(QStringLiteral("Other"));
    QString selected;
    drive([&](LoanNameDialog& d) {
        selected = d.TextField_LoanName->selectedText();
        QTest::keyClicks(d.TextField_LoanName, QStringLiteral("O'Brien's \"boat\""));   // replaces the selection
        QTest::keyClick(d.TextField_LoanName, Qt::Key_Return);
    });
    // Rename's Ask yields the new name, or nothing when cancelled or refused.
    const std::optional<QString> renamed = Window_RenameLoanProfile::Ask(store, id, QStringLiteral("Old name"));
    EXPECT_EQ(selected, QStringLiteral("Old name"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(*renamed, QStringLiteral("O'Brien's \"boat\""));
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", id), *renamed);
    // The other profile keeps its name, so only the row with the given ID is updated.
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", other), QStringLiteral("Other"));
}

TEST_F(LoanDialogsTest, AnEmptyRenameWaitsAndCancelKeepsTheName)
{
    const qint64 id = addNamed(QStringLiteral("Keep"));
    bool openAfterEmptyOK = false;
    // An empty OK leaves the dialog open; Escape then cancels without writing.
    drive([&](LoanNameDialog& d) {
        d.TextField_LoanName->clear();
        clickOK(d);
        openAfterEmptyOK = d.isVisible();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(Window_RenameLoanProfile::Ask(store, id, QStringLiteral("Keep")));
    EXPECT_TRUE(openAfterEmptyOK);
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", id), QStringLiteral("Keep"));
}

TEST_F(LoanDialogsTest, ARefusedRenameShowsTheReasonInAMessageBox)
{
    const qint64 id = addNamed(QStringLiteral("Keep"));
    // Every update is aborted, so the rename fails with the given reason.
    ASSERT_TRUE(db().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Loans BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;")));
    bool closed = false;
    drive([&](LoanNameDialog& d) {
        QTest::keyClicks(d.TextField_LoanName, QStringLiteral("New"));
        clickOK(d);
        closed = !d.isVisible();
    });
    EXPECT_FALSE(Window_RenameLoanProfile::Ask(store, id, QStringLiteral("Keep")));
    EXPECT_TRUE(closed);
    // A failed rename goes to a message box, not to the notices a failed add uses.
    EXPECT_EQ(dialogs->messageBoxes,
              QStringList{QStringLiteral(
                  "Not able to edit record in Abacor Database. Error: attempt to write a readonly database")});
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", id), QStringLiteral("Keep"));
}

}   // namespace
