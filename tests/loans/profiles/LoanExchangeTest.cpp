// The import/export key's menu, and the loan CSV export and import as the
// user meets them: file dialogs, the remembered file, and the notices.

#include "FileSizeLimit.h"
#include "LoanSamples.h"
#include "LoanWidgetTest.h"

#include "loans/profiles/LoanCsv.h"
#include "loans/profiles/LoanExchange.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// Helpers that queue file-dialog answers, read and write test files, and read the remembered
// export folder and the stored names.
class LoanExchangeTest : public LoanWidgetTest {
protected:
    QString path(const char* name) { return QDir(TestEnv::homeDir()).filePath(QString::fromLatin1(name)); }
    QString remembered()
    {
        return App::instance().GetPrefs(QStringLiteral("LoanExportFolder"), QStringLiteral("<none>"));
    }
    QByteArray contents(const QString& file)
    {
        QFile f(file);
        // "<unreadable>" stands for a file that cannot be opened, such as one never created.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    void write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        // A fatal assertion inside this void helper returns from the helper only; the test goes
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Imports `file` through the open dialog; how often the list was
    // refilled before the closing notice.
    int importFrom(const QString& file)
    {
        // The queued path answers the open-file dialog; every import ends with one notice, so it
        // is announced up front.
        dialogs->openFileAnswers.push_back(file);
        expectNotice();
        int refills = 0;
        // The callback counts list refills: 0 when the import stops before storing anything, 1
        // otherwise.
        LoanExchange::importProfiles(store, nullptr, [&] {
            EXPECT_TRUE(notices.isEmpty());   // the list is filled before the notice
            ++refills;
        });
        return refills;
    }
    QStringList names()
    {
        // Names come in the order store.list gives them, which the expected lists follow.
        QList<LoanStore::Entry> entries;
        EXPECT_TRUE(store.list(entries));
        QStringList out;
        for (const LoanStore::Entry& e : entries)
            out << e.name;
        return out;
    }
};

// Each menu answer picks an item by its text; an empty answer means the menu was dismissed, giving
// None.
TEST_F(LoanExchangeTest, TheMenuChoosesByItem)
{
    const struct {
        QStringList answer;
        LoanExchange::Command command;
    } rows[] = {
        {{"Import loans from file"}, LoanExchange::Command::Import},
        {{"Export Selected Loans"}, LoanExchange::Command::Export},
        {{}, LoanExchange::Command::None},
    };
    for (const auto& r : rows) {
        dialogs->menuAnswers.push_back(r.answer);
        // The answer text is printed when a row fails.
        EXPECT_EQ(LoanExchange::chooseCommand(QPoint(10, 10)), r.command) << r.answer.join(QString()).toStdString();
    }
    // value(0) yields an empty string if no menu was shown, so this also fails when the menu never
    // appeared.
    EXPECT_EQ(dialogs->menusShown.value(0), QStringLiteral("Import loans from file"));
}

// With nothing selected the export stops at the notice: the queued save answer is left unused and
// no folder is remembered.
TEST_F(LoanExchangeTest, ExportingNothingSaysSoAndAsksForNoFile)
{
    addNamed(QStringLiteral("A"));
    dialogs->saveFileAnswers.push_back(path("never.csv"));
    expectNotice();
    LoanExchange::exportProfiles(store, {}, nullptr);
    EXPECT_EQ(notices, QStringList{QStringLiteral("No Loans Selected|Please select the loans you wish to export.  You "
                                                  "can multi-select using the normal <Ctrl> or <Shift> methods.")});
    EXPECT_EQ(dialogs->saveFileAnswers.size(), 1u);
    EXPECT_EQ(remembered(), QStringLiteral("<none>"));
}

// Nothing is queued for either file dialog, so both calls end with no file chosen: no refill, no
// dialog, no remembered folder, and the table unchanged.
TEST_F(LoanExchangeTest, ACancelledDialogChangesNothing)
{
    const qint64 a = addNamed(QStringLiteral("A"));
    LoanExchange::exportProfiles(store, {a}, nullptr);
    int refills = 0;
    LoanExchange::importProfiles(store, nullptr, [&] { ++refills; });
    EXPECT_EQ(refills, 0);
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
    EXPECT_EQ(remembered(), QStringLiteral("<none>"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("A")});
}

TEST_F(LoanExchangeTest, ExportThenImportBringsTheSameProfilesBack)
{
    QList<qint64> ids;
    for (const char* name : {"Bob's \"car\", 2021", "Cottage", "Zephyr"}) {
        const qint64 id = addNamed(QString::fromUtf8(name));
        LoanProfile values;
        // Gives each profile a different amount: 1000.5, 2001 and 3001.5.
        values.amountFinanced = 1000.5 * (ids.size() + 1);
        values.interestRate = 6.5;
        values.duration = 60;
        values.frequency = 3;
        values.compounded = 2;
        values.firstPaymentDate = QStringLiteral("3/1/24");
        ASSERT_TRUE(store.saveCalculated(id, values));
        ids << id;
    }
    const QString file = path("Abacor_Loans.csv");
    // The stale text must be replaced whole, which the line count below checks.
    write(file, "stale content that must go\n");
    dialogs->saveFileAnswers.push_back(file);
    expectNotice();
    LoanExchange::exportProfiles(store, ids, nullptr);
    // The notice and the remembered folder both use the platform's separators.
    const QString native = QDir::toNativeSeparators(file);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Success!|3 loans have been exported successfully to ") + native});
    EXPECT_EQ(remembered(), native);
    const QList<QByteArray> lines = contents(file).split('\n');
    ASSERT_EQ(lines.size(), 5);   // header, three lines, nothing after the last line end
    EXPECT_EQ(lines.at(0), LoanCsv::header().toUtf8());
    // The name holds a comma and quotes, so it is quoted and each inner quote doubled.
    EXPECT_EQ(lines.at(1), QByteArray("\"Bob's \"\"car\"\", 2021\",0,1000.5,6.5,60,0,3,3/1/24,2,0,0,0,0,0,0,0,0,0,0"));

    QList<LoanProfile> before;
    for (const qint64 id : ids) {
        std::optional<LoanProfile> p;
        ASSERT_TRUE(store.load(id, p));
        before << *p;
    }
    // The highest ID stays taken, so the database must give new ones.
    const qint64 kept = addNamed(QStringLiteral("~ kept"));
    // Only the newest row stays, so the imported profiles cannot reuse the deleted IDs and must
    // get IDs above kept.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Loans WHERE ID <> %1").arg(kept)));
    notices.clear();
    EXPECT_EQ(importFrom(file), 1);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Success!|3 loans have been imported successfully from ") + native});

    QList<LoanStore::Entry> entries;
    ASSERT_TRUE(store.list(entries));
    // Three imported entries plus kept; the loop takes the first three as the imported ones in
    // their exported order.
    ASSERT_EQ(entries.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(entries.at(i).id, kept);
        std::optional<LoanProfile> p;
        ASSERT_TRUE(store.load(entries.at(i).id, p));
        // Whole-profile equality shows every field survived the round trip.
        EXPECT_EQ(*p, before.at(i));
    }
}

// A folder cannot be opened as a file; the notice carries the system's reason after ": ", yet the
// folder is still remembered.
TEST_F(LoanExchangeTest, AFileThatCannotBeWrittenIsReportedNotCalledASuccess)
{
    const qint64 a = addNamed(QStringLiteral("A"));
    const QString folder = path("a-folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    dialogs->saveFileAnswers.push_back(folder);
    expectNotice();
    LoanExchange::exportProfiles(store, {a}, nullptr);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().startsWith(QStringLiteral("Export Error|Abacor could not write ") +
                                           QDir::toNativeSeparators(folder) + QStringLiteral(": ")))
        << notices.first().toStdString();
    EXPECT_EQ(remembered(), QDir::toNativeSeparators(folder));
}

// A write the system refuses (here a file-size limit; a full disk alike)
// gives the reason, and an old file keeps every byte: no "Success!".
TEST_F(LoanExchangeTest, AWriteTheSystemRefusesSaysWhyAndKeepsTheOldFile)
{
    const qint64 a = addNamed(QStringLiteral("A"));
    LoanProfile values = LoanSamples::profile();
    ASSERT_TRUE(store.saveCalculated(a, values));
    const QByteArray old = LoanCsv::header().toUtf8() + "\nOld loan,0,1000,6.5,60,0,3,3/1/24,2,0,0,0,0,0,0,0,0,0,0\n";
    const QString folder = path("refused");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Two passes: writing a new file, then replacing an old one.
    for (const bool replacing : {false, true}) {
        const QString file = QDir(folder).filePath(replacing ? QStringLiteral("old.csv") : QStringLiteral("new.csv"));
        const QString native = QDir::toNativeSeparators(file);
        if (replacing)
            write(file, old);
        // Remembered already, so remembering it again writes nothing to the
        // settings file while the limit holds.
        App::instance().SetPrefs(QStringLiteral("LoanExportFolder"), native);
        dialogs->saveFileAnswers.push_back(file);
        expectNotice();
        notices.clear();
        {
            // The 64-byte limit holds only inside this block and is lifted when limit leaves
            // scope, before the checks and the next pass.
            const FileSizeLimit limit(64);
            ASSERT_TRUE(limit.isSet());
            LoanExchange::exportProfiles(store, {a}, nullptr);
        }
        EXPECT_EQ(notices, QStringList{QStringLiteral("Export Error|Abacor could not write ") + native +
                                       QStringLiteral(": File too large")});
        // The new file must not exist at all, and the old one must keep every byte.
        EXPECT_EQ(contents(file), replacing ? old : QByteArray("<unreadable>"));
    }
    // Hidden entries are listed too, so no leftover file in the folder escapes the check.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("old.csv")});
}

// What the import could not read back is not written: the file chosen is
// left as it was, and the notice says why.
TEST_F(LoanExchangeTest, ASelectionTooLargeToImportAgainIsNotWritten)
{
    const qint64 a = addNamed(QStringLiteral("A"));
    const QString file = path("kept.csv");
    write(file, "kept\n");
    dialogs->saveFileAnswers.push_back(file);
    expectNotice();
    // 100001 copies of one ID is one more than a loan file holds, and the count is refused before
    // the chosen file is opened.
    LoanExchange::exportProfiles(store, QList<qint64>(100'001, a), nullptr);
    EXPECT_EQ(notices,
              QStringList{QStringLiteral("Export Error|Abacor could not write ") + QDir::toNativeSeparators(file) +
                          QStringLiteral(": 100001 loans are selected, and a loan file holds at most 100000.  "
                                         "Please select fewer loans.")});
    EXPECT_EQ(contents(file), QByteArray("kept\n"));
}

TEST_F(LoanExchangeTest, AFailedReadEndsTheExportBeforeTheFileIsTouched)
{
    const qint64 a = addNamed(QStringLiteral("A"));
    const QString file = path("kept.csv");
    write(file, "kept\n");
    // With the table renamed, reading the selection fails with "no such table: Loans", and the
    // export stops before the file is touched.
    ASSERT_TRUE(db().exec(QStringLiteral("ALTER TABLE Loans RENAME TO Gone")));
    dialogs->saveFileAnswers.push_back(file);
    expectNotice();
    LoanExchange::exportProfiles(store, {a}, nullptr);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first(),
              QStringLiteral("Database Error|Abacor could not access Loan table. Error: no such table: Loans"));
    EXPECT_EQ(contents(file), QByteArray("kept\n"));
}

TEST_F(LoanExchangeTest, ImportingAFileThatIsNoLoanFileStoresNothing)
{
    const QString file = path("other.csv");
    // A CSV whose header is not the loan header is refused whole; nothing is stored, yet its
    // folder is remembered.
    write(file, "Name,Value\r\nA,1\r\n");
    EXPECT_EQ(importFrom(file), 0);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Import Error|") + QDir::toNativeSeparators(file) +
                                   QStringLiteral(" is not a valid Abacor Loan import file.  Please try again.")});
    EXPECT_EQ(remembered(), QDir::toNativeSeparators(file));
    EXPECT_TRUE(names().isEmpty());

    notices.clear();
    const QString missing = path("missing.csv");
    // A path never created gives a read error whose reason follows ": ".
    EXPECT_EQ(importFrom(missing), 0);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().startsWith(QStringLiteral("Import Error|Abacor could not read ") +
                                           QDir::toNativeSeparators(missing) + QStringLiteral(": ")));
}

TEST_F(LoanExchangeTest, RefusedLinesAreCountedApartFromTheStoredOnes)
{
    // Only rows named "Refused" are aborted; every other insert goes through.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Loans WHEN NEW.LoanName = 'Refused' "
                                         "BEGIN SELECT RAISE(ABORT, 'constraint failed'); END;")));
    const QString file = path("mixed.csv");
    write(file, (LoanCsv::header() + QStringLiteral("\r\nFirst,0,1000\r\n\r\nRefused,0,1\r\nLast,0,2\r\n")).toUtf8());
    EXPECT_EQ(importFrom(file), 1);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Import Error|2 loans have been imported from ") +
                                   QDir::toNativeSeparators(file) +
                                   QStringLiteral(".  1 line(s) could not be imported; line 4: Not able to add record "
                                                  "to Abacor Database. Error: constraint failed")});
    EXPECT_EQ(names(), QStringList({QStringLiteral("First"), QStringLiteral("Last")}));
}

TEST_F(LoanExchangeTest, AnEmptyFileImportsNoneAndSaysSo)
{
    const QString file = path("empty.csv");
    // An empty file is a success with no loans, and the list is still refilled once.
    write(file, QByteArray());
    EXPECT_EQ(importFrom(file), 1);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Success!|0 loans have been imported successfully from ") +
                                   QDir::toNativeSeparators(file)});
}

// Damaged and hostile files: what is stored and what the closing notice
// says.  "Success!" comes only when every line went in as it stands.
TEST_F(LoanExchangeTest, HostileFilesStoreOnlyWhatIsSoundAndSaySo)
{
    const QByteArray header = LoanCsv::header().toUtf8() + '\n';
    const QByteArray good = "Good one,0,100\nGood two,0,200\n";
    const QString longName(kMaxLoanNameLength + 1, QLatin1Char('n'));
    // The FIFO and the symbolic link to /dev/zero are both refused as not regular files.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.csv")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.csv")));
    // The header plus 100001 record lines is one record more than a file holds.
    QByteArray manyLines = header;
    for (int i = 0; i < 100'001; ++i)   // one record line more than a file holds
        manyLines += "x\n";
    // clang-format off
    const struct {
        // In nul.csv the explicit length keeps the embedded NUL bytes; a check on the whole file
        // refuses everything, while a fault in one line refuses only that line.
        const char* file;
        QByteArray bytes;   // nothing written when null: a pipe or a link
        // Empty for files refused whole; otherwise the names stored, in list order; "Success!"
        // appears only when no line was refused.
        QStringList stored;
        QString notice;     // %1: the file
    } rows[] = {
        {"quote.csv", header + "\"Open quote,0,1\n" + good, {"Good one", "Good two"},
         "Import Error|2 loans have been imported from %1.  1 line(s) could not be imported; line 2: "
         "a quoted field does not close on this line"},
        {"nul.csv", header + QByteArray("Nul\0Name,0,10\0 00\n", 18) + good, {},
         "Import Error|Abacor could not read %1: it is not UTF-8 text.  Nothing was imported."},
        {"linefeed.csv", header + "\"Two\nLines\",0,5\n" + good, {"Good one", "Good two"},
         "Import Error|2 loans have been imported from %1.  2 line(s) could not be imported; line 2: "
         "a quoted field does not close on this line"},
        {"control.csv", header + "Esc\x1bName,0,1\n" + good + "Tab,0,1\t2\n", {"Good one", "Good two"},
         "Import Error|2 loans have been imported from %1.  2 line(s) could not be imported; line 2: "
         "Loan Name holds a control character (U+001B)"},
        {"tab.csv", header + good + "Tab,0,1\t2\n", {"Good one", "Good two"},
         "Import Error|2 loans have been imported from %1.  1 line(s) could not be imported; line 4: "
         "Amount Financed holds a control character (U+0009)"},
        {"noname.csv", header + ",0,1\n" + good, {"Good one", "Good two"},
         "Import Error|2 loans have been imported from %1.  1 line(s) could not be imported; line 2: "
         "Loan Name is empty"},
        {"latin1.csv", header + "Z\xFCrich,0,1\n" + good, {},
         "Import Error|Abacor could not read %1: it is not UTF-8 text.  Nothing was imported."},
        {"longname.csv", header + longName.toUtf8() + ",0,1\n" + good, {"Good one", "Good two"},
         "Import Error|2 loans have been imported from %1.  1 line(s) could not be imported; line 2: "
         "Loan Name is longer than 32767 characters"},
        {"bigname.csv", header + QByteArray(50 * 1024 * 1024, 'n') + ",0,1\n", {},
         "Import Error|Abacor could not read %1: it is larger than 16 MB.  Nothing was imported."},
        {"short-lines.csv", header + QByteArray(64 * 1024 * 1024, '\n'), {},
         "Import Error|Abacor could not read %1: it is larger than 16 MB.  Nothing was imported."},
        {"many-lines.csv", manyLines, {},
         "Import Error|Abacor could not read %1: it holds more than 100001 lines.  Nothing was imported."},
        {"zero.csv", QByteArray(), {},
         "Import Error|Abacor could not read %1: it is not a regular file.  Nothing was imported."},
        {"pipe.csv", QByteArray(), {},
         "Import Error|Abacor could not read %1: it is not a regular file.  Nothing was imported."},
        {"marks.csv", "\xEF\xBB\xBF" + header + "Mid\xEF\xBB\xBFmark,0,1\n" + good,
         {"Good one", "Good two", QStringLiteral("Mid") + QChar(0xFEFF) + QStringLiteral("mark")},
         "Success!|3 loans have been imported successfully from %1"},
    };
    // clang-format on
    for (const auto& r : rows) {
        // Each row starts from an empty table so its stored names stand alone.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Loans")));
        // A null QByteArray marks rows whose path is a pipe or link made earlier, so nothing is
        // written over them.
        if (!r.bytes.isNull())
            write(path(r.file), r.bytes);
        notices.clear();
        importFrom(path(r.file));
        EXPECT_EQ(notices, QStringList{QString(r.notice).arg(QDir::toNativeSeparators(path(r.file)))}) << r.file;
        EXPECT_EQ(names(), r.stored) << r.file;
        // Written files are removed; the pipe and link stay.
        if (!r.bytes.isNull())
            QFile::remove(path(r.file));
    }
}

}   // namespace
