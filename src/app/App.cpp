#include "app/App.h"

#include "app/PrefsFileAside.h"
#include "app/PrefsLocation.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

const char* const App::kPrefsTableSql =
    "CREATE TABLE Prefs (ID INTEGER NOT NULL, Key TEXT, Value TEXT, PRIMARY KEY(ID));";
const char* const App::kLoansTableSql =
    "CREATE TABLE Loans (ID INTEGER NOT NULL, Locked INTEGER, LoanName TEXT, AmountFinanced REAL, "
    "InterestRate REAL, Duration INTEGER, DurationType INTEGER, Frequency INTEGER, FirstPaymentDate TEXT, "
    "Compounded INTEGER, VehiclePrice REAL, TradeInAmt REAL, CarDownPayment REAL, OwedOnTrade REAL, "
    "SalesTaxRate REAL,  HomePrice REAL, HomeDownPayment REAL, PropertyTax REAL, HomeInsurance REAL, "
    "PMI REAL, PRIMARY KEY(ID));";

namespace {
App::FailureReporter& failureReporter()
{
    static App::FailureReporter reporter;
    return reporter;
}

void show(const QString& text)
{
    if (failureReporter())
        failureReporter()(text);
    else
        qWarning("%s", qPrintable(text));
}

const QString kAccessFailure = QStringLiteral("Abacor could not access Prefs table. Error: ");

// "CREATE TABLE X (...)" as "CREATE TABLE IF NOT EXISTS X (...)": the same
// columns, for repairing a file whose tables went missing.
QString ifNotExists(const char* sql)
{
    QString s = QString::fromLatin1(sql);
    s.insert(QStringLiteral("CREATE TABLE").size(), QStringLiteral(" IF NOT EXISTS"));
    return s;
}
}   // namespace

void App::setFailureReporter(FailureReporter reporter) { failureReporter() = std::move(reporter); }

App& App::instance()
{
    static App app;
    return app;
}

QDateTime App::BuildDate() { return QDateTime(QDate(2021, 9, 30), QTime(14, 8, 28)); }

void App::setGlyphs()
{
    aMultiply = QString(QChar(0x00D7));
    aDivide = QString(QChar(0x00F7));
    aPosNeg = QString(QChar(0x00B1));
    aSquareRt = QString(QChar(0x221A));
    aSquared = QString(QChar(0x00B2));
    aXSquared = QString(QChar(0x03C7)) + QChar(0x00B2);
}

bool App::portableSwitch(const QStringList& commandLine, QStringList* argsOut)
{
    QString line = commandLine.join(QLatin1Char(' '));
    line.replace(QStringLiteral(" /"), QStringLiteral("\t"));
    QStringList args = line.split(QLatin1Char('\t'));
    if (!args.isEmpty())
        args.removeFirst();   // the program's own path
    bool portable = false;
    for (const QString& a : args) {
        if (a.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0)
            portable = true;
        else if (a.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
            portable = false;
    }
    if (argsOut)
        *argsOut = args;
    return portable;
}

QString App::defaultDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Veldrane/Abacor/Abacor.prefs");
}

namespace {
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}
}   // namespace

void App::setProgramFolderForTesting(const QString& folder) { programFolderOverride() = folder; }

QString App::portableDatabasePath()
{
    const QString& folder = programFolderOverride();
    return (folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder) + QStringLiteral("/Abacor.prefs");
}

QString App::databasePathFor(const QStringList& commandLine)
{
    return portableSwitch(commandLine) ? portableDatabasePath() : defaultDatabasePath();
}

bool App::Event_Open(const QStringList& commandLine)
{
    aCurrentLocale = QLocale::system();
    portable = portableSwitch(commandLine, &Args);
    setGlyphs();

    // The default folder is made where it is missing; where a link of the
    // settings file leads, nothing is made.
    const QString given = portable ? portableDatabasePath() : defaultDatabasePath();
    QString why;
    if (!portable && !PrefsLocation::makeDefaultFolder(&why)) {
        show(QStringLiteral("Abacor could not create database. Error: ") + why);
        return false;
    }
    // Where SQLite would read and write: a link's target.
    const QString path = Database::fileOpenedFor(given);
    if (path.isEmpty()) {
        show(QStringLiteral("Could not find a location for the Database"));
        return false;
    }
    const QString problem = PrefsLocation::problem(given, path);
    if (!problem.isEmpty()) {
        show(problem);
        return false;
    }
    if (portable) {
        const QFileInfo file(path);
        const bool writable = file.exists() ? file.isWritable() : QFileInfo(file.absolutePath()).isWritable();
        if (!writable)
            show(QStringLiteral("Portable mode is not supported within this folder"));
    }
    return openDatabase(path, portable);
}

namespace {

QString nativeFolderOf(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absolutePath()); }

// Whether SQLite could write the file: the file itself, and its folder,
// where the journal is made beside it.
bool locationWritable(const QString& path)
{
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(file.constData(), W_OK) == 0 && ::access(folder.constData(), W_OK) == 0;
}

const QString kOpenFailure = QStringLiteral("Abacor Database could not be opened. Error: ");

// A row an earlier version of the program kept in the Prefs table; no code
// reads it now.
const QString kEarlierFileMark = QStringLiteral("FILEMARK");

QString cannotBeSaved(const QString& path)
{
    return QStringLiteral("Settings cannot be saved in ") + nativeFolderOf(path);
}

// "<kept>" and, when companions went with it, ", with its log <verb>to
// <kept>-wal and ...".
QString keptText(const QString& kept, const QString& verb)
{
    const QString companions = PrefsFileAside::companionsKept(kept, verb);
    return QDir::toNativeSeparators(kept) + (companions.isEmpty() ? QString() : QStringLiteral(", with ") + companions);
}

// Why the write-ahead log beside a file is not the file's: a file that
// keeps a rollback journal, as this program's do, never has one of its
// own.  Empty when the file keeps a log, or none lies beside it.
QString strayLogReason(const QString& path, Database::Header header)
{
    if (!QFileInfo::exists(path + QStringLiteral("-wal")))
        return {};
    switch (header) {
    case Database::Header::None: return QStringLiteral("there is no settings file, but a log lies there");
    case Database::Header::Empty: return QStringLiteral("the file is empty, but a log lies beside it");
    case Database::Header::NotSqlite:
        return QStringLiteral("the file has no database header, but a log lies beside it");
    case Database::Header::RollbackJournal: return QStringLiteral("the file does not keep a log");
    case Database::Header::WriteAheadLog: break;
    }
    return {};
}

}   // namespace

bool App::openDatabase(const QString& given, bool /*portableMode*/, Access access)
{
    mReadFailureShown = false;
    mWriteFailureShown = false;
    // The file SQLite opens, a link's target: its log and journal lie
    // beside it, and so does what is kept aside of them.
    const QString path = Database::fileOpenedFor(given);
    DB.close();
    const Database::Header header = Database::headerOf(path);
    const bool exists = QFileInfo::exists(path);
    const bool writable = access == Access::Probe &&
                          (exists ? locationWritable(path) : QFileInfo(QFileInfo(path).absolutePath()).isWritable());

    // SQLite would read a write-ahead log beside any file, or delete it
    // beside an empty one: one beside a file that does not keep a log is
    // kept aside before SQLite sees it.
    const QString stray = strayLogReason(path, header);
    if (!stray.isEmpty()) {
        if (!exists)
            return setLogAsideOfNoFile(path, stray);
        if (header != Database::Header::RollbackJournal)
            return replaceDamagedFile(path, stray);
        // A file damaged on its own goes aside with the log, in one step.
        Database alone;
        if (!(alone.openFileAlone(path) && alone.quickCheck()) && alone.lastErrorIsDamage())
            return replaceDamagedFile(path, alone.lastError());
        return setLogAside(path, stray, writable);
    }
    if (!exists)
        return createDatabase(path);

    // SQLite plays back a journal a crash left (or reads a log an earlier
    // version left) as it opens the file.
    const bool opened = writable ? DB.open(path, false, kBusyTimeoutMs) : DB.openIntoMemory(path);
    if (opened && DB.quickCheck())
        return useOpenFile(path, writable, QString());
    const QString why = DB.lastError();
    const bool damaged = DB.lastErrorIsDamage();
    const bool refused = !opened && DB.lastErrorIsWriteRefusal();
    DB.close();
    // SQLite leaves a journal unplayed while another program holds the
    // file's lock as its writer does: what it read is a write half done.
    // Played back in a private copy, the file is read into memory as it
    // was before that write, and left as it is.
    if (damaged && Database::hasJournalToPlayBack(path)) {
        if (DB.openIntoMemory(path) && DB.quickCheck())
            return useOpenFile(path, false,
                               QStringLiteral("Another program holds the settings file %1 as it writes to it, so "
                                              "Abacor reads the file without changing it.")
                                   .arg(QDir::toNativeSeparators(path)));
        DB.close();
    }
    // A file that is not SQLite's at all may not be ours: it stays as it is.
    if (damaged && header != Database::Header::NotSqlite)
        return replaceDamagedFile(path, why);
    // The location refused what SQLite makes beside the file.
    if (writable && refused && DB.openIntoMemory(path)) {
        if (DB.quickCheck())
            return useOpenFile(path, false, QString());
        if (DB.lastErrorIsDamage()) {
            const QString damage = DB.lastError();
            DB.close();
            return replaceDamagedFile(path, damage);
        }
        DB.close();
    }
    show(kOpenFailure + why);
    return false;
}

bool App::useOpenFile(const QString& path, bool writable, const QString& notice)
{
    DB.setBusyTimeout(kBusyTimeoutMs);
    if (writable)
        keepRollbackJournal();
    const QString text =
        writable ? notice : (notice.isEmpty() ? QString() : notice + QStringLiteral("\n\n")) + cannotBeSaved(path);
    if (!text.isEmpty())
        show(text);
    return ensureTables();
}

bool App::setLogAside(const QString& path, const QString& why, bool writable)
{
    QString problem = QStringLiteral("The settings file %1 cannot be read with the log beside it (%2).")
                          .arg(QDir::toNativeSeparators(path), why);
    if (writable) {
        QString kept;
        QString error;
        if (PrefsFileAside::copyFileMoveLog(path, &kept, &error)) {
            if (DB.open(path, false, kBusyTimeoutMs))
                return useOpenFile(path, true,
                                   problem + QStringLiteral("\n\nThe file has been copied to %1, all as they were, "
                                                            "and Abacor goes on with the settings file without "
                                                            "that log.")
                                                 .arg(keptText(kept, QStringLiteral("moved "))));
            const QString failure = DB.lastError();
            DB.close();
            show(kOpenFailure + failure);
            return false;
        }
        problem += QStringLiteral(" They could not be kept aside: %1.").arg(error);
    }
    // The file alone, read into memory; the file and its log stay as they are.
    if (!DB.openFileAlone(path) || !DB.copyToMemory()) {
        const QString error = DB.lastError();
        DB.close();
        show(kOpenFailure + error);
        return false;
    }
    show(problem +
         QStringLiteral("\n\nAbacor reads the settings file without that log and leaves both as they are.\n\n") +
         cannotBeSaved(path));
    return ensureTables();
}

bool App::setLogAsideOfNoFile(const QString& path, const QString& why)
{
    const QString kept = PrefsFileAside::freeName(path);
    QString error;
    if (!PrefsFileAside::moveCompanions(path, kept, &error)) {
        show(QStringLiteral("Abacor could not create database. Error: %1 (%2).").arg(error, why));
        return false;
    }
    if (!createDatabase(path))
        return false;
    show(QStringLiteral("The settings file %1 was missing (%2).\n\n"
                        "The log has been moved to %3, as it was, and Abacor starts with new settings.")
             .arg(QDir::toNativeSeparators(path), why, QDir::toNativeSeparators(kept + QStringLiteral("-wal"))));
    return true;
}

bool App::ensureTables()
{
    // A file that holds no table at all (its making cut short, or a file of
    // no bytes) is made as a new one; one whose tables went missing gets
    // them back; a whole file is left as it is (IF NOT EXISTS writes
    // nothing then).
    Statement tables = DB.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"));
    QString why;
    if (tables.next() && tables.int64(0) == 0) {
        tables = Statement();
        if (makeTables(&why))
            return true;
    } else if (DB.exec(ifNotExists(kPrefsTableSql)) && DB.exec(ifNotExists(kLoansTableSql))) {
        return true;
    } else {
        why = DB.lastError();
    }
    show(QStringLiteral("Abacor could not create tables. Error: ") + why);
    DB.close();
    return false;
}

bool App::makeTables(QString* why)
{
    // Both tables and the "Version" row at once, or not at all.
    bool ok = DB.exec(QStringLiteral("BEGIN")) && DB.exec(QString::fromLatin1(kPrefsTableSql));
    if (ok) {
        Statement insert = DB.prepare(QStringLiteral("INSERT INTO Prefs (key,value) VALUES (?,?)"));
        ok = insert.isValid() && insert.bind(1, QStringLiteral("VERSION")) &&
             insert.bind(2, QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion)) &&
             insert.run();
    }
    ok = ok && DB.exec(QString::fromLatin1(kLoansTableSql)) && DB.exec(QStringLiteral("COMMIT"));
    if (!ok) {
        *why = DB.lastError();
        if (DB.inTransaction())
            DB.exec(QStringLiteral("ROLLBACK"));
    }
    return ok;
}

bool App::replaceDamagedFile(const QString& path, const QString& why)
{
    const QString moved = PrefsFileAside::freeName(path);
    const QString native = QDir::toNativeSeparators(path);
    // The file goes with its journal, its log and the log's index, as they
    // are: they may hold what the file is missing.
    QString error;
    if (!PrefsFileAside::moveAll(path, moved, &error)) {
        // The damaged file cannot be moved (its folder cannot be written):
        // the session starts from new settings held in memory.
        if (!DB.openEmptyInMemory(path)) {
            show(QStringLiteral("Abacor could not create database. Error: ") + DB.lastError());
            return false;
        }
        if (!ensureTables())
            return false;
        show(QStringLiteral("The settings file %1 is damaged (%2) and cannot be moved aside.\n\n").arg(native, why) +
             cannotBeSaved(path));
        return true;
    }
    if (!createDatabase(path))
        return false;
    show(QStringLiteral("The settings file %1 was damaged (%2).\n\n"
                        "It has been moved to %3, and Abacor starts with new settings.")
             .arg(native, why, keptText(moved, QString())));
    return true;
}

bool App::createDatabase(const QString& path)
{
    // What SQLite makes beside the new file (a journal) goes with a
    // half-made file; what lay there before stays.
    QStringList madeBeside;
    for (const QString& suffix : Database::companionSuffixes())
        if (!QFileInfo::exists(path + suffix))
            madeBeside << path + suffix;
    if (!DB.open(path, true)) {
        show(QStringLiteral("Abacor could not create database. Error: ") + DB.lastError());
        return false;
    }
    DB.setBusyTimeout(kBusyTimeoutMs);
    keepRollbackJournal();
    // A half-made file is removed so the next start begins afresh.
    QString why;
    if (!makeTables(&why)) {
        DB.close();
        QFile::remove(path);
        for (const QString& file : madeBeside)
            QFile::remove(file);
        show(QStringLiteral("Abacor could not create tables. Error: ") + why);
        return false;
    }
    return true;
}

void App::keepRollbackJournal()
{
    // Every change is one transaction through SQLite's rollback journal,
    // on disk before the change is said to be stored; once it commits,
    // nothing lies beside the file.
    DB.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    if (DB.journalMode() == QLatin1String("wal")) {
        // A file an earlier version (or another program) left in WAL mode
        // comes over once: SQLite folds the log in as the mode changes.
        // While another program holds the file in WAL mode the switch
        // fails at once, and the file stays as it is for this session.
        const int timeout = DB.busyTimeout();
        DB.setBusyTimeout(0);
        DB.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        DB.setBusyTimeout(timeout);
    }
    if (DB.journalMode() == QLatin1String("wal"))
        return;
    // The hidden row of that earlier version goes with the move (a start
    // ended between the two takes it out the next time).
    Statement table = DB.prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Prefs' COLLATE NOCASE"));
    if (!table.next() || table.int64(0) == 0)
        return;
    table = Statement();
    Statement mark = DB.prepare(QStringLiteral("SELECT count(*) FROM Prefs WHERE Key = ?"));
    if (mark.bind(1, kEarlierFileMark) && mark.next() && mark.int64(0) > 0) {
        mark = Statement();
        Statement remove = DB.prepare(QStringLiteral("DELETE FROM Prefs WHERE Key = ?"));
        if (remove.bind(1, kEarlierFileMark))
            remove.run();
    }
}

void App::Event_Close() { DB.close(); }

bool App::isDatabaseFile(const QString& path) const
{
    const QString database = DB.path();
    if (database.isEmpty() || path.isEmpty())
        return false;
    // Compared as the files they reach, so that another spelling of the
    // path or a link to the file is caught too.
    const QString chosen = QFileInfo(path).canonicalFilePath();
    if (chosen.isEmpty())
        return false;   // no such file yet: a new file is never the database
    QStringList files{database};
    for (const QString& suffix : Database::companionSuffixes())
        files << database + suffix;
    for (const QString& file : files) {
        const QString canonical = QFileInfo(file).canonicalFilePath();
        if (!canonical.isEmpty() && canonical == chosen)
            return true;
    }
    return false;
}

QString App::databaseFileReason()
{
    return QStringLiteral("it is the file that holds Abacor's settings and loan profiles");
}

void App::reportOnce(bool& shown, const QString& text)
{
    if (shown)
        return;
    shown = true;
    show(text + DB.lastError());
}

QString App::GetPrefs(const QString& key, const QString& defaultValue)
{
    if (!DB.isOpen())
        return defaultValue;
    Statement select = DB.prepare(QStringLiteral("SELECT * FROM Prefs WHERE key=?"));
    if (!select.isValid() || !select.bind(1, key.toUpper())) {
        reportOnce(mReadFailureShown, kAccessFailure);
        return defaultValue;
    }
    if (!select.next()) {
        if (!select.ok())
            reportOnce(mReadFailureShown, kAccessFailure);
        return defaultValue;
    }
    // A stored NULL is no value: the default, as for a missing row.
    const int column = select.columnIndex(QStringLiteral("value"));
    return column >= 0 && !select.isNull(column) ? select.text(column) : defaultValue;
}

bool App::writePref(const QString& key, const QString& value, QString* notice, bool* written)
{
    *written = false;
    const QString upper = key.toUpper();
    Statement select = DB.prepare(QStringLiteral("SELECT * FROM Prefs WHERE key=?"));
    if (!select.isValid() || !select.bind(1, upper)) {
        *notice = kAccessFailure + DB.lastError();
        return false;
    }
    const bool exists = select.next();
    if (!exists && !select.ok()) {
        *notice = kAccessFailure + DB.lastError();
        return false;
    }
    // A value stored as it is already is not written again: the windows
    // store what they show as they open, and a start that changes nothing
    // writes nothing.
    if (exists) {
        const int column = select.columnIndex(QStringLiteral("value"));
        if (column >= 0 && !select.isNull(column) && select.text(column) == value)
            return true;
    }
    select = Statement();
    *written = true;
    Statement write = exists ? DB.prepare(QStringLiteral("UPDATE Prefs SET value=? WHERE key=?"))
                             : DB.prepare(QStringLiteral("INSERT INTO Prefs (key,value) VALUES (?,?)"));
    const bool ok =
        write.isValid() &&
        (exists ? write.bind(1, value) && write.bind(2, upper) : write.bind(1, upper) && write.bind(2, value)) &&
        write.run();
    if (ok)
        return true;
    *notice = QStringLiteral("Abacor could not write to Prefs table. Error: ") + DB.lastError();
    // Another program holding the file costs one wait: the database waits
    // no more until it has written again.
    if (DB.lastErrorIsBusy())
        *notice += QStringLiteral("\n\nAnother program is using the settings file %1: settings changed while it "
                                  "does are not saved.")
                       .arg(QDir::toNativeSeparators(DB.path()));
    return false;
}

bool App::SetPrefs(const QString& key, const QString& value)
{
    // An action whose transaction lost a write is lost whole.
    if (mUserWrites && !mUserWrites->mAllStored)
        return false;
    QString notice;
    bool written = false;
    if (DB.isOpen() && writePref(key, value, &notice, &written)) {
        if (written)
            mWriteFailureShown = false;   // the spell of failures, if any, is over
        return true;
    }
    // No connection (start-up failed and said so): nothing to tell.
    if (mUserWrites) {
        mUserWrites->mAllStored = false;
        if (mUserWrites->mNotice.isEmpty())
            mUserWrites->mNotice = notice;
    } else if (!notice.isEmpty() && !mWriteFailureShown) {
        mWriteFailureShown = true;
        show(notice);
    }
    return false;
}

App::UserWrites::UserWrites() : mOuter(App::instance().mUserWrites)
{
    App& app = App::instance();
    app.mUserWrites = this;
    if (!mOuter && app.DB.isOpen() && !app.DB.inTransaction())
        mOwnsTransaction = app.DB.exec(QStringLiteral("BEGIN"));
}

// Without tell(), an error ended the action and is reported by itself.
App::UserWrites::~UserWrites() { end(); }

void App::UserWrites::end()
{
    if (!mGathering)
        return;
    mGathering = false;
    App& app = App::instance();
    if (app.mUserWrites == this)
        app.mUserWrites = mOuter;
    // The outer action's transaction holds this one's writes.
    if (mOuter && !mAllStored)
        mOuter->mAllStored = false;
    if (!mOwnsTransaction || !app.DB.inTransaction())
        return;
    if (mAllStored && app.DB.exec(QStringLiteral("COMMIT")))
        return;
    if (mAllStored) {
        mAllStored = false;
        mNotice = QStringLiteral("Abacor could not write to Prefs table. Error: ") + app.DB.lastError();
    }
    if (app.DB.inTransaction())
        app.DB.exec(QStringLiteral("ROLLBACK"));
}

bool App::UserWrites::tell()
{
    end();
    if (!mNotice.isEmpty())
        show(mNotice);
    return mAllStored;
}
