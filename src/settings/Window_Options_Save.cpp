// The settings window's OK: check the symbols, apply every setting to the
// running main window, store the sixteen preferences (saying so, over the
// window, when they could not be stored) and close.

#include "settings/Window_Options.h"

#include "app/App.h"
#include "app/SettingsTable.h"
#include "app/MainWindowLink.h"
#include "app/Globals.h"
#include "app/SymbolsChange.h"
#include "controls/Window_Acknowledge.h"
#include "platform/AbacorApplication.h"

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
        Window_Acknowledge::Show(QStringLiteral("Abacor Settings"), OptionsLogic::symbolMessage(check), this);
        if (QLineEdit* field = fieldNamed(check.first)) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        }
        return;
    }
    // A tax rate that is no number would leave every later Tax wrong.
    if (!OptionsLogic::readTaxRate(entered.taxRate, inForce.symbols, chosen.symbols)) {
        Window_Acknowledge::Show(QStringLiteral("Abacor Settings"),
                                 OptionsLogic::taxRateMessage(chosen.symbols.decimal), this);
        TextField_TaxRate->setFocus(Qt::OtherFocusReason);
        TextField_TaxRate->selectAll();
        return;
    }

    MainWindowLink& main = MainWindowLink::instance();
    // Every preference this OK stores, those the main window stores as it
    // takes the settings included: a failure is told once they are all
    // stored, over the window, which is still open, on every OK that had
    // one.
    App::UserWrites stored;

    // The display is read while its text still carries the symbols it was
    // written with; it is shown again with the new ones below.  Whatever
    // happens there, the settings are stored and the window closes; an error
    // is reported afterwards, here: thrown on, it would unwind through Qt's
    // event dispatch, which leaks what the dispatch was holding.
    std::exception_ptr displayError;
    BigNumber shown;
    try {
        shown = main.shownNumber();
    } catch (...) {
        displayError = std::current_exception();
    }

    main.applySettings(chosen, OptionsLogic::characterCount(entered.decimal) == 1);
    const Settings applied = settingsInForce();

    if (!displayError) {
        try {
            main.showNumber(shown);
        } catch (...) {
            displayError = std::current_exception();
        }
    }

    for (const auto& [key, value] : SettingsTable::writes(applied))
        App::instance().SetPrefs(key, value);

    // The open side windows show their numbers again in the symbols now in
    // force, before anything can read them with the new ones.
    SymbolsChange::announce(inForce.numberSymbols(), applied.numberSymbols());

    stored.tell();
    accept();
    if (displayError)
        AbacorApplication::reportFailure(displayError);
}
