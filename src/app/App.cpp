#include "app/App.h"

#include "app/PrefsFileAside.h"
#include "app/PrefsLocation.h"
#include "platform/DatabaseCheck.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <optional>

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
// where the journal or the write-ahead log is made beside it.
bool locationWritable(const QString& path)
{
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(file.constData(), W_OK) == 0 && ::access(folder.constData(), W_OK) == 0;
}

const QString kOpenFailure = QStringLiteral("Abacor Database could not be opened. Error: ");

// The hidden row that ties a log to the file it was written on (an owner
// mark, DatabaseCheck): no other code reads it.
const QString kFileMarkKey = QStringLiteral("FILEMARK");

// The mark the open database holds: empty when it holds none (an older
// file, or one without its tables), nothing when it cannot be read.
std::optional<QString> readFileMark(Database& db)
{
    Statement table = db.prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='Prefs' COLLATE NOCASE"));
    if (!table.next())
        return std::nullopt;
    if (table.int64(0) == 0)
        return QString();
    Statement select = db.prepare(QStringLiteral("SELECT Value FROM Prefs WHERE Key=?"));
    if (!select.bind(1, kFileMarkKey))
        return std::nullopt;
    if (select.next())
        return select.text(0);
    return select.ok() ? std::optional<QString>(QString()) : std::nullopt;
}

// A new token for the mark: 128 random bits.
QString freshToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

// Stores a new mark that begins from the one the open transaction reads.
// A database without its Prefs table (its tables are being made anew)
// gets none.
bool writeFileMark(Database& db)
{
    Statement table = db.prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='Prefs' COLLATE NOCASE"));
    if (!table.next())
        return false;
    if (table.int64(0) == 0)
        return true;
    table = Statement();
    const std::optional<QString> mark = readFileMark(db);
    if (!mark)
        return false;
    const QString text = DatabaseCheck::OwnerMark{DatabaseCheck::OwnerMark::fromText(*mark).token, freshToken()}.text();
    Statement update = db.prepare(QStringLiteral("UPDATE Prefs SET Value = ? WHERE Key = ?"));
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO Prefs (Key, Value) SELECT ?1, ?2 WHERE NOT EXISTS (SELECT 1 FROM Prefs WHERE Key = ?1)"));
    return update.bind(1, text) && update.bind(2, kFileMarkKey) && update.run() && insert.bind(1, kFileMarkKey) &&
           insert.bind(2, text) && insert.run();
}

DatabaseCheck::Options checkOptions()
{
    DatabaseCheck::Options options;
    options.ownerMark = readFileMark;
    options.busyTimeoutMs = App::kBusyTimeoutMs;
    return options;
}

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

}   // namespace

bool App::openDatabase(const QString& given, bool /*portableMode*/, Access access)
{
    mReadFailureShown = false;
    mWriteFailureShown = false;
    // The file SQLite opens, a link's target: its log and journal lie
    // beside it, and so does what is kept aside of them.
    const QString path = Database::fileOpenedFor(given);
    // No connection of this program holds the file while it is checked.
    DB.close();
    if (!QFileInfo::exists(path))
        return createDatabase(path);

    // The check writes nothing anywhere: a log beside the file is read
    // where it lies, and folded into the file only once the two are known
    // to belong together.
    const DatabaseCheck check = DatabaseCheck::of(path, checkOptions());
    switch (check.verdict) {
    case DatabaseCheck::Verdict::Unreadable:
        // A file that is not SQLite's at all may not be ours: it stays as it is.
        show(kOpenFailure + check.why);
        return false;
    case DatabaseCheck::Verdict::Damaged: return replaceDamagedFile(path, check.why);
    case DatabaseCheck::Verdict::LogUnsound: return setLogAside(path, check.why, access);
    case DatabaseCheck::Verdict::Empty:
        // A new file whose making was cut short: made now (a journal of that
        // making is rolled back, which leaves the file empty).
        if (access == Access::Probe && locationWritable(path))
            return createDatabase(path);
        break;
    case DatabaseCheck::Verdict::Sound: break;
    }
    return openSoundFile(path, access, QString());
}

bool App::openSoundFile(const QString& path, Access access, const QString& notice)
{
    bool writable = access == Access::Probe && locationWritable(path);
    // Another program may hold the file a moment (its log folded in).
    bool opened = writable ? DB.open(path, false, kBusyTimeoutMs) : DB.openReadOnly(path);
    if (!opened && writable && DB.lastErrorIsWriteRefusal()) {
        // The location refused what SQLite needs beside the file (a
        // write-ahead log in a folder that cannot be written).
        writable = false;
        opened = DB.openReadOnly(path);
    }
    if (opened && !writable)
        opened = DB.copyToMemory();
    if (!opened) {
        const QString why = DB.lastError();
        DB.close();
        show(kOpenFailure + why);
        return false;
    }
    DB.setBusyTimeout(kBusyTimeoutMs);
    if (writable) {
        DB.setCheckpointOnClose(true);
        useWriteAheadLog();
        markLogCycles();
    }
    const QString text =
        writable ? notice : (notice.isEmpty() ? QString() : notice + QStringLiteral("\n\n")) + cannotBeSaved(path);
    if (!text.isEmpty())
        show(text);
    return ensureTables();
}

bool App::setLogAside(const QString& path, const QString& why, Access access)
{
    QString problem = QStringLiteral("The settings file %1 cannot be read with the log beside it (%2).")
                          .arg(QDir::toNativeSeparators(path), why);
    if (access == Access::Probe && locationWritable(path)) {
        QString kept;
        QString error;
        if (PrefsFileAside::copyFileMoveCompanions(path, &kept, &error))
            return openSoundFile(path, access,
                                 problem + QStringLiteral("\n\nThe file has been copied to %1, all as they were, "
                                                          "and Abacor goes on with the settings file without that log.")
                                               .arg(keptText(kept, QStringLiteral("moved "))));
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

bool App::ensureTables()
{
    // A file whose tables went missing gets them back; a whole file is left
    // as it is (IF NOT EXISTS writes nothing then).
    if (DB.exec(ifNotExists(kPrefsTableSql)) && DB.exec(ifNotExists(kLoansTableSql)))
        return true;
    show(QStringLiteral("Abacor could not create tables. Error: ") + DB.lastError());
    DB.close();
    return false;
}

bool App::replaceDamagedFile(const QString& path, const QString& why)
{
    const QString moved = PrefsFileAside::freeName(path);
    const QString native = QDir::toNativeSeparators(path);
    // The file goes with its log, its log's index and its journal, as they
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
    // What SQLite makes beside the new file (its log and the log's index,
    // or a journal) goes with a half-made file; what lay there before stays.
    QStringList madeBeside;
    for (const QString& suffix : DatabaseCheck::companionSuffixes())
        if (!QFileInfo::exists(path + suffix))
            madeBeside << path + suffix;
    if (!DB.open(path, true)) {
        show(QStringLiteral("Abacor could not create database. Error: ") + DB.lastError());
        return false;
    }
    DB.setBusyTimeout(kBusyTimeoutMs);
    DB.setCheckpointOnClose(true);
    useWriteAheadLog();
    // The first cycle's mark, which begins from none, goes in with the tables.
    markLogCycles();
    // A new file gets both tables and its "Version" row at once, or not at
    // all: a half-made file is removed so the next start begins afresh.
    bool ok = DB.exec(QStringLiteral("BEGIN")) && DB.exec(QString::fromLatin1(kPrefsTableSql));
    if (ok) {
        Statement insert = DB.prepare(QStringLiteral("INSERT INTO Prefs (key,value) VALUES (?,?)"));
        ok = insert.isValid() && insert.bind(1, QStringLiteral("VERSION")) &&
             insert.bind(2, QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion)) &&
             insert.run();
    }
    ok = ok && DB.exec(QString::fromLatin1(kLoansTableSql)) && DB.exec(QStringLiteral("COMMIT"));
    if (!ok) {
        const QString why = DB.lastError();
        DB.exec(QStringLiteral("ROLLBACK"));
        DB.close();
        QFile::remove(path);
        for (const QString& file : madeBeside)
            QFile::remove(file);
        show(QStringLiteral("Abacor could not create tables. Error: ") + why);
        return false;
    }
    return true;
}

void App::markLogCycles()
{
    // Each cycle of the log carries a new mark that begins from the file's,
    // written with the first change of the cycle: a log is then known for
    // the file's own only beside the state of the file it began from
    // (DatabaseCheck).  Nothing is written until something changes.
    Database::LogMark mark;
    mark.write = writeFileMark;
    mark.foldFrames = kFoldFrames;
    DB.markLogCycles(std::move(mark));
}

void App::useWriteAheadLog()
{
    // Every setting is written the moment it changes (a memory key press
    // stores the memory): with a write-ahead log a write costs no wait for
    // the disk, and a crash still never leaves a damaged file.  A file that
    // cannot switch (a read-only folder) keeps its journal.
    DB.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    DB.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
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
    for (const QString& suffix : DatabaseCheck::companionSuffixes())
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

App::UserWrites::UserWrites() : mOuter(App::instance().mUserWrites) { App::instance().mUserWrites = this; }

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
}

bool App::UserWrites::tell()
{
    end();
    if (!mNotice.isEmpty())
        show(mNotice);
    return mAllStored;
}
