// Profiles out to a loan CSV file and back into the table.

#include "LoanTestTable.h"

#include "loans/profiles/LoanDate.h"
#include "loans/profiles/LoanTransfer.h"
#include "platform/SafeFile.h"
#include "platform/UserTextFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A file's bytes as the import reads them (a byte-order mark at the start
// of the file dropped).
QString fileText(const QByteArray& bytes)
{
    QString text;
    QString error;
    EXPECT_TRUE(UserTextFile::decode(bytes, {}, &text, &error)) << error.toStdString();
    return text;
}

class LoanTransferTest : public LoanTestTable {
protected:
    QList<LoanStore::Entry> entries()
    {
        QList<LoanStore::Entry> out;
        EXPECT_TRUE(store.list(out));
        return out;
    }
    LoanProfile loaded(qint64 id)
    {
        std::optional<LoanProfile> p;
        EXPECT_TRUE(store.load(id, p));
        return p.value_or(LoanProfile{});
    }
};

TEST_F(LoanTransferTest, ThreeCalculatedProfilesComeBackWithNewIds)
{
    QList<LoanProfile> originals;
    QList<qint64> ids;
    for (const char* name : {"Bob's \"car\", 2021", "Cottage", "Zephyr"}) {
        LoanProfile p = sampleProfile();
        p.name = QString::fromUtf8(name);
        p.amountFinanced += originals.size() * 1000.25;
        p.locked = originals.size() == 1;
        const qint64 id = addNamed(name);
        ASSERT_TRUE(store.saveCalculated(id, p));
        originals.append(loaded(id));
        ids.append(id);
    }
    // The highest ID stays taken, so the database must give new ones.
    const qint64 kept = addNamed("~ not exported");

    const LoanTransfer::ExportData out = LoanTransfer::collect(store, ids);
    ASSERT_TRUE(out.outcome);
    EXPECT_EQ(out.count, 3);
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Loans WHERE ID <> %1").arg(kept)));

    const LoanTransfer::ImportResult in = LoanTransfer::store(store, QString::fromUtf8(out.bytes));
    EXPECT_TRUE(in.validFile);
    EXPECT_EQ(in.stored, 3);
    EXPECT_TRUE(in.refused.isEmpty());
    const QList<LoanStore::Entry> back = entries();
    ASSERT_EQ(back.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(back.at(i).id, kept);
        EXPECT_EQ(loaded(back.at(i).id), originals.at(i)) << originals.at(i).name.toStdString();
    }
}

TEST_F(LoanTransferTest, ANameBeginningWithAByteOrderMarkKeepsItThroughStoreExportAndImport)
{
    const QChar bom(0xFEFF);
    const QString names[] = {
        QString(bom) + QStringLiteral("Car"),
        QString(bom) + bom + QStringLiteral("Boat"),
        QStringLiteral("House") + bom,
    };
    for (const QString& name : names) {
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Loans")));
        LoanProfile p = sampleProfile();
        p.name = name;
        p.firstPaymentDate = QString(bom) + p.firstPaymentDate;
        qint64 id = 0;
        ASSERT_TRUE(store.insert(p, id));
        ASSERT_EQ(entries(), (QList<LoanStore::Entry>{{id, name}})) << name.toStdString();
        EXPECT_EQ(loaded(id), p) << name.toStdString();

        // Each export and import gives back the same profile; the file's own
        // byte-order mark (a file saved by another program) is not part of
        // the first record.
        QByteArray file = LoanTransfer::collect(store, {id}).bytes;
        for (const QByteArray& lead : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
            ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Loans")));
            const LoanTransfer::ImportResult in = LoanTransfer::store(store, fileText(lead + file));
            ASSERT_EQ(in.stored, 1) << name.toStdString();
            const QList<LoanStore::Entry> back = entries();
            ASSERT_EQ(back.size(), 1);
            EXPECT_EQ(back.first().name, name);
            EXPECT_EQ(loaded(back.first().id), p) << name.toStdString();
            const QByteArray again = LoanTransfer::collect(store, {back.first().id}).bytes;
            EXPECT_EQ(again, file) << name.toStdString();
            file = again;
        }
    }
}

TEST_F(LoanTransferTest, AProfileDeletedMeanwhileIsLeftOutAndNotCounted)
{
    const qint64 a = addNamed("A");
    const qint64 gone = addNamed("Gone");
    ASSERT_TRUE(store.remove(gone));
    const LoanTransfer::ExportData out = LoanTransfer::collect(store, {a, gone});
    ASSERT_TRUE(out.outcome);
    EXPECT_EQ(out.count, 1);
    EXPECT_EQ(out.bytes, (LoanCsv::header() + QStringLiteral("\nA,0,0,0,0,0,0,,0,0,0,0,0,0,0,0,0,0,0\n")).toUtf8());
}

TEST_F(LoanTransferTest, AFailedReadGivesNoFile)
{
    const qint64 a = addNamed("A");
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Loans")));
    const LoanTransfer::ExportData out = LoanTransfer::collect(store, {a});
    EXPECT_FALSE(out.outcome);
    EXPECT_TRUE(out.outcome.notice.startsWith(LoanStore::accessFailure()));
    EXPECT_EQ(out.count, 0);
}

TEST_F(LoanTransferTest, CrlfBlankLinesAndRefusedRowsCountOnlyWhatWasStored)
{
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Loans WHEN NEW.LoanName = 'Refused' "
                                       "BEGIN SELECT RAISE(ABORT, 'row refused'); END;")));
    const QString data = LoanCsv::header() + QStringLiteral("\r\nFirst,0,1000,5,12,0,3,3/1/24,2\r\n\r\n"
                                                            "Refused,0,1,1,1\r\nLast,1,2000\r\nBad,0,1e999\r\n");
    const LoanTransfer::ImportResult in = LoanTransfer::store(store, data);
    EXPECT_EQ(in.stored, 2);
    ASSERT_EQ(in.refused.size(), 2);
    EXPECT_EQ(in.refused.at(0).line, 4);
    EXPECT_EQ(in.refused.at(0).reason, LoanStore::addFailure() + QStringLiteral("row refused"));
    EXPECT_EQ(in.refused.at(1).line, 6);
    const QList<LoanStore::Entry> back = entries();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.at(0).name, QStringLiteral("First"));
    EXPECT_EQ(loaded(back.at(0).id).firstPaymentDate, QStringLiteral("3/1/24"));
    EXPECT_EQ(back.at(1).name, QStringLiteral("Last"));
    EXPECT_TRUE(loaded(back.at(1).id).isLocked());
}

// The import stores its rows in batches, each by one transaction.  A row
// whose refusal undoes the whole transaction, or a commit the database
// refuses, sends the batch back row by row: every other row of it is
// stored, the refused row alone is reported, and the lines after it are
// still stored.  Refusals are reported in line order across batches.
namespace {

struct BatchFailure {
    const char* name;
    const char* setup;   // SQL that makes the row named 'Refused' fail
    const char* reason;
};

class LoanTransferBatchTest : public LoanTransferTest, public ::testing::WithParamInterface<BatchFailure> {};

}   // namespace

TEST_P(LoanTransferBatchTest, ARowThatUndoesItsBatchCostsOnlyItself)
{
    ASSERT_TRUE(db.exec(QString::fromLatin1(GetParam().setup))) << db.lastError().toStdString();
    // 2,500 rows: the refused one in the second batch, a line the reader
    // refuses after it, the last batch short.
    QString data = LoanCsv::header() + QLatin1Char('\n');
    for (int i = 1; i <= 2500; ++i) {
        if (i == 1500)
            data += QStringLiteral("Refused,0,1\n");
        else if (i == 2200)
            data += QStringLiteral("Bad,0,1e999\n");
        else
            data += QStringLiteral("Loan %1,0,%1\n").arg(i);
    }
    const LoanTransfer::ImportResult in = LoanTransfer::store(store, data);
    EXPECT_EQ(in.stored, 2498);
    ASSERT_EQ(in.refused.size(), 2);
    EXPECT_EQ(in.refused.at(0).line, 1501);
    EXPECT_EQ(in.refused.at(0).reason, LoanStore::addFailure() + QLatin1String(GetParam().reason));
    EXPECT_EQ(in.refused.at(1).line, 2201);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(sql("SELECT count(*) FROM Loans"), QStringLiteral("2498"));
    EXPECT_EQ(sql("SELECT count(*) FROM Loans WHERE LoanName IN ('Loan 1', 'Loan 1499', 'Loan 1501', 'Loan 2500')"),
              QStringLiteral("4"));
    EXPECT_EQ(sql("SELECT count(*) FROM Loans WHERE LoanName = 'Refused'"), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LoanTransferBatchTest,
    ::testing::Values(BatchFailure{"RowRefused",
                                   "CREATE TRIGGER refuse BEFORE INSERT ON Loans WHEN NEW.LoanName = 'Refused' "
                                   "BEGIN SELECT RAISE(ABORT, 'row refused'); END;",
                                   "row refused"},
                      BatchFailure{"TransactionUndone",
                                   "CREATE TRIGGER refuse BEFORE INSERT ON Loans WHEN NEW.LoanName = 'Refused' "
                                   "BEGIN SELECT RAISE(ROLLBACK, 'all undone'); END;",
                                   "all undone"},
                      // A deferred check fails the commit, not the insert.
                      BatchFailure{
                          "CommitRefused",
                          "PRAGMA foreign_keys = ON; CREATE TABLE Owner (ID INTEGER PRIMARY KEY); "
                          "CREATE TABLE Owned (Owner INTEGER REFERENCES Owner (ID) DEFERRABLE INITIALLY DEFERRED); "
                          "CREATE TRIGGER refuse AFTER INSERT ON Loans WHEN NEW.LoanName = 'Refused' "
                          "BEGIN INSERT INTO Owned VALUES (1); END;",
                          "FOREIGN KEY constraint failed"}),
    [](const ::testing::TestParamInfo<BatchFailure>& info) { return std::string(info.param.name); });

TEST_F(LoanTransferTest, AFileThatIsNotALoanFileStoresNothing)
{
    const LoanTransfer::ImportResult in = LoanTransfer::store(store, u"Name,Value\nA,1\n");
    EXPECT_FALSE(in.validFile);
    EXPECT_EQ(in.stored, 0);
    EXPECT_TRUE(entries().isEmpty());
}

TEST(LoanFiles, AFileThatCannotBeReadSaysWhy)
{
    QTemporaryDir dir;
    QString text;
    QString error;
    EXPECT_FALSE(LoanTransfer::readFile(dir.filePath(QStringLiteral("missing.csv")), &text, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Profiles made in the table by one statement: `count` of them, each with
// sample numbers, named by the SQL `name` of the row number i.
void fillTable(Database& db, int count, const char* name = "'Loan ' || i")
{
    Statement fill = db.prepare(
        QString::fromLatin1(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO Loans (Locked, LoanName, AmountFinanced, InterestRate, Duration, DurationType, Frequency, "
            "FirstPaymentDate, Compounded, VehiclePrice, TradeInAmt, CarDownPayment, OwedOnTrade, SalesTaxRate, "
            "HomePrice, HomeDownPayment, PropertyTax, HomeInsurance, PMI) "
            "SELECT i % 2, %1, 200000 + i / 4.0, 6.125, 360, 1, 3, '3/1/24', 2, 31999.99, "
            "4500.5, 1000, 250.25, 7.25, 250000, 50000, 3600, 1200.75, 0.1 FROM n")
            .arg(QLatin1String(name)));
    ASSERT_TRUE(fill.bind(1, qint64(count)));
    ASSERT_TRUE(fill.run()) << db.lastError().toStdString();
}

}   // namespace

// The most profiles a file holds go out, are read back within the import's
// limits and are all stored again; one profile more is not written, and a
// file of one record line more than that is refused by the import.
TEST_F(LoanTransferTest, TheMostProfilesAFileHoldsComeBackAndOneMoreIsRefusedBothWays)
{
    constexpr int kMost = int(LoanTransfer::kMaxProfiles);
    ASSERT_EQ(kMost, 100'000);
    fillTable(db, kMost);
    QList<qint64> ids;
    for (const LoanStore::Entry& e : entries())
        ids.append(e.id);
    ASSERT_EQ(ids.size(), kMost);

    const LoanTransfer::ExportData tooMany = LoanTransfer::collect(store, ids + QList<qint64>{ids.first()});
    EXPECT_EQ(tooMany.tooLarge, QStringLiteral("100001 loans are selected, and a loan file holds at most 100000"));
    EXPECT_TRUE(tooMany.bytes.isEmpty());

    const LoanTransfer::ExportData out = LoanTransfer::collect(store, ids);
    ASSERT_TRUE(out.outcome);
    ASSERT_TRUE(out.tooLarge.isEmpty()) << out.tooLarge.toStdString();
    EXPECT_EQ(out.count, kMost);
    EXPECT_EQ(UserTextFile::lineCount(out.bytes), kMost + 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.csv"));
    QString error;
    ASSERT_TRUE(SafeFile::write(path, out.bytes, &error)) << error.toStdString();
    QString text;
    ASSERT_TRUE(LoanTransfer::readFile(path, &text, &error)) << error.toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE Loans RENAME TO Exported")));
    ASSERT_TRUE(db.exec(QString::fromLatin1(App::kLoansTableSql)));
    const LoanTransfer::ImportResult in = LoanTransfer::store(store, text);
    EXPECT_TRUE(in.validFile);
    EXPECT_EQ(in.stored, kMost);
    EXPECT_TRUE(in.refused.isEmpty());
    // As many rows as were exported, each equal to one of them in every
    // column but the ID (the names are all different).
    const char* const columns = "Locked, LoanName, AmountFinanced, InterestRate, Duration, DurationType, Frequency, "
                                "FirstPaymentDate, Compounded, VehiclePrice, TradeInAmt, CarDownPayment, OwedOnTrade, "
                                "SalesTaxRate, HomePrice, HomeDownPayment, PropertyTax, HomeInsurance, PMI";
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM Loans EXCEPT SELECT %1 FROM Exported)")
                      .arg(QLatin1String(columns))
                      .toLatin1()
                      .constData()),
              QStringLiteral("0"));
    EXPECT_EQ(sql("SELECT count(*) FROM Loans"), QStringLiteral("100000"));

    const QString longer = dir.filePath(QStringLiteral("longer.csv"));
    ASSERT_TRUE(SafeFile::write(longer, out.bytes + "Loan 100001,0,1\n", &error)) << error.toStdString();
    EXPECT_FALSE(LoanTransfer::readFile(longer, &text, &error));
    EXPECT_EQ(error, QStringLiteral("it holds more than 100001 lines"));
}

// Long names make a file beyond the import's size long before the count
// is reached: such a selection is not written either.
TEST_F(LoanTransferTest, ASelectionWhoseFileTheImportCouldNotReadIsNotWritten)
{
    // Names of 32767 characters, the longest the dialogs take.
    fillTable(db, 600, "substr(replace(hex(zeroblob(16384)), '0', 'n'), 1, 32767)");
    QList<qint64> ids;
    for (const LoanStore::Entry& e : entries())
        ids.append(e.id);
    ASSERT_EQ(loaded(ids.first()).name.size(), kMaxLoanNameLength);
    const LoanTransfer::ExportData out = LoanTransfer::collect(store, ids);
    ASSERT_TRUE(out.outcome);
    EXPECT_EQ(
        out.tooLarge,
        QStringLiteral("the 600 loans selected make a file larger than 16 MB, which Abacor could not import again"));
    EXPECT_TRUE(out.bytes.isEmpty());

    ids.resize(400);   // 13 MB
    const LoanTransfer::ExportData fits = LoanTransfer::collect(store, ids);
    EXPECT_TRUE(fits.tooLarge.isEmpty());
    EXPECT_LE(fits.bytes.size(), LoanTransfer::kMaxFileBytes);
    QString text;
    QString error;
    EXPECT_TRUE(UserTextFile::decode(fits.bytes, {LoanTransfer::kMaxFileBytes, LoanTransfer::kMaxLines}, &text, &error))
        << error.toStdString();
}

namespace {

}   // namespace

// A first payment in 2050 and one in 1990 keep their century through the
// file; the two-digit years of an older file still read by the century rule.
TEST_F(LoanTransferTest, FirstPaymentDatesKeepTheirFullYearThroughTheFile)
{
    QList<qint64> ids;
    for (const QDate& first : {QDate(2050, 12, 14), QDate(1990, 6, 1)}) {
        LoanProfile p = sampleProfile();
        p.firstPaymentDate = LoanDate::storedText(first);
        const qint64 id = addNamed(first.toString(Qt::ISODate).toLatin1().constData());
        ASSERT_TRUE(store.saveCalculated(id, p));
        ids.append(id);
    }
    const LoanTransfer::ExportData out = LoanTransfer::collect(store, ids);
    ASSERT_TRUE(out.outcome);
    const QList<QByteArray> lines = out.bytes.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(1).split(',').value(7), QByteArray("12/14/2050"));
    EXPECT_EQ(lines.at(2).split(',').value(7), QByteArray("6/1/1990"));

    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Loans")));
    const QByteArray older("Old 2050,0,1000,5,12,0,3,12/14/50,2\nOld 1990,0,1000,5,12,0,3,6/1/90,2\n");
    const LoanTransfer::ImportResult in = LoanTransfer::store(store, fileText(out.bytes + older));
    EXPECT_EQ(in.stored, 4);
    const QList<LoanStore::Entry> back = entries();
    ASSERT_EQ(back.size(), 4);
    QStringList read;
    for (const LoanStore::Entry& e : back)
        read << e.name + QLatin1Char('=') + LoanDate::parse(loaded(e.id).firstPaymentDate, 2026).toString(Qt::ISODate);
    EXPECT_EQ(read, (QStringList{"1990-06-01=1990-06-01", "2050-12-14=2050-12-14", "Old 1990=1990-06-01",
                                 "Old 2050=1950-12-14"}));
}
