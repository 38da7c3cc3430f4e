#include "app/App.h"

#include "platform/Clock.h"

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

    QString path;
    if (portable) {
        path = portableDatabasePath();
        const QFileInfo file(path);
        const bool writable = file.exists() ? file.isWritable() : QFileInfo(file.absolutePath()).isWritable();
        if (!writable)
            show(QStringLiteral("Portable mode is not supported within this folder"));
    } else {
        path = defaultDatabasePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
    }
    if (path.isEmpty()) {
        show(QStringLiteral("Could not find a location for the Database"));
        return false;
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

// "<path>.damaged-YYYYMMDD-HHMMSS", with "-2", "-3" ... when that is taken.
QString damagedName(const QString& path)
{
    const QString base =
        path + QStringLiteral(".damaged-") + Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal")); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

}   // namespace

bool App::openDatabase(const QString& path, bool /*portableMode*/, Access access)
{
    mReadFailureShown = false;
    mWriteFailureShown = false;
    if (!QFileInfo::exists(path))
        return createDatabase(path);

    bool writable = access == Access::Probe && locationWritable(path);
    bool opened = writable ? DB.open(path, false) : openForReading(path);
    if (!opened && writable && DB.lastErrorIsWriteRefusal()) {
        // The location refused what SQLite needs beside the file (a
        // write-ahead log in a folder that cannot be written).
        writable = false;
        opened = openForReading(path);
    }
    bool damaged = false;
    if (opened) {
        DB.setBusyTimeout(kBusyTimeoutMs);
        // Nothing may be written to the file until it is known to be whole.
        DB.setCheckpointOnClose(false);
        damaged = !DB.quickCheck() && DB.lastErrorIsDamage();
        if (!damaged && DB.lastErrorCode() != 0) {
            const QString why = DB.lastError();
            DB.close();
            show(QStringLiteral("Abacor Database could not be opened. Error: ") + why);
            return false;
        }
    } else {
        // A file that is not SQLite's at all may not be ours: it stays as it is.
        damaged = Database::hasSqliteHeader(path) && DB.lastErrorIsDamage();
        if (!damaged) {
            show(QStringLiteral("Abacor Database could not be opened. Error: ") + DB.lastError());
            return false;
        }
    }
    if (damaged) {
        const QString why = DB.lastError();
        DB.close();
        return replaceDamagedFile(path, why);
    }
    DB.setCheckpointOnClose(true);

    if (!writable) {
        if (!DB.copyToMemory()) {
            const QString why = DB.lastError();
            DB.close();
            show(QStringLiteral("Abacor Database could not be opened. Error: ") + why);
            return false;
        }
        show(QStringLiteral("Settings cannot be saved in ") + nativeFolderOf(path));
    } else {
        useWriteAheadLog();
    }
    // A file whose tables went missing gets them back; a whole file is left
    // as it is (IF NOT EXISTS writes nothing then).
    if (!ensureTables()) {
        show(QStringLiteral("Abacor could not create tables. Error: ") + DB.lastError());
        DB.close();
        return false;
    }
    return true;
}

bool App::openForReading(const QString& path)
{
    // Nothing is written beside the file, and rows still in a write-ahead
    // log left by a crash are read too.
    return DB.openReadOnly(path);
}

bool App::ensureTables() { return DB.exec(ifNotExists(kPrefsTableSql)) && DB.exec(ifNotExists(kLoansTableSql)); }

bool App::replaceDamagedFile(const QString& path, const QString& why)
{
    const QString moved = damagedName(path);
    const QString native = QDir::toNativeSeparators(path);
    if (!QFile::rename(path, moved)) {
        // The damaged file cannot be moved (its folder cannot be written):
        // the session starts from new settings held in memory.
        if (!DB.openEmptyInMemory(path) || !ensureTables()) {
            show(QStringLiteral("Abacor could not create database. Error: ") + DB.lastError());
            DB.close();
            return false;
        }
        show(QStringLiteral("The settings file %1 is damaged (%2) and cannot be moved aside.\n\n"
                            "Settings cannot be saved in %3")
                 .arg(native, why, nativeFolderOf(path)));
        return true;
    }
    // A write-ahead log or journal belongs with the file it was written for;
    // the log's index is rebuilt from the log whenever it is needed.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        const QFileInfo companion(path + suffix);
        if (!companion.exists())
            continue;
        if (companion.size() == 0 || !QFile::rename(path + suffix, moved + suffix))
            QFile::remove(path + suffix);
    }
    QFile::remove(path + QStringLiteral("-shm"));

    if (!createDatabase(path))
        return false;
    show(QStringLiteral("The settings file %1 was damaged (%2).\n\n"
                        "It has been moved to %3, and Abacor starts with new settings.")
             .arg(native, why, QDir::toNativeSeparators(moved)));
    return true;
}

bool App::createDatabase(const QString& path)
{
    if (!DB.open(path, true)) {
        show(QStringLiteral("Abacor could not create database. Error: ") + DB.lastError());
        return false;
    }
    DB.setBusyTimeout(kBusyTimeoutMs);
    useWriteAheadLog();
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
        show(QStringLiteral("Abacor could not create tables. Error: ") + why);
        return false;
    }
    return true;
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
    for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
        const QString file = QFileInfo(database + QLatin1String(companion)).canonicalFilePath();
        if (!file.isEmpty() && file == chosen)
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

void App::SetPrefs(const QString& key, const QString& value)
{
    if (!DB.isOpen())
        return;
    const QString upper = key.toUpper();
    Statement select = DB.prepare(QStringLiteral("SELECT * FROM Prefs WHERE key=?"));
    if (!select.isValid() || !select.bind(1, upper)) {
        reportOnce(mWriteFailureShown, kAccessFailure);
        return;
    }
    const bool exists = select.next();
    if (!exists && !select.ok()) {
        reportOnce(mWriteFailureShown, kAccessFailure);
        return;
    }
    select = Statement();
    Statement write = exists ? DB.prepare(QStringLiteral("UPDATE Prefs SET value=? WHERE key=?"))
                             : DB.prepare(QStringLiteral("INSERT INTO Prefs (key,value) VALUES (?,?)"));
    const bool ok =
        write.isValid() &&
        (exists ? write.bind(1, value) && write.bind(2, upper) : write.bind(1, upper) && write.bind(2, value)) &&
        write.run();
    if (!ok)
        reportOnce(mWriteFailureShown, QStringLiteral("Abacor could not write to Prefs table. Error: "));
}
