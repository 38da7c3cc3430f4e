// The geometry window's construction, layout, opening and window events.
// The control handlers are in GeometryWindow_Handlers.cpp.

#include "geometry/GeometryWindow.h"

#include "app/App.h"
#include "app/PrefText.h"
#include "app/SymbolsChange.h"
#include "controls/ZQ_Group.h"
#include "controls/ZQ_Label.h"
#include "geometry/GeometryFieldText.h"
#include "controls/ControlMaker.h"
#include "controls/HeaderBand.h"
#include "controls/SideWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

namespace {

// Where the rows below the inputs lie: the volume window's third input row
// pushes them down.
struct Design {
    int height;
    int separatorTop;
    int resultTop;
    int buttonsTop;
};

// The volume window is 24 pixels taller (282 against 258), and its separator, result row and
// buttons lie 27 pixels lower (194, 203, 250 against 167, 176, 223); any dimension count but 3
// gets the area design.
Design designOf(int dimensions) { return dimensions == 3 ? Design{282, 194, 203, 250} : Design{258, 167, 176, 223}; }

constexpr int kWidth = 389;
constexpr int kHeaderHeight = 48;
constexpr int kFirstInputTop = 110;
// Input rows stand this far apart: length at 110, width at 136, and the volume window's depth at
// 110 + 2 x 26 = 162.
constexpr int kInputStep = 26;

// A stored unit row: the number at the start of the text, cut toward zero;
// anything outside the four rows selects no row.
int storedRow(const QString& text)
{
    // For example "2" gives row 2 and "3.9" row 3, while "4" gives -1, which leaves the menu with
    // no row selected.
    const double row = std::trunc(PrefText::leadingNumber(text));
    return row >= 0 && row < Geometry::kUnitRows ? static_cast<int>(row) : -1;
}

// Lowers the label's font size until its text (wrapped, when the label
// wraps) fits the label, since the system font here may be wider than the
// one the window was designed with.
void fitFont(QLabel* label)
{
    QFont font = label->font();
    const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    // Starts at the current size and steps down one pixel at a time; if nothing fits, the font
    // ends at 9 pixels, and a font already 8 pixels or smaller is left as it is.
    for (int pixels = QFontInfo(font).pixelSize(); pixels > 8; --pixels) {
        font.setPixelSize(pixels);
        // The measuring box is the label's width and 1000 pixels tall, so wrapped text can grow
        // downward and its real height is compared with the label's.
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, label->width(), 1000), flags, label->text());
        if (needed.width() <= label->width() && needed.height() <= label->height())
            break;
    }
    label->setFont(font);
}

}   // namespace

// mKind keeps a reference to the kind, so the Kind passed in must outlive the window.
GeometryWindow::GeometryWindow(const Geometry::Kind& kind) : QWidget(nullptr, Qt::Window), mKind(kind)
{
    // CreateControls must run before anything touches the control pointers, which start as null.
    Layout();
    CreateControls();
    ZQ_Group1->Event_Open();
    ZQ_Label_Result->Event_Open();
    connect(&SymbolsChange::instance(), &SymbolsChange::changed, this, &GeometryWindow::symbolsChanged);
}

GeometryWindow::~GeometryWindow() = default;

void GeometryWindow::Layout()
{
    setObjectName(QStringLiteral("Window_") + mKind.name);
    // The Close button's close() therefore destroys the window, and the next opening builds a
    // fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(mKind.windowTitle());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(kWidth, designOf(mKind.dimensions).height);
}

QLabel* GeometryWindow::newLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                                 const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, height);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QLineEdit* GeometryWindow::newField(const char* name, int top)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(100, top, 130, 22);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    field->setPalette(pal);
    // The filter lets eventFilter see this field's focus changes.
    field->installEventFilter(this);
    // textEdited fires only for the user's edits, never for setText, so the program's own writes
    // do not reach TextField_TextChange.
    connect(field, &QLineEdit::textEdited, this, [this, field] { TextField_TextChange(field); });
    // Fields are appended in creation order (length, width, depth), so index i also names input
    // i's unit menu and preference keys.
    mFields.append(field);
    return field;
}

QComboBox* GeometryWindow::newMenu(const char* name, int top)
{
    auto* menu = new QComboBox(this);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setGeometry(242, top, 127, 22);
    // currentIndexChanged also fires when code sets the row; PopupMenu_Change writes nothing until
    // the opening has finished.
    connect(menu, &QComboBox::currentIndexChanged, this, [this, menu] { PopupMenu_Change(menu); });
    return menu;
}

void GeometryWindow::CreateControls()
{
    const Design design = designOf(mKind.dimensions);
    const bool volume = mKind.dimensions == 3;

    ZQ_Group1 = new ZQ_Group(this);
    ZQ_Group1->setObjectName(QStringLiteral("ZQ_Group1"));
    ZQ_Group1->setGeometry(20, 65, 200, 25);
    ZQ_Group1->BorderColor = QColor(0x7F, 0x7F, 0x7F);
    ZQ_Group1->BorderWidth = 1;
    // The radio buttons lie in the group; their designed places are
    // measured on the window.
    RadioButton2 = new QRadioButton(QStringLiteral("Metric"), ZQ_Group1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // Positions are written as window coordinates minus the group's origin (20, 65).
    RadioButton2->setGeometry(127 - 20, 67 - 65, 75, 20);
    RadioButton1 = new QRadioButton(QStringLiteral("Standard"), ZQ_Group1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(28 - 20, 67 - 65, 98, 20);
    // Selecting a button from code runs its action just as a click does.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        // Only the newly checked button acts: auto-exclusive buttons in one parent also emit
        // toggled(false) for the one being unchecked.
        if (on)
            RadioButton1_Action();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton2_Action();
    });

    Label1 = newLabel(this, "Label1", 20, kFirstInputTop, 68, 22, QStringLiteral("Length"));
    TextField_Length = newField("TextField_Length", kFirstInputTop);
    Label2 = newLabel(this, "Label2", 20, kFirstInputTop + kInputStep, 68, 22, QStringLiteral("Width"));
    TextField_Width = newField("TextField_Width", kFirstInputTop + kInputStep);
    Label3 = newLabel(this, "Label3", 20, design.resultTop, 68, 22, mKind.name);

    ZQ_Label_Result = new ZQ_Label(this);
    ZQ_Label_Result->setObjectName(QStringLiteral("ZQ_Label_Result"));
    ZQ_Label_Result->setGeometry(100, design.resultTop, 130, 22);
    ZQ_Label_Result->BorderColor = QColor(0x47, 0x47, 0x47);
    ZQ_Label_Result->BorderWidth = 1;
    ZQ_Label_Result->Padding = 6;
    ZQ_Label_Result->TextAlign = 0;

    PopupMenu1 = newMenu("PopupMenu1", kFirstInputTop);
    PopupMenu2 = newMenu("PopupMenu2", kFirstInputTop + kInputStep);
    // The depth menu is appended later, in the volume window only, so the list stays in field
    // order.
    mInputMenus = {PopupMenu1, PopupMenu2};
    mResultMenu = newMenu(volume ? "PopupMenu4" : "PopupMenu3", design.resultTop);
    (volume ? PopupMenu4 : PopupMenu3) = mResultMenu;

    PushButton_Calculate = new QPushButton(QStringLiteral("Calculate"), this);
    PushButton_Calculate->setObjectName(QStringLiteral("PushButton_Calculate"));
    PushButton_Calculate->setGeometry(197, design.buttonsTop, 80, 22);
    PushButton_Calculate->setDefault(true);
    connect(PushButton_Calculate, &QPushButton::clicked, this, &GeometryWindow::PushButton_Calculate_Action);
    PushButton_Clear = new QPushButton(QStringLiteral("Clear"), this);
    PushButton_Clear->setObjectName(QStringLiteral("PushButton_Clear"));
    PushButton_Clear->setGeometry(319, 65, 50, 22);
    connect(PushButton_Clear, &QPushButton::clicked, this, &GeometryWindow::PushButton_Clear_Action);
    PushButton_Close = new QPushButton(QStringLiteral("Close"), this);
    PushButton_Close->setObjectName(QStringLiteral("PushButton_Close"));
    PushButton_Close->setGeometry(289, design.buttonsTop, 80, 22);
    connect(PushButton_Close, &QPushButton::clicked, this, &GeometryWindow::PushButton_Close_Action);

    Separator1 = new QFrame(this);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setGeometry(100, design.separatorTop, 269, 1);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Plain);
    Separator1->setForegroundRole(QPalette::Mid);

    Canvas_Header = new HeaderBand(this);
    Canvas_Header->setObjectName(QStringLiteral("Canvas_Header"));
    // Starts at the design width; resizeEvent keeps it as wide as the window.
    Canvas_Header->setGeometry(0, 0, kWidth, kHeaderHeight);
    Canvas_Logo1 = new HeaderLogo(Canvas_Header);
    Canvas_Logo1->setObjectName(QStringLiteral("Canvas_Logo1"));
    Canvas_Logo1->setGeometry(10, 8, 32, 32);
    Label8 = newLabel(Canvas_Header, "Label8", 54, 6, 308, 32, mKind.headerTitle());
    // Set to 22 pixels, bold, before fitFont, which only ever lowers the size.
    ControlLooks::setFontPixels(Label8, 22, true);
    ControlLooks::setTextColor(Label8, QColor(0xD4, 0xD3, 0x6B));
    Label8->setAttribute(Qt::WA_TranslucentBackground);
    fitFont(Label8);

    if (volume) {
        const int depthTop = kFirstInputTop + 2 * kInputStep;
        Label10 = newLabel(this, "Label10", 20, depthTop, 68, 22, QStringLiteral("Depth"));
        TextField_Depth = newField("TextField_Depth", depthTop);
        PopupMenu3 = newMenu("PopupMenu3", depthTop);
        // Appended after the result menu was made, yet unitMenus still puts the result menu last.
        mInputMenus.append(PopupMenu3);
        Label11 =
            newLabel(this, "Label11", 20, 237, 153, 40,
                     QStringLiteral("-Example-\nA 10' x 10' x 4\" area would require 1.24 Cu.Yards of concrete."));
        Label11->setWordWrap(true);
        Label11->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont exampleFont = Label11->font();
        exampleFont.setPixelSize(10);
        Label11->setFont(exampleFont);
        fitFont(Label11);
    }
    arrangeTabOrder();
}

void GeometryWindow::arrangeTabOrder()
{
    QList<QWidget*> order{RadioButton1, RadioButton2, PushButton_Clear};
    // Each field is followed by its own unit menu; this relies on mFields and mInputMenus having
    // the same size.
    for (int i = 0; i < mFields.size(); ++i)
        order << mFields.at(i) << mInputMenus.at(i);
    order << mResultMenu << PushButton_Calculate << PushButton_Close;
    // Chains neighbours pairwise: in the area window ten widgets make nine links, ending at Close.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

QList<QComboBox*> GeometryWindow::unitMenus() const { return QList<QComboBox*>(mInputMenus) << mResultMenu; }

void GeometryWindow::Show() { SideWindow::bringToFront(*this); }

// The opening: the window's level, then the stored system, unit rows and
// inputs, and a silent calculation; nothing is stored while it runs.
void GeometryWindow::Event_Open()
{
    SideWindow::floatWithMain(*this);

    App& app = App::instance();
    // A missing key reads as "True", so Standard is the default; any other stored text selects
    // Metric. Checking fires toggled, whose handler fills every unit menu; isOpen is still false,
    // so nothing is stored.
    if (app.GetPrefs(mKind.standardKey(), QStringLiteral("True")) == QLatin1String("True"))
        RadioButton1->setChecked(true);
    else
        RadioButton2->setChecked(true);

    // The menus hold rows only after selectSystem above has filled them, so the stored rows are
    // set here; the change handler stores nothing yet.
    for (int i = 0; i < mInputMenus.size(); ++i)
        mInputMenus.at(i)->setCurrentIndex(storedRow(app.GetPrefs(mKind.inputListKey(i), QStringLiteral("0"))));
    mResultMenu->setCurrentIndex(storedRow(app.GetPrefs(mKind.resultListKey(), QStringLiteral("0"))));

    const NumberSymbols s = symbols();
    for (int i = 0; i < mFields.size(); ++i)
        mFields.at(i)->setText(Geometry::shownText(app.GetPrefs(mKind.inputKey(i), QString()), s));

    SilentCalculate = true;
    // click() runs the Calculate handler at once, which shows the result without a tape block or
    // notice and then clears SilentCalculate.
    PushButton_Calculate->click();

    // Focus that the silent calculation may have put on a refused or zero input is dropped, so the
    // opening starts on the length field.
    if (QWidget* holder = focusWidget())
        holder->clearFocus();
    TextField_Length->setFocus(Qt::OtherFocusReason);
    // Called directly, since the window is not shown yet and the focus change may send no event;
    // it selects the length text.
    TextField_GotFocus(TextField_Length);

    // Set last, so nothing above writes a preference.
    isOpen = true;
}

// ---- Window events ----

bool GeometryWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Only the window's own number fields are handled; other watched objects pass straight on.
    if (field && mFields.contains(field)) {
        // Focus that only follows the window (another window came to the
        // front, a context menu opened) is not the user entering or leaving
        // the field.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                if (event->type() == QEvent::FocusIn) {
                    TextField_GotFocus(field);
                    // A click places the caret after the focus arrives.
                    if (reason == Qt::MouseFocusReason)
                        QTimer::singleShot(0, field, [this, field] { TextField_GotFocus(field); });
                } else {
                    TextField_LostFocus(field);
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Return presses Calculate, Escape presses Close.
void GeometryWindow::keyPressEvent(QKeyEvent* event)
{
    // Any modifier other than the keypad one sends the key on unhandled; keypad Enter carries
    // KeypadModifier, so it still counts.
    if (event->modifiers() & ~(Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: PushButton_Calculate->click(); return;
    case Qt::Key_Escape: PushButton_Close->click(); return;
    default: QWidget::keyPressEvent(event);
    }
}

// Only the header follows the window's width; the controls keep their places.
void GeometryWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Canvas_Header->setGeometry(0, 0, width(), kHeaderHeight);
}
