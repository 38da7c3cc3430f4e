/*
 * Builds and runs the update notice as one dialog at a time, held by gWindow and made on first use
 * with the help main window's dialog parent. ShowVersions writes the two available-version labels
 * on that dialog, then ShowModal runs it through DialogService and deletes it. Each later showing
 * therefore builds a fresh dialog, whose constructor lays out the controls at fixed pixel places,
 * opens both links and writes the running version.
 */
#include "help/Window_UpdateAvailable.h"

#include "abacor_config.h"
#include "controls/LinkLabel.h"
#include "controls/SingleWindow.h"
#include "help/HelpMainWindow.h"
#include "help/VersionCode.h"
#include "platform/DialogService.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>


namespace {

// Holds the one dialog; instance() passes it the way to build one when there is none.
SingleWindow<Window_UpdateAvailable> gWindow;

// Every label gets black text and vertical centring whatever the palette; only the version values
// are bold.
QLabel* newLabel(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
                 Qt::Alignment align = Qt::AlignLeft, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(bounds);
    label->setAlignment(align | Qt::AlignVCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

LinkLabel* newLink(QWidget* parent, const char* name, const QString& text, const QString& url, const QRect& bounds)
{
    auto* link = LinkLabel::create(parent, name, text, url, bounds, QColor(0x00, 0x00, 0xFF), QColor(0x00, 0x00, 0x00));
    // Turns off text selection and keyboard interaction on the link's text.
    link->setTextInteractionFlags(Qt::NoTextInteraction);
    return link;
}

}   // namespace

Window_UpdateAvailable& Window_UpdateAvailable::instance()
{
    return gWindow.instance([] { return new Window_UpdateAvailable(HelpMainWindow::dialogParent()); });
}

void Window_UpdateAvailable::ShowModal()
{
    // A QPointer goes null if the dialog is destroyed while it runs, so the delete below then does
    // nothing instead of freeing it twice.
    QPointer<Window_UpdateAvailable> window = &instance();
    DialogService::instance().execDialog(*window);
    // Closing ends this window; the next check builds a fresh one.
    delete window;
}

void Window_UpdateAvailable::ShowVersions(const QString& stableCode, const QString& prereleaseCode)
{
    Window_UpdateAvailable& window = instance();
    // The labels are written on the same instance that ShowModal runs, so they must be set before
    // it is shown.
    window.Label_AvailableVersion->setText(VersionCode::versionText(stableCode));
    window.Label_AvailableBeta->setText(VersionCode::prereleaseText(prereleaseCode));
    ShowModal();
}

Window_UpdateAvailable::Window_UpdateAvailable(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Abacor Online Update"));
    // The controls below use absolute geometry, so the size stays fixed.
    setFixedSize(427, 280);
    CreateControls();
    for (LinkLabel* link : {LinkLabel1, LinkLabel2})
        link->Event_Open();
    // Each dialog lives for one showing, so the running version is written once, at construction.
    Label_CurrentVersion_Open();
}

void Window_UpdateAvailable::CreateControls()
{
    // Both links open the program's page over https; the second shows its
    // address with the plain http scheme.
    const QString page = QStringLiteral(ABACOR_DOWNLOAD_URL);
    QUrl plain(page);
    // Only an https address is changed; any other scheme stays, and both links then show the same
    // text.
    if (plain.scheme() == QLatin1String("https"))
        plain.setScheme(QStringLiteral("http"));

    Label1 =
        newLabel(this, "Label1", QStringLiteral("A new version of Abacor has been released!"), QRect(20, 20, 367, 20));
    Label2 = newLabel(this, "Label2", QStringLiteral("Current Version:"), QRect(20, 40, 160, 20), Qt::AlignRight);
    Label_CurrentVersion = newLabel(this, "Label_CurrentVersion", QStringLiteral("Untitled"), QRect(190, 40, 163, 20),
                                    Qt::AlignLeft, true);
    Label_AvailableVersion = newLabel(this, "Label_AvailableVersion", QStringLiteral("Untitled"),
                                      QRect(190, 60, 163, 20), Qt::AlignLeft, true);
    Label5 = newLabel(this, "Label5", QStringLiteral("Latest Stable Version:"), QRect(20, 60, 160, 20), Qt::AlignRight);
    Label6 = newLabel(this, "Label6", QStringLiteral("Learn more about the latest stable version here:"),
                      QRect(20, 120, 348, 20));
    LinkLabel1 = newLink(this, "LinkLabel1", page, page, QRect(20, 140, 387, 20));
    LinkLabel2 = newLink(this, "LinkLabel2", plain.toString(), page, QRect(20, 200, 387, 20));
    Label7 = newLabel(this, "Label7", QStringLiteral("Learn more about the latest beta version here:"),
                      QRect(20, 180, 348, 20));

    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(173, 240, 80, 22);
    // Default and auto-default make Return press OK, whose accept() ends the modal run.
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);

    Label_AvailableBeta =
        newLabel(this, "Label_AvailableBeta", QStringLiteral("Untitled"), QRect(190, 80, 163, 20), Qt::AlignLeft, true);
    Label8 = newLabel(this, "Label8", QStringLiteral("Latest Beta Version:"), QRect(20, 80, 160, 20), Qt::AlignRight);
    // Focus starts on OK so that Return works before any click.
    PushButton1->setFocus();
}

void Window_UpdateAvailable::Label_CurrentVersion_Open() { Label_CurrentVersion->setText(HelpMainWindow::version()); }

void Window_UpdateAvailable::keyPressEvent(QKeyEvent* event)
{
    // OK is not the cancel button and there is no close box: Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key and returning keeps it from QDialog::keyPressEvent, which would reject
        // and close the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
