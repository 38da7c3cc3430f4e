/*
 * Runs the open and save dialogs for one kind of file, starting each in the folder of the path
 * last chosen for that kind and storing every new choice as a native-path preference. askSavePath
 * adds the kind's suffix and confirms replacing the lengthened name. save builds on it: it refuses
 * the program's database file, writes the bytes through SafeFile and reports the outcome in an
 * acknowledgement window.
 */
#include "controls/FileFlow.h"

#include "app/App.h"
#include "controls/Window_Acknowledge.h"
#include "controls/Window_Verify.h"
#include "platform/DialogService.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace FileFlow {

QString lastLocation(const FileKind& kind)
{
    const QString documents =
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return App::instance().GetPrefs(kind.prefKey, documents);
}

QString folderOf(const QString& location)
{
    const QFileInfo info(QDir::fromNativeSeparators(location));
    // A remembered path that is not an existing folder, whether it names a file or something since
    // removed, yields the folder that holds it.
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

QString askOpenPath(QWidget* parent, const QString& caption, const FileKind& kind)
{
    const QString path =
        DialogService::instance().openFileName(parent, caption, folderOf(lastLocation(kind)), kind.filter);
    if (!path.isEmpty())
        App::instance().SetPrefs(kind.prefKey, QDir::toNativeSeparators(path));
    return path;
}

QString askSavePath(QWidget* parent, const QString& caption, const QString& suggestedName, const FileKind& kind)
{
    const QString suggested = QDir(folderOf(lastLocation(kind))).filePath(suggestedName);
    QString path = DialogService::instance().saveFileName(parent, caption, suggested, kind.filter);
    if (path.isEmpty())
        return QString();
    // Only a name typed without any suffix is lengthened, and only that case needs its own replace
    // question, since the dialog checked just the name as typed.
    if (QFileInfo(path).suffix().isEmpty() && !kind.suffix.isEmpty()) {
        path += QLatin1Char('.') + kind.suffix;
        const QString question = QDir::toNativeSeparators(path) + QStringLiteral(" already exists.  Replace it?");
        if (QFileInfo::exists(path) && !Window_Verify::Ask(caption, question, parent))
            return QString();
    }
    // The preference stores the native form, so lastLocation returns it as the user saw it in the
    // dialog.
    App::instance().SetPrefs(kind.prefKey, QDir::toNativeSeparators(path));
    return path;
}

bool save(QWidget* parent, const QString& caption, const QString& suggestedName, const FileKind& kind,
          const std::function<QByteArray()>& contents, const SaveNotices& notices)
{
    const QString path = askSavePath(parent, caption, suggestedName, kind);
    if (path.isEmpty())
        return false;
    const QString native = QDir::toNativeSeparators(path);
    QString error;
    if (App::instance().isDatabaseFile(path))
        error = App::databaseFileReason();
    // Because of the short-circuit, contents() is never called when the database check has already
    // failed, so no bytes are built for a file that will not be written.
    if (!error.isEmpty() || !SafeFile::write(path, contents(), &error)) {
        Window_Acknowledge::Show(notices.failureTitle, notices.failureText + native + QStringLiteral(": ") + error,
                                 parent);
        return false;
    }
    Window_Acknowledge::Show(QStringLiteral("Success!"), notices.successText + native, parent);
    return true;
}

}   // namespace FileFlow
