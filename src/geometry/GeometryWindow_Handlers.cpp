// The geometry window's handlers: the unit system and unit menus, the
// number fields, and Calculate, Clear and Close.

#include "geometry/GeometryWindow.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/PrefText.h"
#include "controls/Window_Acknowledge.h"
#include "controls/ZQ_Label.h"
#include "geometry/GeometryCalculation.h"
#include "geometry/GeometryFieldText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

NumberSymbols GeometryWindow::symbols() const { return MainWindowLink::instance().numberContext().symbols; }

Geometry::System GeometryWindow::system() const
{
    return RadioButton1->isChecked() ? Geometry::System::Standard : Geometry::System::Metric;
}

QString GeometryWindow::ZQ_Format(double value) const { return NumberText::fieldText(value, symbols()); }

double GeometryWindow::ZQ_UnFormat(const QString& text) const { return NumberText::toDouble(text, symbols()); }

// ---- Unit system and unit menus ----

void GeometryWindow::RadioButton1_Action() { selectSystem(Geometry::System::Standard); }

void GeometryWindow::RadioButton2_Action() { selectSystem(Geometry::System::Metric); }

// Stores the system, puts the system's rows into every unit menu at the
// rows they had (row 0 where none was selected) and recalculates silently.
void GeometryWindow::selectSystem(Geometry::System system)
{
    if (isOpen)
        App::instance().SetPrefs(mKind.standardKey(), PrefText::boolText(system == Geometry::System::Standard));

    for (QComboBox* menu : unitMenus()) {
        const int noted = menu->currentIndex();
        const int row = noted < 0 ? 0 : noted;
        {
            // Emptying and refilling is no choice of the user's.
            const QSignalBlocker quiet(menu);
            menu->clear();
            menu->addItems(menu == mResultMenu ? Geometry::resultUnits(system, mKind.dimensions)
                                               : Geometry::lengthUnits(system));
            menu->setCurrentIndex(row);
        }
        if (menu->currentIndex() != noted)
            PopupMenu_Change(menu);
    }

    SilentCalculate = true;
    PushButton_Calculate->click();
}

void GeometryWindow::PopupMenu_Change(QComboBox* menu)
{
    if (!isOpen)
        return;
    const int input = mInputMenus.indexOf(menu);
    const QString key = input >= 0 ? mKind.inputListKey(input) : mKind.resultListKey();
    App::instance().SetPrefs(key, QString::number(menu->currentIndex()));
}

// ---- Number fields ----

void GeometryWindow::TextField_GotFocus(QLineEdit* field) { field->selectAll(); }

// Leaving a field shows its number in the field's form.  A number too large
// for a double stays as typed, for Calculate to refuse.
void GeometryWindow::TextField_LostFocus(QLineEdit* field)
{
    if (NumberText::isTooLarge(field->text(), symbols()))
        return;
    field->setText(ZQ_Format(ZQ_UnFormat(field->text())));
}

// Only the user's own typing and pasting come here: text the program writes
// is already in the field's form and stays as written.
void GeometryWindow::TextField_TextChange(QLineEdit* field)
{
    const QString typed = NumberText::typedText(field->text(), symbols());
    if (typed != field->text())
        field->setText(typed);
    field->setCursorPosition(field->text().size());
}

// The fields and the result, written again in the symbols now in force.
void GeometryWindow::symbolsChanged(const NumberSymbols& before, const NumberSymbols& after)
{
    for (QLineEdit* field : std::as_const(mFields)) {
        const QString text = Geometry::rewritten(field->text(), before, after);
        if (text != field->text())
            field->setText(text);
    }
    ZQ_Label_Result->setText(Geometry::rewritten(ZQ_Label_Result->Text(), before, after));
}

// ---- Buttons ----

void GeometryWindow::PushButton_Calculate_Action()
{
    // However the run ends, the next one is the user's and writes the tape.
    struct SilentReset {
        bool& flag;
        ~SilentReset() { flag = false; }
    } reset{SilentCalculate};

    // Every input in the field's form, and the number that form reads back
    // as (at most four decimals), which is what is calculated with.  An
    // input too large for a double keeps its text and is refused.
    Geometry::Calculation calculation;
    calculation.system = system();
    QStringList shown;
    int tooLarge = -1;
    for (int i = 0; i < mFields.size(); ++i) {
        const QString text = mFields.at(i)->text();
        const bool large = NumberText::isTooLarge(text, symbols());
        if (large && tooLarge < 0)
            tooLarge = i;
        shown << (large ? text : ZQ_Format(ZQ_UnFormat(text)));
        calculation.inputs << ZQ_UnFormat(shown.last());
        calculation.inputRows << mInputMenus.at(i)->currentIndex();
    }
    calculation.resultRow = mResultMenu->currentIndex();

    if (tooLarge >= 0) {
        for (int i = 0; i < mFields.size(); ++i)
            mFields.at(i)->setText(shown.at(i));
        ZQ_Label_Result->setText(QString());
        storeInputs();
        mFields.at(tooLarge)->setFocus(Qt::OtherFocusReason);
        if (!SilentCalculate)
            Window_Acknowledge::Show(Geometry::tooLargeTitle(), Geometry::tooLargeInputText(tooLarge), this);
        return;
    }

    const Geometry::Outcome outcome = Geometry::calculate(mKind.dimensions, calculation);
    // A calculation that overflows leaves the inputs as the user typed them.
    if (outcome.kind != Geometry::Outcome::Kind::NotFinite) {
        for (int i = 0; i < mFields.size(); ++i)
            mFields.at(i)->setText(shown.at(i));
    }
    switch (outcome.kind) {
    case Geometry::Outcome::Kind::ZeroInput: mFields.at(outcome.zeroInput)->setFocus(Qt::OtherFocusReason); break;
    case Geometry::Outcome::Kind::NotFinite:
        ZQ_Label_Result->setText(QString());
        if (!SilentCalculate)
            Window_Acknowledge::Show(Geometry::tooLargeTitle(), Geometry::tooLargeResultText(mKind), this);
        break;
    case Geometry::Outcome::Kind::Value: {
        ZQ_Label_Result->setText(ZQ_Format(outcome.value));
        if (SilentCalculate)
            break;
        const auto block = Geometry::tapeBlock(mKind, calculation.system, shown, calculation.inputRows,
                                               ZQ_Label_Result->Text(), calculation.resultRow);
        for (const Geometry::TapeLine& line : block)
            Globals::Tape(line.text, line.colour);
        break;
    }
    }
    storeInputs();
}

void GeometryWindow::PushButton_Clear_Action()
{
    for (QLineEdit* field : std::as_const(mFields))
        field->setText(QStringLiteral("0"));
    ZQ_Label_Result->setText(QString());
    storeInputs();
    TextField_Length->setFocus(Qt::OtherFocusReason);
}

void GeometryWindow::PushButton_Close_Action() { close(); }

// The inputs as plain numbers, so that they read back the same whatever the
// symbols are when the window next opens.
void GeometryWindow::storeInputs()
{
    if (!isOpen)
        return;
    const NumberSymbols s = symbols();
    for (int i = 0; i < mFields.size(); ++i)
        App::instance().SetPrefs(mKind.inputKey(i), Geometry::storedText(mFields.at(i)->text(), s));
}
