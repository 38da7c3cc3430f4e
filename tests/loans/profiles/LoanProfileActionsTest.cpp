// Locking and removing profiles, with the table checked after each.

#include "LoanWidgetTest.h"

#include "controls/OKCancelButton.h"
#include "controls/Window_Verify.h"
#include "loans/profiles/LoanProfileActions.h"

#include <QPushButton>

namespace {

// Queues answers to the delete confirmation and reads the stored IDs back in order.
class LoanProfileActionsTest : public LoanWidgetTest {
protected:
    // Answers the next confirmation with its OK or Cancel button, noting
    // its title and question.
    void answer(bool ok)
    {
        // The handler records "title|message" before clicking, so the question is kept whichever
        // button is pressed.
        dialogs->dialogHandlers.push_back([this, ok](QDialog& d) {
            auto& verify = dynamic_cast<Window_Verify&>(d);
            question = verify.windowTitle() + QLatin1Char('|') + verify.Label_Message->text();
            activate(verify);
            // RightButton confirms and LeftButton cancels.
            QTest::mouseClick(ok ? verify.OKCancelButton1->RightButton : verify.OKCancelButton1->LeftButton,
                              Qt::LeftButton);
        });
    }
    // Returns the IDs sorted and comma-joined, compared with strings built from the same IDs.
    QString ids() { return sql("SELECT group_concat(ID) FROM (SELECT ID FROM Loans ORDER BY ID)"); }

    // Holds the last question answered; each answer overwrites it.
    QString question;
};

TEST_F(LoanProfileActionsTest, TheLockIsStoredForItsProfileAlone)
{
    const qint64 a = addNamed(QStringLiteral("A"));
    const qint64 b = addNamed(QStringLiteral("B"));
    EXPECT_TRUE(LoanProfileActions::storeLock(store, a, true));
    // In ID order: A locked, B not.
    EXPECT_EQ(sql("SELECT group_concat(Locked) FROM (SELECT Locked FROM Loans ORDER BY ID)"), QStringLiteral("1,0"));
    // Writing an unchanged flag still succeeds.
    EXPECT_TRUE(LoanProfileActions::storeLock(store, a, true));   // written again unchanged
    EXPECT_TRUE(LoanProfileActions::storeLock(store, b, true));
    EXPECT_TRUE(LoanProfileActions::storeLock(store, a, false));
    EXPECT_EQ(sql("SELECT group_concat(Locked) FROM (SELECT Locked FROM Loans ORDER BY ID)"), QStringLiteral("0,1"));
    // Storing a lock never asks for confirmation.
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
}

TEST_F(LoanProfileActionsTest, ARefusedLockIsReportedAndTheStoredFlagStays)
{
    const qint64 a = addNamed(QStringLiteral("A"));
    // Every update is aborted, so storeLock returns false, reports once, and the flag stays 0.
    ASSERT_TRUE(db().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Loans BEGIN SELECT RAISE(ABORT, 'database is locked'); END;")));
    expectNotice();
    EXPECT_FALSE(LoanProfileActions::storeLock(store, a, true));
    EXPECT_EQ(notices, QStringList{QStringLiteral(
                           "Database Error|Not able to edit record in Abacor Database. Error: database is locked")});
    EXPECT_EQ(sql("SELECT Locked FROM Loans WHERE ID = %1", a), QStringLiteral("0"));
}

TEST_F(LoanProfileActionsTest, RemovalAsksOnceAndDeletesExactlyTheSelectedProfiles)
{
    const qint64 a = addNamed(QStringLiteral("A"));
    const qint64 b = addNamed(QStringLiteral("B"));
    const qint64 c = addNamed(QStringLiteral("C"));
    ASSERT_TRUE(store.setLocked(c, true));   // a locked profile goes as well

    // An empty selection returns false without asking.
    EXPECT_FALSE(LoanProfileActions::confirmAndRemove(store, {}));
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());

    answer(false);
    // Cancelling returns false and deletes nothing, the locked profile included.
    EXPECT_FALSE(LoanProfileActions::confirmAndRemove(store, {a, c}));
    EXPECT_EQ(question, QStringLiteral("Delete Loan Profile|Are you sure you wish to delete the 2 selected loan(s)?"));
    EXPECT_EQ(ids(), QStringLiteral("%1,%2,%3").arg(a).arg(b).arg(c));

    answer(true);
    // Confirming deletes exactly A and C, locked C as well.
    EXPECT_TRUE(LoanProfileActions::confirmAndRemove(store, {a, c}));
    EXPECT_EQ(ids(), QString::number(b));

    answer(true);
    EXPECT_TRUE(LoanProfileActions::confirmAndRemove(store, {b}));
    EXPECT_EQ(question, QStringLiteral("Delete Loan Profile|Are you sure you wish to delete the 1 selected loan(s)?"));
    EXPECT_EQ(sql("SELECT count(*) FROM Loans"), QStringLiteral("0"));
}

TEST_F(LoanProfileActionsTest, ARefusedDeletionIsReportedAndTheRestStillGo)
{
    const qint64 a = addNamed(QStringLiteral("A"));
    const qint64 b = addNamed(QStringLiteral("B"));
    const qint64 c = addNamed(QStringLiteral("C"));
    // Only B's deletion is aborted; the call still returns true, reports once, and removes A and
    // C.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Loans WHEN OLD.LoanName = 'B' "
                                         "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;")));
    answer(true);
    expectNotice();
    EXPECT_TRUE(LoanProfileActions::confirmAndRemove(store, {a, b, c}));
    EXPECT_EQ(notices, QStringList{QStringLiteral(
                           "Database Error|Not able to delete record in Abacor Database. Error: disk I/O error")});
    EXPECT_EQ(ids(), QString::number(b));
}

}   // namespace
