// Profiles out to a loan CSV file and back into the table.

#include "LoanTestTable.h"

#include "loans/profiles/LoanDate.h"
#include "loans/profiles/LoanTransfer.h"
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

TEST_F(LoanTransferTest, AFileThatIsNotALoanFileStoresNothing)
{
    const LoanTransfer::ImportResult in = LoanTransfer::store(store, u"Name,Value\nA,1\n");
    EXPECT_FALSE(in.validFile);
    EXPECT_EQ(in.stored, 0);
    EXPECT_TRUE(entries().isEmpty());
}

TEST(LoanFiles, WritesReplaceTheFileAndFailuresSayWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loans.csv"));
    QString error;
    ASSERT_TRUE(LoanTransfer::writeFile(path, "old\n", &error)) << error.toStdString();
    ASSERT_TRUE(LoanTransfer::writeFile(path, "new\n", &error));
    QString text;
    ASSERT_TRUE(LoanTransfer::readFile(path, &text, &error));
    EXPECT_EQ(text, QStringLiteral("new\n"));

    // A path that names a folder, and one under a missing folder: no file
    // can be made, and the reason is given.
    EXPECT_FALSE(LoanTransfer::writeFile(dir.path(), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(LoanTransfer::writeFile(dir.filePath(QStringLiteral("missing/loans.csv")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(LoanTransfer::readFile(dir.filePath(QStringLiteral("missing.csv")), &text, &error));
    EXPECT_FALSE(error.isEmpty());
}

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
