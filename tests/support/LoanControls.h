#pragma once

// The loan window as its tests and benchmarks reach it from outside: its
// controls by object name (each carries its member's name), the pages by
// their tab buttons, the profile list's selection as the list shows it, and
// money and percent text in the symbols in force, as the window writes it.
//   QLineEdit* amount = LoanControls::find<QLineEdit>(&w, "TextField_AmtFinanced");
//   QTest::mouseClick(LoanControls::tab(&w, 4), Qt::LeftButton);
//   LoanControls::typeProfileName(*dialogs, "Boat");   // answers the next name dialog

#include "MainWindowTestEnv.h"
#include "ScriptedDialogService.h"
#include "controls/ZQ_Label.h"
#include "controls/ZQ_TabButton.h"
#include "loans/LoanText.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>

namespace LoanControls {

// The control named `name`, nullptr without one.
template <class T>
T* find(const QObject* window, const char* name)
{
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// Tab n of 1 to 6 (General, Vehicle, Home, Amortization, pie chart, line chart).
inline ZQ_TabButton* tab(const QObject* window, int n)
{
    return find<ZQ_TabButton>(window, QStringLiteral("ZQ_TabButton%1").arg(n).toLatin1().constData());
}

// The page shown, 0 to 5.
inline int shownPage(const QObject* window) { return find<QStackedWidget>(window, "PagePanel1")->currentIndex(); }

// The page (0 to 5) that holds `control`, -1 for none.
inline int pageOf(const QObject* window, const QWidget* control)
{
    for (int page = 0; page < 6; ++page) {
        const QByteArray name = QStringLiteral("PagePanel1_Page%1").arg(page).toLatin1();
        const auto* panelPage = find<QWidget>(window, name.constData());
        if (panelPage && panelPage->isAncestorOf(control))
            return page;
    }
    return -1;
}

// Shows the page that holds `control` with a click on its tab.
inline void showPageOf(const QObject* window, const QWidget* control)
{
    QTest::mouseClick(tab(window, pageOf(window, control) + 1), Qt::LeftButton);
}

// The 13 input fields, in the order Clear empties them.
inline QList<QLineEdit*> inputFields(const QObject* window)
{
    QList<QLineEdit*> fields;
    for (const char* name : {"TextField_AmtFinanced", "TextField_AnnInterest", "TextField_DownPayment",
                             "TextField_Duration", "TextField_HomeDown", "TextField_HomeInsurance", "TextField_HomePMI",
                             "TextField_HomePrice", "TextField_HomePropTax", "TextField_OwedOnTrade",
                             "TextField_SalesTaxRate", "TextField_TradeInAmount", "TextField_VehiclePrice"})
        fields << find<QLineEdit>(window, name);
    return fields;
}

// The 8 result fields, in the order Clear empties them.
inline QList<ZQ_Label*> resultFields(const QObject* window)
{
    QList<ZQ_Label*> fields;
    for (const char* name :
         {"ZQ_Label_FinanceCharges", "ZQ_Label_GrossMonthlyPayment", "ZQ_Label_MonthlyPayment", "ZQ_Label_Principal",
          "ZQ_Label_TotalCost", "ZQ_Label_TotalNumPayments", "ZQ_Label_YearlyPrincipalInterest", "ZQ_Label_SalesTax"})
        fields << find<ZQ_Label>(window, name);
    return fields;
}

inline QListWidget* profileList(const QObject* window) { return find<QListWidget>(window, "Listbox_LoanNames"); }

// Clicks row `row` of the profile list in its middle, with `modifiers`
// (Shift, Ctrl) held.
inline void clickRow(const QObject* window, int row, Qt::KeyboardModifiers modifiers = {})
{
    QListWidget* list = profileList(window);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
}

// The selected rows of the profile list, from the top down.
inline QList<int> selectedRows(const QObject* window)
{
    const QListWidget* list = profileList(window);
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows << i;
    return rows;
}

// The profile ID a row carries, 0 for a row without one.
inline qint64 profileId(const QObject* window, int row)
{
    const QListWidgetItem* item = profileList(window)->item(row);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

inline QList<qint64> selectedProfileIds(const QObject* window)
{
    QList<qint64> ids;
    for (const int row : selectedRows(window))
        ids << profileId(window, row);
    return ids;
}

// The lowest selected row, -1 with none.
inline int currentProfileRow(const QObject* window)
{
    const QList<int> rows = selectedRows(window);
    return rows.isEmpty() ? -1 : rows.first();
}

// The next dialog is a profile's name dialog (Add or Rename): `seen` gets
// "title|name|selected text" as it opened, then `name` is typed over the
// name and Return pressed.
inline void typeProfileName(ScriptedDialogService& dialogs, const QString& name, QString* seen = nullptr)
{
    dialogs.dialogHandlers.push_back([name, seen](QDialog& d) {
        auto* field = d.findChild<QLineEdit*>(QStringLiteral("TextField_LoanName"));
        if (seen)
            *seen = d.windowTitle() + QLatin1Char('|') + field->text() + QLatin1Char('|') + field->selectedText();
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

// Money ("$1,234.50") or percent ("7.2500%") text as the window writes it.
inline NumberSymbols symbols() { return MainWindowTestEnv::symbols(); }
inline QString shown(double value, bool percent) { return LoanText::format(value, percent, symbols()); }
inline BigNumber read(const QString& text) { return LoanText::read(text, symbols()); }

}   // namespace LoanControls
