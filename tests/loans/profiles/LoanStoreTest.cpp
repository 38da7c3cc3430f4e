// Every statement on the Loans table, against the table as the program
// creates it.

#include "FileSizeLimit.h"
#include "LoanTestTable.h"
#include "TestPrinting.h"

#include "loans/profiles/LoanStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <functional>

namespace {

class LoanStoreTest : public LoanTestTable {};

// Byte order puts "Alpha" before "alpha" because uppercase letters have lower codes; the two
// "beta" rows may come in either order, so only their names and distinct ids are checked.
TEST_F(LoanStoreTest, ListsByNameInByteOrderWithUnnamedProfilesFirst)
{
    const qint64 beta = addNamed("beta");
    const qint64 upper = addNamed("Alpha");
    const qint64 lower = addNamed("alpha");
    const qint64 twin = addNamed("beta");
    // This row gets no LoanName, and list must give it as the first entry with an empty name.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Loans (Locked) VALUES (0)")));
    const qint64 unnamed = db.lastInsertRowId();

    QList<LoanStore::Entry> entries;
    ASSERT_TRUE(store.list(entries));
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries.at(0), (LoanStore::Entry{unnamed, QString()}));
    EXPECT_EQ(entries.at(1), (LoanStore::Entry{upper, QStringLiteral("Alpha")}));
    EXPECT_EQ(entries.at(2), (LoanStore::Entry{lower, QStringLiteral("alpha")}));
    EXPECT_EQ(entries.at(3).name, QStringLiteral("beta"));
    EXPECT_EQ(entries.at(4).name, QStringLiteral("beta"));
    EXPECT_NE(entries.at(3).id, entries.at(4).id);
    EXPECT_TRUE((entries.at(3).id == beta && entries.at(4).id == twin) ||
                (entries.at(3).id == twin && entries.at(4).id == beta));
}

TEST_F(LoanStoreTest, ANewProfileHoldsOnlyItsNameAndAnUnlockedFlag)
{
    // A name full of quotes and SQL text must be stored exactly as given, with the table left in
    // place.
    const QString name = QStringLiteral("Bob's \"car\"; DROP TABLE Loans; --");
    qint64 id = 0;
    ASSERT_TRUE(store.add(name, id));
    EXPECT_GT(id, 0);
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", id), name);
    // Concatenating typeof with the value gives "integer0" only when Locked holds the integer 0,
    // not the text "0" or NULL.
    EXPECT_EQ(sql("SELECT typeof(Locked) || Locked FROM Loans WHERE ID = %1", id), QStringLiteral("integer0"));
    EXPECT_EQ(sql("SELECT count(*) FROM Loans WHERE ID = %1 AND AmountFinanced IS NULL AND FirstPaymentDate IS NULL "
                  "AND PMI IS NULL",
                  id),
              QStringLiteral("1"));

    std::optional<LoanProfile> loaded;
    ASSERT_TRUE(store.load(id, loaded));
    ASSERT_TRUE(loaded);
    LoanProfile expected;
    expected.name = name;
    EXPECT_EQ(*loaded, expected);   // empty columns read as 0 and the empty text
}

TEST_F(LoanStoreTest, TheSaveWritesEveryValueButTheNameAndLoadReadsThemBack)
{
    const qint64 id = addNamed("House");
    const qint64 other = addNamed("Other");
    LoanProfile values = sampleProfile();
    // saveCalculated must leave LoanName alone, so this name is never read back and the one given
    // at add stays.
    values.name = QStringLiteral("not stored");
    values.locked = 5;   // a ticked box, stored as 1
    ASSERT_TRUE(store.saveCalculated(id, values));

    std::optional<LoanProfile> loaded;
    ASSERT_TRUE(store.load(id, loaded));
    ASSERT_TRUE(loaded);
    LoanProfile expected = values;
    expected.name = QStringLiteral("House");
    expected.locked = 1;
    EXPECT_EQ(*loaded, expected);
    EXPECT_EQ(sql("SELECT typeof(Duration) || ' ' || typeof(Frequency) FROM Loans WHERE ID = %1", id),
              QStringLiteral("integer integer"));
    // The other profile keeps its NULL amount, so the save changed only its own row.
    EXPECT_EQ(sql("SELECT count(*) FROM Loans WHERE ID = %1 AND AmountFinanced IS NULL", other), QStringLiteral("1"));
}

TEST_F(LoanStoreTest, ADurationIsStoredAndReadBackAsTyped)
{
    // The column is INTEGER: a whole duration is stored as an integer, one
    // with a fraction as a real, and each reads back as it was saved.
    const qint64 id = addNamed("Half years");
    LoanProfile values;
    values.duration = 2.5;
    values.durationType = 1;
    ASSERT_TRUE(store.saveCalculated(id, values));
    EXPECT_EQ(sql("SELECT typeof(Duration) || ' ' || Duration FROM Loans WHERE ID = %1", id),
              QStringLiteral("real 2.5"));
    std::optional<LoanProfile> loaded;
    ASSERT_TRUE(store.load(id, loaded));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->duration, 2.5);

    // A file of an older version holds whole numbers only, as integers.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Loans SET Duration = 360 WHERE ID = %1").arg(id)));
    ASSERT_TRUE(store.load(id, loaded));
    EXPECT_EQ(loaded->duration, 360);
}

TEST_F(LoanStoreTest, RenameLockAndRemoveTouchOnlyTheirProfile)
{
    const qint64 a = addNamed("A");
    const qint64 b = addNamed("B");
    // A quote and a WHERE clause in the name must not reach other rows: b still reads "B" after
    // the rename.
    const QString hostile = QStringLiteral("O'Brien' WHERE 1=1; --");
    ASSERT_TRUE(store.rename(a, hostile));
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", a), hostile);
    EXPECT_EQ(sql("SELECT LoanName FROM Loans WHERE ID = %1", b), QStringLiteral("B"));

    ASSERT_TRUE(store.setLocked(a, true));
    EXPECT_EQ(sql("SELECT typeof(Locked) || Locked FROM Loans WHERE ID = %1", a), QStringLiteral("integer1"));
    EXPECT_EQ(sql("SELECT Locked FROM Loans WHERE ID = %1", b), QStringLiteral("0"));
    std::optional<LoanProfile> loaded;
    ASSERT_TRUE(store.load(a, loaded));
    EXPECT_TRUE(loaded->isLocked());
    ASSERT_TRUE(store.setLocked(a, false));
    EXPECT_EQ(sql("SELECT Locked FROM Loans WHERE ID = %1", a), QStringLiteral("0"));

    ASSERT_TRUE(store.remove(a));
    // group_concat of the remaining IDs is b alone, so remove deleted a and nothing else.
    EXPECT_EQ(sql("SELECT group_concat(ID) FROM Loans"), QString::number(b));
}

TEST_F(LoanStoreTest, LoadingNoProfileIsNoFailure)
{
    const qint64 id = addNamed("A");
    // Id 0, a negative id and an id past every row each succeed and empty loaded; it starts
    // filled, so a load that left it untouched would fail the check.
    for (const qint64 missing : {qint64(0), qint64(-1), id + 100}) {
        std::optional<LoanProfile> loaded = LoanProfile{};
        EXPECT_TRUE(store.load(missing, loaded)) << missing;
        EXPECT_FALSE(loaded) << missing;
    }
}

TEST_F(LoanStoreTest, EachFailureNamesItsActionAndTheDatabasesReason)
{
    const qint64 id = addNamed("A");
    // Each trigger aborts one kind of write with a known message, so every notice can be checked
    // as the action's prefix followed by the database's own text.
    ASSERT_TRUE(db.exec(QStringLiteral(
        "CREATE TRIGGER no_insert BEFORE INSERT ON Loans BEGIN SELECT RAISE(ABORT, 'inserts refused'); END;"
        "CREATE TRIGGER no_update BEFORE UPDATE ON Loans BEGIN SELECT RAISE(ABORT, 'updates refused'); END;"
        "CREATE TRIGGER no_delete BEFORE DELETE ON Loans BEGIN SELECT RAISE(ABORT, 'deletes refused'); END;")));
    // The add and insert cases fail, so newId must keep -7: a failed add does not set the id it
    // hands back.
    qint64 newId = -7;
    // clang-format off
    const struct {
        const char* what;
        std::function<DatabaseOutcome()> run;
        QString prefix;
        const char* reason;
    } cases[] = {
        {"add", [&] { return store.add(QStringLiteral("B"), newId); }, LoanStore::addFailure(), "inserts refused"},
        {"insert", [&] { return store.insert(sampleProfile(), newId); }, LoanStore::addFailure(), "inserts refused"},
        {"rename", [&] { return store.rename(id, QStringLiteral("B")); }, LoanStore::editFailure(), "updates refused"},
        {"lock", [&] { return store.setLocked(id, true); }, LoanStore::editFailure(), "updates refused"},
        {"save", [&] { return store.saveCalculated(id, sampleProfile()); }, LoanStore::editFailure(), "updates refused"},
        {"remove", [&] { return store.remove(id); }, LoanStore::deleteFailure(), "deletes refused"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const DatabaseOutcome outcome = c.run();
        EXPECT_FALSE(outcome) << c.what;
        EXPECT_EQ(outcome.notice, c.prefix + QString::fromLatin1(c.reason)) << c.what;
    }
    EXPECT_EQ(newId, -7);
    // After every refused write the table still holds only the row "A", unlocked.
    EXPECT_EQ(sql("SELECT LoanName || Locked FROM Loans"), QStringLiteral("A0"));

    // With the table gone, reads fail too: list reports readFailure and load reports
    // accessFailure, each followed by the database's "no such table" text.
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Loans")));
    QList<LoanStore::Entry> entries{{1, QStringLiteral("kept")}};
    const DatabaseOutcome listed = store.list(entries);
    EXPECT_EQ(listed.notice, LoanStore::readFailure() + QStringLiteral("no such table: Loans"));
    EXPECT_EQ(entries.size(), 1);   // untouched on failure
    std::optional<LoanProfile> loaded;
    EXPECT_EQ(store.load(id, loaded).notice, LoanStore::accessFailure() + QStringLiteral("no such table: Loans"));
}

// Each write of the program's own settings file that the disk refuses (here
// past a file-size limit) names the system's reason after SQLite's words.
TEST(LoanStoreOnDisk, EachWriteTheDiskRefusesNamesTheSystemsReason)
{
    // Works on the database that Event_Open opens, not on the test table, and deletes the
    // directory of the default database file at the end.
    App& app = App::instance();
    ASSERT_TRUE(app.Event_Open({"abacor"}));
    LoanStore store(app.DB);
    qint64 id = 0;
    ASSERT_TRUE(store.add(QStringLiteral("A"), id));
    qint64 newId = -7;
    // clang-format off
    const struct {
        const char* what;
        std::function<DatabaseOutcome()> run;
        QString prefix;
    } cases[] = {
        {"add", [&] { return store.add(QStringLiteral("B"), newId); }, LoanStore::addFailure()},
        {"insert", [&] { return store.insert(LoanSamples::profile(), newId); }, LoanStore::addFailure()},
        {"rename", [&] { return store.rename(id, QStringLiteral("B")); }, LoanStore::editFailure()},
        {"save", [&] { return store.saveCalculated(id, LoanSamples::profile()); }, LoanStore::editFailure()},
        {"remove", [&] { return store.remove(id); }, LoanStore::deleteFailure()},
    };
    // clang-format on
    for (const auto& c : cases) {
        DatabaseOutcome outcome;
        {
            // The limit holds only while full is in scope, so each case runs under it and the
            // checks after the block run without it; the expected notice is the action's prefix,
            // the database's "disk I/O error: " and the system text for EFBIG.
            const FileSizeLimit full(64);
            ASSERT_TRUE(full.isSet());
            outcome = c.run();
        }
        EXPECT_FALSE(outcome) << c.what;
        EXPECT_EQ(outcome.notice, c.prefix + QStringLiteral("disk I/O error: ") + qt_error_string(EFBIG)) << c.what;
    }
    // Once the limit is gone a read works and shows only "A", so no refused write, remove
    // included, changed the table.
    QList<LoanStore::Entry> entries;
    EXPECT_TRUE(store.list(entries));
    EXPECT_EQ(entries, (QList<LoanStore::Entry>{{id, QStringLiteral("A")}}));
    app.DB.close();
    QDir(QFileInfo(App::defaultDatabasePath()).absolutePath()).removeRecursively();
}

TEST(LoanProfile, ACodeOutsideItsMenuSelectsTheFirstItem)
{
    // clang-format off
    const struct {
        qint64 code;
        int items;
        int item;
    } rows[] = {{0, 4, 0}, {3, 4, 3}, {4, 4, 0}, {7, 4, 0}, {-1, 6, 0}, {5, 6, 5}, {1, 2, 1}, {2, 2, 0},
                {qint64(1) << 40, 6, 0}};
    // clang-format on
    for (const auto& r : rows)
        EXPECT_EQ(LoanProfile::menuItem(r.code, r.items), r.item) << r.code;
    // The per-field helpers follow the same rule: each of these codes falls outside its menu and
    // selects item 0.
    LoanProfile p;
    p.durationType = 2;
    p.frequency = 7;
    p.compounded = -1;
    EXPECT_EQ(p.durationTypeItem(), 0);
    EXPECT_EQ(p.frequencyItem(), 0);
    EXPECT_EQ(p.compoundedItem(), 0);
}

TEST(LoanProfile, NamesRefuseTheEmptyTextControlCharactersAndOverlongText)
{
    // Only the empty text is Empty; blanks, quotes, accents and symbols are accepted; tab,
    // newline, carriage return, 0x7F, 0x85 and NUL count as control characters; a name of exactly
    // kMaxLoanNameLength characters passes and one more character makes it TooLong.
    const struct {
        QString name;
        LoanNameCheck check;
    } rows[] = {
        {QString(), LoanNameCheck::Empty},
        {QStringLiteral("   "), LoanNameCheck::Acceptable},
        {QStringLiteral("Bob's \"car\", 2021; DROP"), LoanNameCheck::Acceptable},
        {QStringLiteral("Café ☕"), LoanNameCheck::Acceptable},
        {QStringLiteral("a\tb"), LoanNameCheck::ControlCharacter},
        {QStringLiteral("a\nb"), LoanNameCheck::ControlCharacter},
        {QStringLiteral("a\rb"), LoanNameCheck::ControlCharacter},
        {QStringLiteral("a") + QChar(0x7F), LoanNameCheck::ControlCharacter},
        {QStringLiteral("a") + QChar(0x85), LoanNameCheck::ControlCharacter},
        {QStringLiteral("Nul") + QChar(0) + QStringLiteral("Name"), LoanNameCheck::ControlCharacter},
        {QString(kMaxLoanNameLength, QLatin1Char('x')), LoanNameCheck::Acceptable},
        {QString(kMaxLoanNameLength + 1, QLatin1Char('x')), LoanNameCheck::TooLong},
    };
    for (const auto& r : rows)
        EXPECT_EQ(checkLoanName(r.name), r.check) << r.name.toStdString();
}

}   // namespace
