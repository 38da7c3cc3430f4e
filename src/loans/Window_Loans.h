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
// Amounts and rates live as the texts of their controls, written by
// ZQ_Format (money "$1,234.50", percent "7.2500%", in the symbols in force
// at the moment of the call) and read back by ZQ_UnFormat, from the decimal digits
// into the calculator's 256-bit numbers, never through a double.  A number
// beyond a double (more than a profile keeps), or one that reads as two
// numbers, stays as typed, and Calculate refuses it with a notice that
// names its field.  When the symbols change
// (app/SymbolsChange.h) the fields, results and schedule amounts are written
// again in the new ones, so that they read back as the values shown.  AmtFinanced and
// AnnualInterestRate follow the texts of their two fields; code that loads
// a loan sets only the texts.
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
//   mProfiles                       the profile panel (LoanProfilePanel):
//                                   the list, one row per profile, and its
//                                   keys; opening loads the lowest selected
//                                   row with DisplayLoan, or with none
//                                   selected asks for a new profile

#include "controls/ControlMaker.h"
#include "controls/EdgeLocks.h"
#include "loans/LoanResultState.h"
#include "loans/calc/LoanTape.h"
#include "platform/BigNumber.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

class DatePicker;
class HeaderBand;
class HeaderLogo;
class LoanLineChart;
class LoanPieChart;
class LoanProfilePanel;
class QCheckBox;
class QComboBox;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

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

    // The 13 input fields, in the order Clear empties them.
    QList<QLineEdit*> inputFields() const;
    // The 8 result fields, in the order Clear empties them.
    QList<ZQ_Label*> resultFields() const;
    // The last payment of the loan the results show, where it differs from
    // the payment; the status line shows it under the input and schedule
    // pages.  Empty clears it.
    void setLastPayment(const QString& text);
    QString statusText(int tab) const;

    // ---- Money and percent text ----
    QString ZQ_Format(const BigNumber& value, bool percent) const;
    // A value kept as a double (a stored profile).
    QString ZQ_Format(double value, bool percent) const;
    BigNumber ZQ_UnFormat(const QString& text) const;
    // The symbols those texts are written in at this moment.
    NumberSymbols symbolsInForce() const;

    // ---- Handlers of this window ----
    void ZQ_TabButton_Click(int n);   // tab n of 1 to 6
    void ZQ_TabButton5_Paint(QPainter& g);
    void ZQ_TabButton6_Paint(QPainter& g);
    void Label_Header_Open();
    void PushButton_Close_Action();
    void PopupMenu_Compounded_Open();
    void PopupMenu_Duration_Open();
    void PopupMenu_Frequency_Open();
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
    QLabel* Label15 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* TextField_AmtFinanced = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* TextField_AnnInterest = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* TextField_Duration = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* TextField_SalesTaxRate = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* TextField_OwedOnTrade = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* TextField_DownPayment = nullptr;
    QLabel* Label18 = nullptr;
    QLineEdit* TextField_TradeInAmount = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* TextField_VehiclePrice = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* TextField_HomePMI = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label_GrossPayment = nullptr;
    QLineEdit* TextField_HomeInsurance = nullptr;
    QLabel* Label24 = nullptr;
    QLineEdit* TextField_HomePropTax = nullptr;
    QLabel* Label23 = nullptr;
    QLineEdit* TextField_HomeDown = nullptr;
    QLabel* Label22 = nullptr;
    QLineEdit* TextField_HomePrice = nullptr;
    QLabel* Label21 = nullptr;
    QTreeWidget* Listbox_Amortization = nullptr;
    QCheckBox* CheckBox_Locked = nullptr;
    QComboBox* PopupMenu_Compounded = nullptr;
    QComboBox* PopupMenu_Duration = nullptr;
    QComboBox* PopupMenu_Frequency = nullptr;
    ZQ_Label* ZQ_Label_GrossMonthlyPayment = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Export = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Print = nullptr;
    ZQ_Label* ZQ_Label_SalesTax = nullptr;
    QLabel* Label_Payment7 = nullptr;
    ZQ_CalcButton* ZQ_CalcButton_Clear = nullptr;
    DatePicker* DatePicker1 = nullptr;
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
    QLineEdit* newField(QWidget* parent, const char* name, int top, int width = 148);
    QComboBox* newPopup(QWidget* parent, const char* name, int left, int top, int width);
    ZQ_Label* newResult(QWidget* parent, const char* name, int top);
    ZQ_TabButton* newTab(const char* name, int left, int width, const QString& text);

    // The loan as the window holds it: every input's value, the Locked box,
    // and the texts shown, which the tape block repeats.
    struct LoanEntry {
        LoanCalc::LoanInputs inputs;
        LoanCalc::LoanShownTexts shown;
        bool locked = false;
    };
    // Reads every field, menu and box into one LoanEntry (Window_Loans_Calculate.cpp).
    LoanEntry readEntry() const;
    // The steps of a Calculate.  readLoan ends the typing of a first
    // payment and reads the loan, with the amount financed the home or the
    // vehicle page gives written into its field; refused checks the inputs
    // before anything is computed; compute works the result out.  Each
    // refuses the loan (refuseCalculation) where it cannot go ahead, and
    // gives nothing (or true) then.  showResults shows a result in the
    // labels, the schedule and both charts and gives the texts shown.
    std::optional<LoanEntry> readLoan();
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

    // The input fields (Window_Loans_Fields.cpp).
    void bindField(QLineEdit* field);
    void field_TextChange(QLineEdit* field);
    void field_TextEdited(QLineEdit* field);
    void field_GotFocus(QLineEdit* field);
    void field_LostFocus(QLineEdit* field);
    void field_KeyDown(QLineEdit* field, int key);
    void reformat(QLineEdit* field);
    // The fields whose whole text is selected as they gain the focus.
    bool selectsOnFocus(const QLineEdit* field) const;
    // Annual Interest and Sales Tax Rate: percent text, never grouped.
    bool isRateField(const QLineEdit* field) const;
    // The thirteen fields in the order of the pages, each with the caption
    // beside it.
    QList<std::pair<QLineEdit*, QLabel*>> captionedFields() const;
    // The first field, in the order of the pages, whose number is beyond a
    // double or reads as two numbers, with the notice that tells so; none
    // when every field can be calculated with.
    struct UnreadableField {
        QLineEdit* field = nullptr;
        QString title;
        QString text;
    };
    std::optional<UnreadableField> unreadableField() const;
    // Shows the page that holds `field` (General, Vehicle or Home).
    void showPageOf(const QLineEdit* field);
    // The numbers shown, written again in the symbols now in force.
    void symbolsChanged(const NumberSymbols& before, const NumberSymbols& after);

    ZQ_TabButton* ZQ_TabButton6 = nullptr;
    HeaderBand* Canvas_Header = nullptr;
    ZQ_TabButton* ZQ_TabButton1 = nullptr;
    ZQ_TabButton* ZQ_TabButton2 = nullptr;
    ZQ_TabButton* ZQ_TabButton3 = nullptr;
    ZQ_TabButton* ZQ_TabButton4 = nullptr;
    ZQ_TabButton* ZQ_TabButton5 = nullptr;
    QStackedWidget* PagePanel1 = nullptr;

    BigNumber AmtFinanced;          // follows TextField_AmtFinanced
    BigNumber AnnualInterestRate;   // percent; follows TextField_AnnInterest
    QString mLastPayment;           // its last payment's text, empty where it is the payment
    // Which inputs the results shown belong to.
    LoanResultState mResults;
    bool IsOpen = false;   // from the Open event until the window closes

    EdgeLocks mLocks;
    QList<QObject*> mControls;
    ControlMaker mMake{this, &mLocks, &mControls};
    QList<QWidget*> mPages;
    QLineEdit* mSelectOnRelease = nullptr;   // the field a click has just brought the focus to
    bool mLoadingProfile = false;            // DisplayLoan's Calculate runs: a refusal tells nothing
    // Each field's text before its last change and after it, so that an
    // edit by the user can be told from the text that was there.
    struct FieldTexts {
        QString before;
        QString now;
        // Where the user's typed "." became the decimal symbol, in the text
        // `pointsIn` (LoanText::typed).
        QList<qsizetype> typedPoints;
        QString pointsIn;
    };
    QHash<const QLineEdit*, FieldTexts> mFieldTexts;
};
