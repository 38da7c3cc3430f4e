#include "app/App.h"

#include "platform/DialogService.h"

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
void show(const QString& text) { DialogService::instance().messageBox(text); }

// "CREATE TABLE X (...)" as "CREATE TABLE IF NOT EXISTS X (...)": the same
// columns, for repairing a file whose tables went missing.
QString ifNotExists(const char* sql)
{
    QString s = QString::fromLatin1(sql);
    s.insert(QStringLiteral("CREATE TABLE").size(), QStringLiteral(" IF NOT EXISTS"));
    return s;
}
}  // namespace

App& App::instance()
{
    static App app;
    return app;
}

QDateTime App::BuildDate() { return QDateTime(QDate(2021, 9, 30), QTime(14, 8, 28)); }

void App::loadLocaleSymbols()
{
    aThousands = aCurrentLocale.groupSeparator();
    aDecimal = aCurrentLocale.decimalPoint();
    aCurrency = aCurrentLocale.currencySymbol();
}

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

QString App::portableDatabasePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Abacor.prefs");
}

QString App::databasePathFor(const QStringList& commandLine)
{
    return portableSwitch(commandLine) ? portableDatabasePath() : defaultDatabasePath();
}

bool App::Event_Open(const QStringList& commandLine)
{
    aCurrentLocale = QLocale::system();
    portable = portableSwitch(commandLine, &Args);
    loadLocaleSymbols();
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

bool App::openDatabase(const QString& path, bool /*portableMode*/)
{
    if (QFileInfo::exists(path)) {
        if (!DB.open(path, false)) {
            show(QStringLiteral("Abacor Database could not be opened. Error: ") + DB.lastError());
            return false;
        }
        useWriteAheadLog();
        // A file whose tables went missing gets them back; a whole file is
        // left as it is (IF NOT EXISTS writes nothing then).
        if (!DB.exec(ifNotExists(kPrefsTableSql)) || !DB.exec(ifNotExists(kLoansTableSql))) {
            show(QStringLiteral("Abacor could not create tables. Error: ") + DB.lastError());
            DB.close();
            return false;
        }
        return true;
    }

    if (!DB.open(path, true)) {
        show(QStringLiteral("Abacor could not create database. Error: ") + DB.lastError());
        return false;
    }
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

QString App::GetPrefs(const QString& key, const QString& defaultValue)
{
    if (!DB.isOpen())
        return defaultValue;
    Statement select = DB.prepare(QStringLiteral("SELECT * FROM Prefs WHERE key=?"));
    if (!select.isValid() || !select.bind(1, key.toUpper())) {
        show(QStringLiteral("Abacor could not access Prefs table. Error: ") + DB.lastError());
        return defaultValue;
    }
    if (!select.next()) {
        if (!select.ok())
            show(QStringLiteral("Abacor could not access Prefs table. Error: ") + DB.lastError());
        return defaultValue;
    }
    const int column = select.columnIndex(QStringLiteral("value"));
    return column >= 0 ? select.text(column) : defaultValue;
}

void App::SetPrefs(const QString& key, const QString& value)
{
    if (!DB.isOpen())
        return;
    const QString upper = key.toUpper();
    Statement select = DB.prepare(QStringLiteral("SELECT * FROM Prefs WHERE key=?"));
    if (!select.isValid() || !select.bind(1, upper)) {
        show(QStringLiteral("Abacor could not access Prefs table. Error: ") + DB.lastError());
        return;
    }
    const bool exists = select.next();
    if (!exists && !select.ok()) {
        show(QStringLiteral("Abacor could not access Prefs table. Error: ") + DB.lastError());
        return;
    }
    select = Statement();
    Statement write = exists ? DB.prepare(QStringLiteral("UPDATE Prefs SET value=? WHERE key=?"))
                             : DB.prepare(QStringLiteral("INSERT INTO Prefs (key,value) VALUES (?,?)"));
    const bool ok = write.isValid() &&
                    (exists ? write.bind(1, value) && write.bind(2, upper) : write.bind(1, upper) && write.bind(2, value)) &&
                    write.run();
    if (!ok)
        show(QStringLiteral("Abacor could not write to Prefs table. Error: ") + DB.lastError());
}
