#pragma once

// The loan window: six tabbed pages of loan inputs, the amortization
// schedule and two charts on the left, the results below them, the list of
// loan profiles with its keys on the right, Calculate and Close, a status
// line along the bottom.  580 x 510 at least; it grows by its edge locks.
//
// One window exists at a time:
//   Window_Loans::instance()   the open window, or a new one: built, then
//                              registered, then opened (its controls' Open
//                              events and its own), so the opening code
//                              reaches this same window through the accessor
//   Window_Loans::existing()   the open window or nullptr (creates nothing)
//   Show()                     shows it (again) and brings it to the front
// Closing it (close box or Close) always succeeds and ends the window.
//
// The inputs are the form's (LoanForm), which writes and reads amounts
// and rates as the texts of their fields.  A number beyond a double (more
// than a profile keeps), or one that reads as two numbers, stays as typed,
// and Calculate refuses it with a notice that names its field.  When the
// symbols change (app/SymbolsChange.h) the fields, results and schedule
// amounts are written again in the new ones, so that they read back as the
// values shown.
//
// What the calculation and the profile code work with:
//   PushButton_Calculate->click()   runs PushButton_Calculate_Action, as
//                                   the button and Return in a field do;
//                                   Print runs it too when an input has
//                                   changed since the results were worked
//                                   out, so that the report prints the
//                                   inputs with their own results
//   ZQ_CalcButton_Clear->ProcessClick()  a blank loan with the default options
//   LoanEnabled(b)                  every loan input on or off together
//   tabButton(1)->ProcessClick()    shows the General page
//   mForm                           the inputs (LoanForm): fields, menus,
//                                   date and Locked box, read as one entry
//   mProfiles                       the profile panel (LoanProfilePanel):
//                                   the list, one row per profile, and its
//                                   keys; opening loads the lowest selected
//                                   row with DisplayLoan, or with none
//                                   selected asks for a new profile

#include "controls/ControlMaker.h"
#include "controls/EdgeLocks.h"
#include "loans/LoanForm.h"
#include "loans/LoanResultState.h"
#include "loans/calc/LoanTape.h"
#include "platform/BigNumber.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

class HeaderBand;
class HeaderLogo;
class LoanLineChart;
class LoanPieChart;
class LoanProfilePanel;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
struct NumberSymbols;
class ZQ_CalcButton;
class ZQ_Group;
class ZQ_Label;
class ZQ_TabButton;

class Window_Loans : public QWidget {
    Q_OBJECT
public:
    static Window_Loans& instance();
    static Window_Loans* existing();

    ~Window_Loans() override;

    void Show();

    // The designed size, which is also the smallest.
    static constexpr int kDesignWidth = 580;
    static constexpr int kDesignHeight = 510;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Window_Loans();

    // ---- State ----
    // The next calculation neither saves the profile nor writes the tape.
    // A new window starts silent; loading a profile makes the calculation
    // it starts silent; every calculation, however it ends, clears it.
    bool SilentCalculate = true;

    // Enables or disables every loan input together, with the Clear,
    // Rename and Remove keys; Calculate, the Locked box, the other keys,
    // the profile list and the results are left as they are.
    void LoanEnabled(bool b);
    // Calculate: the button, Return, a loaded profile and the appearance
    // watch all push the button, which runs this: readLoan, refused,
    // compute, then the save, showResults and the tape
    // (Window_Loans_Calculate.cpp).
    void PushButton_Calculate_Action();
    // Loads a stored profile into the controls and calculates it silently
    // (Window_Loans_Load.cpp).
    void DisplayLoan(qint64 id);
    // The profile panel's choice: one profile, loaded once the window is
    // open, or several, which leave the inputs blank and off.
    void profileChosen(qint64 id);
    void severalChosen();

    // Tab 1 to 6 (General, Vehicle, Home, Amortization, pie chart, line chart).
    ZQ_TabButton* tabButton(int n) const;
    // The page shown, 0 to 5.
    int shownPage() const;

    // The 8 result fields, in the order Clear empties them.
    QList<ZQ_Label*> resultFields() const;
    // The last payment of the loan the results show, where it differs from
    // the payment; the status line shows it under the input and schedule
    // pages.  Empty clears it.
    void setLastPayment(const QString& text);
    QString statusText(int tab) const;

    // ---- Handlers of this window ----
    void ZQ_TabButton_Click(int n);   // tab n of 1 to 6
    void ZQ_TabButton5_Paint(QPainter& g);
    void ZQ_TabButton6_Paint(QPainter& g);
    void Label_Header_Open();
    void PushButton_Close_Action();
    void PopupMenu_Frequency_Change();
    void ZQ_CalcButton_Clear_Click();

    // ---- Handlers whose work is the calculation's and the profile code's ----
    void Timer_Main_Action();
    void Listbox_Amortization_Open();
    void CheckBox_Locked_Action();
    void ZQ_CalcButton_Export_Click();
    void ZQ_CalcButton_Print_Click();

    // ---- Controls, in creation order ----
    // The profile list and its keys.
    LoanProfilePanel* mProfiles = nullptr;
    QPushButton* PushButton_Calculate = nullptr;
    HeaderLogo* Canvas_Logo = nullptr;
    QLabel* Label_Header = nullptr;
    QPushButton* PushButton_Close = nullptr;
    ZQ_Group* ZQ_Group1 = nullptr;
    // The inputs of the General, Vehicle and Home pages.
    LoanForm* mForm = nullptr;
    QLabel* Label_GrossPayment = nullptr;
    QTreeWidget* Listbox_Amortization = nullptr;
    ZQ_Label* ZQ_Label_GrossMonthlyPayment = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Export = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Print = nullptr;
    ZQ_Label* ZQ_Label_SalesTax = nullptr;
    QLabel* Label_Payment7 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Clear = nullptr;
    LoanPieChart* ChartView1 = nullptr;
    LoanLineChart* ChartView2 = nullptr;
    ZQ_Group* ZQ_Group2 = nullptr;
    QLabel* Label_Payment = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* Label_Payment5 = nullptr;
    QLabel* Label_Payment4 = nullptr;
    QLabel* Label_Payment3 = nullptr;
    QLabel* Label_Payment2 = nullptr;
    QLabel* Label_Payment1 = nullptr;
    ZQ_Label* ZQ_Label_TotalNumPayments = nullptr;
    ZQ_Label* ZQ_Label_YearlyPrincipalInterest = nullptr;
    ZQ_Label* ZQ_Label_Principal = nullptr;
    ZQ_Label* ZQ_Label_FinanceCharges = nullptr;
    ZQ_Label* ZQ_Label_TotalCost = nullptr;
    ZQ_Label* ZQ_Label_MonthlyPayment = nullptr;
    QTimer* Timer_Main = nullptr;
    QLabel* Label_Status = nullptr;

    // Construction (Window_Loans_Controls.cpp).
    void Layout();
    void CreateControls();
    void createHeaderTabsAndGeneralPage();
    void createPageFieldsAndSchedule();
    void createChartsAndSummary();
    void arrangeTabOrder();
    void OpenControls();
    template <class C, class... Args>
    C* make(QWidget* parent, const char* name, const QRect& bounds, int locks, Args&&... args);
    QLabel* newLabel(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& text);
    ZQ_Label* newResult(QWidget* parent, const char* name, int top);
    ZQ_TabButton* newTab(const char* name, int left, int width, const QString& text);

    // The loan as the window holds it: the form's entry with the name of
    // the profile selected (Window_Loans_Calculate.cpp).
    LoanForm::Entry readEntry() const;
    // The steps of a Calculate.  readLoan ends the typing of a first
    // payment and reads the loan, with the amount financed the home or the
    // vehicle page gives written into its field; refused checks the inputs
    // before anything is computed; compute works the result out.  Each
    // refuses the loan (refuseCalculation) where it cannot go ahead, and
    // gives nothing (or true) then.  showResults shows a result in the
    // labels, the schedule and both charts and gives the texts shown.
    std::optional<LoanForm::Entry> readLoan();
    bool refused(const LoanCalc::LoanInputs& in);
    std::optional<LoanCalc::LoanResult> compute(const LoanCalc::LoanInputs& in);
    LoanCalc::LoanResultTexts showResults(const LoanCalc::LoanInputs& in, LoanCalc::LoanResult result);

    // Ends a Calculate that cannot go ahead (Window_Loans_Calculate.cpp).
    // The results are emptied (clearResults), so that nothing shown or
    // printed pairs the inputs with another loan's figures; the page
    // holding `field` comes up with the focus in it, and the notice
    // `title` / `text` is shown, unless there is none (an empty title) or a
    // profile is loading.  Nothing is saved or taped.
    void refuseCalculation(QLineEdit* field, const QString& title = QString(), const QString& text = QString());
    // No result: the result labels, the schedule and both charts emptied
    // (the slices pulled out stay so for the next loan), the payment
    // captions back to the frequency chosen, and mResults told that the
    // blank results belong to the loan standing now
    // (Window_Loans_Options.cpp).
    void clearResults();
    // The payment captions of the frequency mResults names
    // (LoanResultState::captionFrequency).
    void showPaymentCaptions();
    // The loan the window holds now, as mResults compares it.
    LoanResultState::Standing standing() const;

    // Window events (Window_Loans.cpp).
    void Event_Open();
    void Event_CancelClose();

    // Shows the page that holds `field` (General, Vehicle or Home).
    void showPageOf(const QLineEdit* field);
    // The numbers shown, written again in the symbols now in force
    // (Window_Loans_Fields.cpp).
    void symbolsChanged(const NumberSymbols& before, const NumberSymbols& after);

    ZQ_TabButton* ZQ_TabButton6 = nullptr;
    HeaderBand* Canvas_Header = nullptr;
    ZQ_TabButton* ZQ_TabButton1 = nullptr;
    ZQ_TabButton* ZQ_TabButton2 = nullptr;
    ZQ_TabButton* ZQ_TabButton3 = nullptr;
    ZQ_TabButton* ZQ_TabButton4 = nullptr;
    ZQ_TabButton* ZQ_TabButton5 = nullptr;
    QStackedWidget* PagePanel1 = nullptr;

    QString mLastPayment;   // its last payment's text, empty where it is the payment
    // Which inputs the results shown belong to.
    LoanResultState mResults;
    bool IsOpen = false;   // from the Open event until the window closes

    EdgeLocks mLocks;
    QList<QObject*> mControls;
    ControlMaker mMake{this, &mLocks, &mControls};
    QList<QWidget*> mPages;
    bool mLoadingProfile = false;   // DisplayLoan's Calculate runs: a refusal tells nothing
};
