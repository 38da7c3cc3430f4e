// The online update check and the program's own version texts.

#include "mainwindow/shell/Window_Main.h"

#include "abacor_config.h"
#include "app/App.h"
#include "controls/Window_Acknowledge.h"
#include "help/Window_UpdateAvailable.h"
#include "mainwindow/update/UpdateReply.h"
#include "mainwindow/update/HttpFetcher.h"

#include <QPointer>

namespace {

const QString kTitle = QStringLiteral("Abacor Online Update");
const QString kNoContact =
    QStringLiteral("Not able to communicate with Veldrane's website at the moment.  Please try again later.");

}   // namespace

void Window_Main::CheckForUpdate(bool showMessages)
{
    // The wait keeps the window painting, so its close box still works.  A
    // window closed meanwhile must outlive the handlers that started the
    // check (they are still running on it): it is deleted once they return.
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const HttpFetcher::Reply reply = HttpFetcher::instance().get(QUrl(QStringLiteral(ABACOR_UPDATE_URL)));
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    if (existing() != this) {
        if (deleteOnClose)
            deleteLater();
        return;
    }
    showUpdateOutcome(reply.ok(), reply.body, showMessages);
}

void Window_Main::CheckForUpdateLater()
{
    const QPointer<Window_Main> self(this);
    HttpFetcher::instance().getLater(QUrl(QStringLiteral(ABACOR_UPDATE_URL)), this,
                                     [self](const HttpFetcher::Reply& reply) {
                                         if (self && existing() == self)
                                             self->showUpdateOutcome(reply.ok(), reply.body, false);
                                     });
}

void Window_Main::showUpdateOutcome(bool replied, const QByteArray& body, bool showMessages)
{
    const std::optional<UpdateReply::Reply> codes =
        replied ? UpdateReply::parse(body) : std::optional<UpdateReply::Reply>();
    if (!codes) {
        if (showMessages)
            Window_Acknowledge::Show(kTitle, kNoContact, this);
        return;
    }
    const QString own = UpdateReply::make(App::MajorVersion, App::MinorVersion, App::BugVersion, App::StageCode,
                                          App::NonReleaseVersion);
    if (UpdateReply::compare(own, *codes) == UpdateReply::Outcome::UpToDate) {
        if (showMessages)
            Window_Acknowledge::Show(kTitle, QStringLiteral("You have the latest update!"), this);
        return;
    }
    // Something newer is out: shown whatever showMessages says.
    Window_UpdateAvailable::ShowVersions(codes->stable, codes->prerelease);
}

QString Window_Main::ZQ_Version(bool) { return App::ShortVersion(); }

QString Window_Main::ZQ_BuildDate()
{
    return QStringLiteral("Build Date: ") + App::BuildDate().date().toString(Qt::ISODate);
}
