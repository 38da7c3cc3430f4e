#pragma once

// The fixture of the loan window's tests: the real window opened on an
// empty profile list, its first question, "Add Loan Profile", answered with
// the name kProfileName (so that profile is stored, selected alone and
// loaded, which switches the inputs on, and every Calculate from then on
// keeps the loan in it; the name sorts after those the tests add, so that a
// window opened again loads theirs), the appearance watch stopped so that
// only a test ticks it, the main window's tape, and the store the profiles
// are read back from; with typing into a field as the user does, a monthly
// loan typed in and calculated, and the report printed to a PDF.

#include "LoanControls.h"
#include "PdfText.h"
#include "TestEnv.h"
#include "TypeText.h"
#include "WindowTestKit.h"
#include "app/App.h"
#include "controls/ZQ_CalcButton.h"
#include "datefield/DatePicker.h"
#include "loans/Window_Loans.h"
#include "loans/profiles/LoanStore.h"
#include "mainwindow/shell/Window_Main.h"
#include "mainwindow/tape/TapeList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

class LoanWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        tape = WindowTestKit::control<TapeList>(&Window_Main::instance(), "Listbox_Tape");
        LoanControls::typeProfileName(*dialogs, kProfileName);
        openWindow();
        ASSERT_EQ(dialogs->dialogsShown, QStringList{"Add Loan Profile"});
        dialogs->dialogsShown.clear();
        ASSERT_EQ(LoanControls::selectedProfileIds(w).size(), 1);
        openedProfile = LoanControls::selectedProfileIds(w).first();
    }

    void TearDown() override
    {
        if (Window_Loans* open = Window_Loans::existing())
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }

    // Opens (or brings forward) the window, active, with its appearance
    // watch stopped.
    void openWindow()
    {
        w = &Window_Loans::instance();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, TestEnv::kPatienceMs));
        WindowTestKit::control<QTimer>(w, "Timer_Main")->stop();
    }

    // A new, empty profile added with the + key, which leaves it selected
    // alone and loaded (calculated silently) and the loan blank; the next
    // Calculate saves into it.
    qint64 addSelectedProfile(const QString& name)
    {
        const int shown = int(dialogs->dialogsShown.size());
        LoanControls::typeProfileName(*dialogs, name);
        click(WindowTestKit::control<ZQ_CalcButton>(w, "ZQ_CalcButton_Add"));
        EXPECT_EQ(dialogs->dialogsShown.mid(shown), QStringList{"Add Loan Profile"});
        dialogs->dialogsShown = dialogs->dialogsShown.mid(0, shown);
        // The dialog has closed: the window is the user's again.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, TestEnv::kPatienceMs));
        const QList<qint64> selected = LoanControls::selectedProfileIds(w);
        EXPECT_EQ(selected.size(), 1);
        return selected.value(0);
    }

    // The texts of the eight result labels joined by "|".
    QString results() const
    {
        const ZQ_Label* labels[] = {WindowTestKit::control<ZQ_Label>(w, "ZQ_Label_MonthlyPayment"),
                                    WindowTestKit::control<ZQ_Label>(w, "ZQ_Label_TotalNumPayments"),
                                    WindowTestKit::control<ZQ_Label>(w, "ZQ_Label_YearlyPrincipalInterest"),
                                    WindowTestKit::control<ZQ_Label>(w, "ZQ_Label_GrossMonthlyPayment"),
                                    WindowTestKit::control<ZQ_Label>(w, "ZQ_Label_Principal"),
                                    WindowTestKit::control<ZQ_Label>(w, "ZQ_Label_FinanceCharges"),
                                    WindowTestKit::control<ZQ_Label>(w, "ZQ_Label_TotalCost"),
                                    WindowTestKit::control<ZQ_Label>(w, "ZQ_Label_SalesTax")};
        QStringList texts;
        for (const ZQ_Label* l : labels)
            texts << l->Text();
        return texts.join(QLatin1Char('|'));
    }

    // Types over a field's text on its page, as the user does, and leaves
    // it with Tab, which writes it in the field's form.
    void typeInto(QLineEdit* field, const QString& text)
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, TestEnv::kPatienceMs));
        LoanControls::showPageOf(w, field);
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, TestEnv::kPatienceMs));
        field->selectAll();
        typeCharacters(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // A loan typed in and calculated: `amount` over `months` months at
    // `rate` %, paid and compounded monthly, the first payment on 3/1/24.
    void calculateMonthlyLoan(const QString& amount, const QString& rate, const QString& months)
    {
        WindowTestKit::control<QComboBox>(w, "PopupMenu_Compounded")->setCurrentIndex(2);
        WindowTestKit::control<QComboBox>(w, "PopupMenu_Duration")->setCurrentIndex(0);
        WindowTestKit::control<QComboBox>(w, "PopupMenu_Frequency")->setCurrentIndex(3);
        WindowTestKit::control<DatePicker>(w, "DatePicker1")->setDateValue(Date(2024, 3, 1));
        for (QLineEdit* field : LoanControls::inputFields(w))
            field->clear();
        typeInto(WindowTestKit::control<QLineEdit>(w, "TextField_AmtFinanced"), amount);
        typeInto(WindowTestKit::control<QLineEdit>(w, "TextField_AnnInterest"), rate);
        typeInto(WindowTestKit::control<QLineEdit>(w, "TextField_Duration"), months);
        QTest::mouseClick(WindowTestKit::control<QPushButton>(w, "PushButton_Calculate"), Qt::LeftButton);
    }

    // Prints the report to `name`.pdf in the test output folder; its text,
    // pages split by "\f", or the empty text when nothing was printed.
    QString printedReport(const QString& name)
    {
        const QString pdf = TestEnv::screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".pdf");
        QFile::remove(pdf);
        dialogs->printPdfPath = pdf;
        // What the window has laid out since its last change, as before any
        // click of the user's.
        QCoreApplication::processEvents();
        QTest::mouseClick(WindowTestKit::control<ZQ_CalcButton>(w, "ZQ_CalcButton_Print"), Qt::LeftButton);
        return QFile::exists(pdf) ? PdfText::text(pdf) : QString();
    }

    // The profile as stored.
    LoanProfile stored(qint64 id)
    {
        std::optional<LoanProfile> profile;
        EXPECT_TRUE(store.load(id, profile));
        return profile.value_or(LoanProfile{});
    }

    static inline const QString kProfileName = QStringLiteral("Working loan");

    Window_Loans* w = nullptr;
    qint64 openedProfile = 0;   // the profile the window opened with
    TapeList* tape = nullptr;
    LoanStore store{App::instance().DB};
};
