/*
 * Builds the about dialog with fixed, hand-placed geometry. The constructor creates every control,
 * opens the three link labels and then fills in the version text. ShowModal runs the shared
 * instance modally through DialogService and deletes it afterwards, so each showing builds a new
 * box under the current dialog parent. The update link writes today's date to the preferences
 * before asking the main window for a check.
 */
#include "help/Window_About.h"

#include "abacor_config.h"
#include "app/App.h"
#include "app/MainWindowLink.h"
#include "controls/ControlMaker.h"
#include "controls/HeaderBand.h"
#include "controls/SingleWindow.h"
#include "controls/LinkLabel.h"
#include "help/HelpMainWindow.h"
#include "help_config.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>


namespace {

SingleWindow<Window_About> gWindow;

using ControlLooks::setFontPixels;
using ControlLooks::setTextColor;

LinkLabel* newLink(QWidget* parent, const char* name, const QString& text, const QString& url, const QRect& bounds,
                   Qt::Alignment align)
{
    auto* link = LinkLabel::create(parent, name, text, url, bounds, QColor(0x00, 0x6B, 0xFF), QColor(0x13, 0x4B, 0xD3));
    link->setAlignment(align | Qt::AlignVCenter);
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return link;
}

// The web site's address as it is written for people: host and path,
// without the scheme and the closing "/".
QString shownAddress(const QString& url)
{
    const QUrl u(url);
    QString text = u.host() + u.path();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text.isEmpty() ? url : text;
}

}   // namespace

Window_About& Window_About::instance()
{
    return gWindow.instance([] { return new Window_About(HelpMainWindow::dialogParent()); });
}

void Window_About::ShowModal()
{
    // A QPointer turns null if the box is destroyed while it runs modally, so the delete below
    // then does nothing.
    QPointer<Window_About> about = &instance();
    DialogService::instance().execDialog(*about);
    // Closing ends this box; the next use builds a new one.
    delete about;
}

Window_About::Window_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("About Abacor"));
    // The size matches the placement below: OK ends at 277 + 80 = 357, which leaves an 11-pixel
    // right margin that matches the labels' left edge at 11.
    setFixedSize(368, 222);
    CreateControls();
    // The links must exist before Event_Open runs on them, so this comes after CreateControls.
    for (LinkLabel* link : {LinkLabel3, LinkLabel2, LinkLabel1})
        link->Event_Open();
    Label_Version_Open();
}

void Window_About::CreateControls()
{
    Label8 = new QLabel(QStringLiteral("Copyright \u00A9 2021 Veldrane. All rights reserved."), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(11, 191, 261, 20);
    setFontPixels(Label8, 11, false);
    setTextColor(Label8, QColor(0x99, 0x99, 0x99));

    LinkLabel3 = newLink(this, "LinkLabel3", QStringLiteral("F.A.Q."), QStringLiteral(ABACOR_FAQ_URL),
                         QRect(302, 69, 55, 20), Qt::AlignRight);
    const QString website = QStringLiteral(ABACOR_WEBSITE_URL);
    LinkLabel2 = newLink(this, "LinkLabel2", shownAddress(website), website, QRect(54, 69, 137, 20), Qt::AlignLeft);

    Label3 = new QLabel(QStringLiteral("Web:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(11, 69, 39, 20);
    setFontPixels(Label3, 0, true);

    Canvas_Header = new HeaderBand(this);
    Canvas_Header->setObjectName(QStringLiteral("Canvas_Header"));
    // The band covers the full 368-pixel width and the top 59 pixels; the Web row starts just
    // below it at 69.
    Canvas_Header->setGeometry(0, 0, 368, 59);

    // This link has no address; its press is handled by LinkLabel1_MouseDown instead.
    LinkLabel1 = newLink(Canvas_Header, "LinkLabel1", QStringLiteral("Check for update"), QString(),
                         QRect(234, 12, 124, 20), Qt::AlignRight);
    connect(LinkLabel1, &LinkLabel::MouseDown, this, &Window_About::LinkLabel1_MouseDown);

    Label7 = new QLabel(QStringLiteral("Abacor"), Canvas_Header);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(53, 11, 128, 22);
    setFontPixels(Label7, 18, true);
    setTextColor(Label7, QColor(0xD4, 0xD3, 0x6B));

    Label_Version = new QLabel(QStringLiteral("Version"), Canvas_Header);
    Label_Version->setObjectName(QStringLiteral("Label_Version"));
    Label_Version->setGeometry(53, 31, 153, 18);
    setTextColor(Label_Version, QColor(0xFF, 0x63, 0x00));

    // The logo and the header labels are children of the band, so their geometry is relative to
    // the band and not to the dialog.
    Canvas_Logo = new HeaderLogo(Canvas_Header);
    Canvas_Logo->setObjectName(QStringLiteral("Canvas_Logo"));
    Canvas_Logo->setGeometry(9, 10, 40, 40);

    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(277, 192, 80, 22);
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    // OK is also the cancel button: Escape closes the box through reject().
    connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
    // OK starts with focus, and as the default button it also answers Enter.
    PushButton1->setFocus();
}

void Window_About::Label_Version_Open()
{
    Label_Version->setText(QStringLiteral("Version ") + HelpMainWindow::version());
}

void Window_About::LinkLabel1_MouseDown(int, int)
{
    // The date first, so that a check started here counts as today's.
    App::instance().SetPrefs(QStringLiteral("UpdateLastChecked"),
                             Clock::instance().now().date().toString(QStringLiteral("yyyy-MM-dd")));
    MainWindowLink::instance().CheckForUpdate(true);
}
