// The settings window's OK: check the symbols, apply every setting to the
// running main window, store the sixteen preferences and close.

#include "settings/Window_Options.h"

#include "app/App.h"
#include "app/Globals.h"
#include "controls/Window_Acknowledge.h"
#include "mainwindow/shell/Window_Main.h"

#include <QLabel>
#include <QLineEdit>

#include <exception>

using OptionsLogic::Settings;

QLineEdit* Window_Options::fieldNamed(const QString& labelText) const
{
    for (auto [label, field] : {std::pair{Label3, TextField_ThousSep}, std::pair{Label4, TextField_DecSep},
                                std::pair{Label5, TextField_Currency}}) {
        if (label->text() == labelText)
            return field;
    }
    return nullptr;
}

void Window_Options::OKCancelButton1_Action()
{
    const OptionsLogic::Fields entered = fields();
    const Settings inForce = settingsInForce();
    const Settings chosen = OptionsLogic::settingsFrom(entered, inForce);

    // A digit as a symbol, an empty decimal symbol or two equal symbols would
    // corrupt every number read from then on: refuse the set, keep the window
    // open and the symbols in force.
    const OptionsLogic::SymbolCheck check = OptionsLogic::checkSymbols(chosen.symbols);
    if (!check) {
        Window_Acknowledge::Show(QStringLiteral("Abacor Settings"), OptionsLogic::symbolMessage(check));
        if (QLineEdit* field = fieldNamed(check.first)) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        }
        return;
    }
    // A tax rate that is no number would leave every later Tax wrong.
    if (!OptionsLogic::readTaxRate(entered.taxRate, inForce.symbols, chosen.symbols)) {
        Window_Acknowledge::Show(QStringLiteral("Abacor Settings"), OptionsLogic::taxRateMessage(chosen.symbols.decimal));
        TextField_TaxRate->setFocus(Qt::OtherFocusReason);
        TextField_TaxRate->selectAll();
        return;
    }

    Window_Main& main = Window_Main::instance();

    // The display is read while its text still carries the symbols it was
    // written with; it is shown again with the new ones below.  Whatever
    // happens there, the settings are stored and the window closes; an error
    // goes on to the program's error report afterwards.
    std::exception_ptr displayError;
    BigNumber shown;
    try {
        shown = main.shownValue();
    } catch (...) {
        displayError = std::current_exception();
    }

    applySettings(chosen, OptionsLogic::characterCount(entered.decimal) == 1);

    if (!displayError) {
        try {
            const bool typing = main.ZQ_CalcButton_AC->Second();
            main.LCD_Main->setText(main.zq_Format(Globals::bgSTR(shown, -1), QString(), main.pFormat, true, true));
            if (!typing)
                main.rememberShown(shown);
            main.NumberSystemBar(Globals::bgVAL(QString(), -1));
        } catch (...) {
            displayError = std::current_exception();
        }
    }

    for (const auto& [key, value] : OptionsLogic::preferenceWrites(settingsInForce()))
        App::instance().SetPrefs(key, value);

    accept();
    if (displayError)
        std::rethrow_exception(displayError);
}

void Window_Options::applySettings(const Settings& s, bool takeDecimalCaption)
{
    Window_Main& main = Window_Main::instance();
    App& app = App::instance();

    main.mArc = s.arc;
    main.SetArcs(s.arc);
    main.mTaxRate = s.taxRate;
    app.aDecimal = s.symbols.decimal;
    if (takeDecimalCaption)
        main.ZQ_CalcButton_Dot->setText(s.symbols.decimal);
    app.aThousands = s.symbols.thousands;
    app.aCurrency = s.symbols.currency;
    main.mBold = s.bold;
    main.SetBold(s.bold);
    main.FlDecimalPlaces = s.flDecimalPlaces;
    main.mShowItems = s.showItems;
    main.mPrintSchedule = s.printSchedule;
    main.mPrintCharts = s.printCharts;
    // Switching the stretching brings the window back to its designed size
    // with tape and stopwatch shown, then lays it out under the new setting.
    if (main.mRubberViews != s.rubberViews) {
        main.ChangeDisplay(true);
        main.mRubberViews = s.rubberViews;
        main.ChangeDisplay(false);
    }
    main.mCheckForUpdates = s.checkForUpdates;
    main.pNumberBarDec = s.barDec;
    main.pNumberBarHex = s.barHex;
    main.pNumberBarBin = s.barBin;
    main.pNumberBarOct = s.barOct;
}
