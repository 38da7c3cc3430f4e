// The settings window: construction, loading, Default, Cancel and the header
// band.  OK is in Window_Options_Save.cpp.

#include "settings/Window_Options.h"

#include "app/App.h"
#include "app/MainWindowLink.h"
#include "controls/ControlMaker.h"
#include "controls/HeaderBand.h"
#include "controls/OKCancelButton.h"
#include "controls/SingleWindow.h"
#include "platform/DialogService.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QValidator>

namespace {

// Keeps the settings window that instance() and existing() return; instance() gives it a factory
// that builds a new window parented to the main window's widget.
SingleWindow<Window_Options> gOptions;

// Accepts a text of at most `limit` characters (code points) of any kind.
// Text set by the program is not checked, so a longer locale symbol shows
// whole and can be replaced.
class CharacterLimitValidator : public QValidator {
public:
    // The limit counts characters with OptionsLogic::characterCount, not QString units; a limit of
    // 1 accepts one character and also an empty text, so a field can be cleared while typing.
    CharacterLimitValidator(int limit, QObject* parent) : QValidator(parent), mLimit(limit) {}

    State validate(QString& input, int&) const override
    {
        // There is no Intermediate state, so a keystroke that would make a one-character field
        // hold two characters is dropped outright.
        return OptionsLogic::characterCount(input) <= mLimit ? Acceptable : Invalid;
    }

private:
    int mLimit;
};

// Lowers the label's font size until its wrapped text fits its height (two
// lines), since the system font here may be wider than the one designed for.
void fitToTwoLines(QLabel* label)
{
    // The loop starts at the label's current pixel size and steps down one pixel at a time,
    // stopping at the first size whose wrapped text is no taller than the label. The smallest size
    // it sets is 9 pixels. A starting size of 8 or less leaves the font as it was.
    QFont font = label->font();
    int pixels = QFontInfo(font).pixelSize();
    // The 1000-pixel height only gives the wrap room to lay out the text; only the measured height
    // is compared with the label's height, which is 34 for Label9.
    const QRect box(0, 0, label->width(), 1000);
    while (pixels > 8) {
        font.setPixelSize(pixels);
        // Example: from 13 pixels, if 13 and 12 wrap to three lines and 11 fits in two, the label
        // gets 11 pixels.
        if (QFontMetrics(font).boundingRect(box, Qt::TextWordWrap, label->text()).height() <= label->height())
            break;
        --pixels;
    }
    label->setFont(font);
}

}   // namespace

int Window_Options::ShowModal(Focus focus)
{
    Window_Options& window = instance();
    // The focus is set before the dialog runs, so the tax-rate field has it when the window
    // appears.
    if (focus == Focus::TaxRate)
        window.TextField_TaxRate->setFocus(Qt::OtherFocusReason);
    // Closing may delete the window itself (WA_DeleteOnClose), so a QPointer follows it and reads
    // null once it is gone.
    const QPointer<Window_Options> guard(&window);
    const int result = DialogService::instance().execDialog(window);
    // Deletes the window only if closing has not already done so; deleting a null pointer does
    // nothing.
    delete guard.data();
    return result;
}

Window_Options& Window_Options::instance()
{
    return gOptions.instance([] { return new Window_Options(MainWindowLink::instance().widget()); });
}

Window_Options* Window_Options::existing() { return gOptions.existing(); }

Window_Options::Window_Options(QWidget* parent) : QDialog(parent)
{
    // Layout runs first to set the flags, size and modality, then the controls are built.
    Layout();
    CreateControls();
    OKCancelButton1->Event_Open();
    // The fields are loaded last, once every control exists, from the settings the main window
    // holds at this moment.
    setFields(OptionsLogic::fieldsFrom(settingsInForce()));
}

Window_Options::~Window_Options() = default;

void Window_Options::Layout()
{
    setObjectName(QStringLiteral("Window_Options"));
    setWindowTitle(QString());
    // CustomizeWindowHint limits the frame to the hints listed, so the window has a title bar and
    // a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The controls' geometry is laid out for this size; OKCancelButton1 at 180,426 with size
    // 190x42 ends exactly at the 370 by 468 corner.
    setFixedSize(370, 468);
    // Closing ends the window; the next opening loads the settings afresh.
    setAttribute(Qt::WA_DeleteOnClose);
}

void Window_Options::CreateControls()
{
    ControlMaker make(this);
    // The fields stand in one column; each selects its text when it takes the focus.
    auto field = [&make, this](const char* name, int top, int width, QValidator* validator) {
        QLineEdit* f = make.lineEdit(this, name, {191, top, width, 22});
        if (validator) {
            validator->setParent(f);
            f->setValidator(validator);
        }
        f->installEventFilter(this);
        return f;
    };
    // The same tooltip text is given to three check boxes.
    const QString laptopTip = QStringLiteral("Makes for easier addition on Laptops with no Numeric Keypad");

    CheckBox_RubberView = make.checkBox(this, "CheckBox_RubberView", {12, 276, 353, 20},
                                        QStringLiteral("Stretch Buttons, Fonts, etc. when resizing calculator"));
    CheckBox_RubberView->setToolTip(laptopTip);

    OKCancelButton1 = make.control<OKCancelButton>(this, "OKCancelButton1", {180, 426, 190, 42});
    OKCancelButton1->setActionButtonText(QStringLiteral("OK"));
    OKCancelButton1->setCancelButtonText(QStringLiteral("Cancel"));
    connect(OKCancelButton1, &OKCancelButton::Action, this, &Window_Options::OKCancelButton1_Action);
    connect(OKCancelButton1, &OKCancelButton::CancelAction, this, &Window_Options::OKCancelButton1_CancelAction);

    Label1 = make.label(this, "Label1", {11, 84, 147, 20}, QStringLiteral("Button Arc"));
    // From zero to three digits, so values up to 999; an empty field matches too.
    TextField_ButtonArc =
        field("TextField_ButtonArc", 84, 50,
              new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), nullptr));
    Label2 = make.label(this, "Label2", {11, 60, 147, 20}, QStringLiteral("Tax Rate (%)"));
    // The tax rate gets no validator; its text is checked only at OK, by
    // OptionsLogic::readTaxRate.
    TextField_TaxRate = field("TextField_TaxRate", 60, 50, nullptr);
    Label3 = make.label(this, "Label3", {11, 108, 147, 20}, QStringLiteral("Thousands Separator"));
    // These three fields allow one character each; at OK, OptionsLogic::checkSymbols applies its
    // checks to the symbols.
    TextField_ThousSep = field("TextField_ThousSep", 108, 20, new CharacterLimitValidator(1, nullptr));
    Label4 = make.label(this, "Label4", {11, 132, 147, 20}, QStringLiteral("Decimal Separator"));
    TextField_DecSep = field("TextField_DecSep", 132, 20, new CharacterLimitValidator(1, nullptr));
    CheckBox_Updates = make.checkBox(this, "CheckBox_Updates", {12, 401, 228, 20},
                                     QStringLiteral("Check for update online at startup"));
    Label5 = make.label(this, "Label5", {11, 156, 147, 20}, QStringLiteral("Currency Symbol"));
    TextField_Currency = field("TextField_Currency", 156, 20, new CharacterLimitValidator(1, nullptr));
    Label6 = make.label(this, "Label6", {12, 224, 288, 20}, QStringLiteral("Values to show on Base Conversion Bar"));
    CheckBox_Dec = make.checkBox(this, "CheckBox_Dec", {11, 244, 58, 20}, QStringLiteral("Dec"));
    CheckBox_Hex = make.checkBox(this, "CheckBox_Hex", {71, 244, 58, 20}, QStringLiteral("Hex"));

    Canvas_Header = make.control<HeaderBand>(this, "Canvas_Header", {0, 0, 370, 48});
    // The logo and Label8 are children of the header band, so their positions are measured from
    // the band's corner.
    Canvas_Logo1 = make.control<HeaderLogo>(Canvas_Header, "Canvas_Logo1", {10, 8, 32, 32});
    Label8 = make.label(Canvas_Header, "Label8", {54, 6, 216, 32}, QStringLiteral("Abacor Settings"));
    ControlLooks::setFontPixels(Label8, 22, true);
    ControlLooks::setTextColor(Label8, ControlLooks::rgb(0xD4D36B));

    // The label is 34 high, room for two lines, and the field at 190 sits level with its middle.
    Label9 = make.label(this, "Label9", {11, 182, 177, 34},
                        QStringLiteral("Max Number of Decimal Places to show on main display"));
    Label9->setWordWrap(true);
    fitToTwoLines(Label9);
    // Two characters, so a value of at most 99 decimal places.
    TextField_FlDecimalPlaces = field("TextField_FlDecimalPlaces", 190, 30, new CharacterLimitValidator(2, nullptr));
    CheckBox_PrintSchedule = make.checkBox(this, "CheckBox_PrintSchedule", {12, 351, 339, 20},
                                           QStringLiteral("Include Amortization Schedule on loan printout"));
    CheckBox_PrintCharts = make.checkBox(this, "CheckBox_PrintCharts", {12, 376, 339, 20},
                                         QStringLiteral("Include Charts on loan printout"));
    CheckBox_BoldButtonText =
        make.checkBox(this, "CheckBox_BoldButtonText", {12, 301, 353, 20}, QStringLiteral("Bold Button Text"));
    CheckBox_BoldButtonText->setToolTip(laptopTip);
    // On screen the order is Dec at 11, Hex at 71, Bin at 131 and Oct at 191, even though Oct is
    // created before Bin.
    CheckBox_Oct = make.checkBox(this, "CheckBox_Oct", {191, 244, 58, 20}, QStringLiteral("Oct"));
    CheckBox_Bin = make.checkBox(this, "CheckBox_Bin", {131, 244, 58, 20}, QStringLiteral("Bin"));

    PushButton_Default =
        make.control<QPushButton>(this, "PushButton_Default", {12, 435, 80, 22}, QStringLiteral("Default"));
    // Neither flag lets Default become the button Enter presses, so Enter in a field does not
    // reset the fields.
    PushButton_Default->setAutoDefault(false);
    PushButton_Default->setDefault(false);
    connect(PushButton_Default, &QPushButton::clicked, this, &Window_Options::PushButton_Default_Action);

    CheckBox_ShowItemCount =
        make.checkBox(this, "CheckBox_ShowItemCount", {12, 326, 353, 20}, QStringLiteral("Show Item Count on tape"));
    CheckBox_ShowItemCount->setToolTip(laptopTip);

    // The tab chain can only be set once every control in it exists.
    arrangeTabOrder();
}

// Each control is chained to the next one in the list. CheckBox_ShowItemCount comes last, after
// PushButton_Default, and the two halves of OKCancelButton1 are chained as separate buttons.
void Window_Options::arrangeTabOrder()
{
    // clang-format off
    const QList<QWidget*> chain = {
        TextField_TaxRate, TextField_ButtonArc, TextField_ThousSep, TextField_DecSep, TextField_Currency,
        TextField_FlDecimalPlaces, CheckBox_Dec, CheckBox_Hex, CheckBox_Bin, CheckBox_Oct,
        CheckBox_RubberView, CheckBox_BoldButtonText, CheckBox_PrintSchedule, CheckBox_PrintCharts,
        CheckBox_Updates, OKCancelButton1->LeftButton, OKCancelButton1->RightButton, PushButton_Default,
        CheckBox_ShowItemCount,
    };
    // clang-format on
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    TextField_TaxRate->setFocus(Qt::OtherFocusReason);
}

OptionsLogic::Settings Window_Options::settingsInForce() { return MainWindowLink::instance().settingsInForce(); }

// fields() and setFields() walk these same pairs, so a control added to a list is both read and
// written through its member pointer.
QList<QPair<QLineEdit*, QString OptionsLogic::Fields::*>> Window_Options::textFields() const
{
    using F = OptionsLogic::Fields;
    return {{TextField_TaxRate, &F::taxRate},    {TextField_ButtonArc, &F::arc},
            {TextField_ThousSep, &F::thousands}, {TextField_DecSep, &F::decimal},
            {TextField_Currency, &F::currency},  {TextField_FlDecimalPlaces, &F::places}};
}

QList<QPair<QCheckBox*, bool OptionsLogic::Fields::*>> Window_Options::checkBoxes() const
{
    using F = OptionsLogic::Fields;
    return {{CheckBox_Dec, &F::dec},
            {CheckBox_Hex, &F::hex},
            {CheckBox_Bin, &F::bin},
            {CheckBox_Oct, &F::oct},
            {CheckBox_RubberView, &F::rubberViews},
            {CheckBox_BoldButtonText, &F::bold},
            {CheckBox_ShowItemCount, &F::showItems},
            {CheckBox_PrintSchedule, &F::printSchedule},
            {CheckBox_PrintCharts, &F::printCharts},
            {CheckBox_Updates, &F::updates}};
}

OptionsLogic::Fields Window_Options::fields() const
{
    // Starts from a default-constructed Fields; any member not named in the two lists keeps that
    // default value.
    OptionsLogic::Fields f;
    for (const auto& [field, text] : textFields())
        f.*text = field->text();
    for (const auto& [box, mark] : checkBoxes())
        f.*mark = box->isChecked();
    return f;
}

void Window_Options::setFields(const OptionsLogic::Fields& f)
{
    for (const auto& [field, text] : textFields())
        field->setText(f.*text);
    for (const auto& [box, mark] : checkBoxes())
        box->setChecked(f.*mark);
}

void Window_Options::PushButton_Default_Action()
{
    // Applies the defaults to the current entries with the app's current locale. Nothing is stored
    // until OK is pressed.
    OptionsLogic::Fields f = fields();
    OptionsLogic::applyDefaults(f, App::instance().aCurrentLocale);
    setFields(f);
}

// Closing this way makes ShowModal return Rejected, and the fields are not read.
void Window_Options::OKCancelButton1_CancelAction() { reject(); }

bool Window_Options::eventFilter(QObject* watched, QEvent* event)
{
    // A field that takes the focus selects its whole text, so typing replaces it.
    if (event->type() == QEvent::FocusIn) {
        // Only line edits install this filter, but the cast skips any other object that is
        // watched.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            edit->selectAll();
    }
    // The base handler still runs and decides the result, so the focus event is not consumed here.
    return QDialog::eventFilter(watched, event);
}
