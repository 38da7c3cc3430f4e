/*
 * Tests the Database and Statement wrapper and the Utf8Text helpers: text and numbers bound as
 * parameters, SQLite's messages kept in lastError and in a DatabaseOutcome's notice, and whether a
 * failure counts as a refused write or as damage. They also cover text with byte-order marks,
 * UTF-8 checking compared against Qt's decoder, reading a file into memory without touching
 * anything beside it, and the path a file is opened through when links are involved. The last
 * tests cover the system's reason when a write or a new file is refused. Each test makes its own
 * connection, on an in-memory database, a file in TestEnv's home folder or a temporary folder, so
 * no test depends on another's state.
 */
#include "platform/Database.h"
#include "platform/Utf8Text.h"

#include "FileSizeLimit.h"
#include "TestEnv.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>
#include <utility>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The text bound as a parameter looks like SQL, but it must be stored as data: the table survives
// and the select finds the row by that same text.
TEST(Database, BoundParametersRoundTripText)
{
    const QString path = TestEnv::homeDir() + QStringLiteral("/db-test.sqlite");
    // Removes any file left by an earlier run, so CREATE TABLE meets no existing table and does
    // not fail.
    QFile::remove(path);
    Database db;
    ASSERT_TRUE(db.open(path, true)) << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (k TEXT, v TEXT)")));
    Statement insert = db.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"));
    ASSERT_TRUE(insert.isValid());
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    ASSERT_TRUE(insert.bind(1, hostile) && insert.bind(2, QStringLiteral("€ 5")) && insert.run());

    Statement select = db.prepare(QStringLiteral("SELECT * FROM t WHERE k = ?"));
    select.bind(1, hostile);
    ASSERT_TRUE(select.next());
    // The column is declared as v but looked up as V, so this expects columnIndex to match names
    // regardless of case.
    EXPECT_EQ(select.text(select.columnIndex(QStringLiteral("V"))), QStringLiteral("€ 5"));
    // Past the only row, next returns false while ok stays true, so running out of rows is not an
    // error.
    EXPECT_FALSE(select.next());
    EXPECT_TRUE(select.ok());
}

TEST(Database, AFileThatIsNotADatabaseFailsToOpen)
{
    const QString path = TestEnv::homeDir() + QStringLiteral("/garbage.sqlite");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes 4096 bytes of one letter and no SQLite header, so opening without create must fail,
    // leave a message and leave the connection closed.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Database db;
    EXPECT_FALSE(db.open(path, false));
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_FALSE(db.isOpen());
}

TEST(Database, ErrorsCarryTheSqliteMessage)
{
    Database db;
    ASSERT_TRUE(db.open(QStringLiteral(":memory:"), true));
    EXPECT_FALSE(db.prepare(QStringLiteral("SELECT * FROM missing")).isValid());
    EXPECT_TRUE(db.lastError().contains(QStringLiteral("no such table")));
}

TEST(Database, EveryFailureLeavesSqlitesMessage)
{
    Database db;
    ASSERT_TRUE(db.open(QStringLiteral(":memory:"), true));
    // The row 'a' sets up the step case below, where binding 'a' again breaks the UNIQUE
    // constraint.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (k TEXT NOT NULL UNIQUE)")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES ('a')")));
    // clang-format off
    const struct {
        const char* what;
        std::function<bool()> fails;
        const char* message;
    } cases[] = {
        {"exec", [&] { return !db.exec(QStringLiteral("SELEC 1")); }, "syntax error"},
        {"bind", [&] { Statement s = db.prepare(QStringLiteral("INSERT INTO t VALUES (?)"));
                       // The statement has one parameter, so index 3 fails: both bind and ok must
                       // report it.
                       return !s.bind(3, QStringLiteral("x")) && !s.ok(); }, "column index out of range"},
        {"step", [&] { Statement s = db.prepare(QStringLiteral("INSERT INTO t VALUES (?)"));
                       return s.bind(1, QStringLiteral("a")) && !s.run(); }, "UNIQUE constraint failed"},
    };
    // clang-format on
    // Each case's message differs from the one before, so a stale message fails.
    for (const auto& c : cases) {
        // The cases run in order on one connection, so each message check also shows lastError was
        // replaced and not kept from the case before.
        EXPECT_TRUE(c.fails()) << c.what;
        EXPECT_TRUE(db.lastError().contains(QString::fromLatin1(c.message)))
            << c.what << ": " << db.lastError().toStdString();
    }
}

TEST(Database, IntegersAndBooleansBindWithoutCasts)
{
    Database db;
    ASSERT_TRUE(db.open(QStringLiteral(":memory:"), true));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (a INTEGER, b INTEGER, c INTEGER, d INTEGER, e REAL)")));
    Statement insert = db.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?)"));
    // A value beyond the 32-bit range, expected to come back whole through int64.
    const long big = 1L << 40;
    ASSERT_TRUE(insert.bind(1, 3) && insert.bind(2, true) && insert.bind(3, false) && insert.bind(4, big) &&
                insert.bind(5, 2.5) && insert.run());

    Statement select = db.prepare(QStringLiteral("SELECT a, b, c, d, e, typeof(b), typeof(e) FROM t"));
    ASSERT_TRUE(select.next());
    EXPECT_EQ(select.int64(0), 3);
    EXPECT_EQ(select.int64(1), 1);
    EXPECT_EQ(select.int64(2), 0);
    EXPECT_EQ(select.int64(3), big);
    EXPECT_EQ(select.real(4), 2.5);
    // typeof shows true was stored as the integer 1, not as text or real.
    EXPECT_EQ(select.text(5), QStringLiteral("integer"));
    EXPECT_EQ(select.text(6), QStringLiteral("real"));
}

TEST(Database, ARunThatFailsAnywhereGivesTheNoticeText)
{
    Database db;
    ASSERT_TRUE(db.open(QStringLiteral(":memory:"), true));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (k TEXT NOT NULL UNIQUE)")));
    // Every failure notice must begin with this text, followed by SQLite's message.
    const QString action = QStringLiteral("Not able to add record to Abacor Database. Error: ");
    {
        Statement ok = db.prepare(QStringLiteral("INSERT INTO t VALUES (?)"));
        ok.bind(1, QStringLiteral("a"));
        // A run that succeeds gives a true outcome and an empty notice.
        const DatabaseOutcome outcome = db.run(ok, action);
        EXPECT_TRUE(outcome);
        EXPECT_TRUE(outcome.notice.isEmpty());
    }
    // clang-format off
    const struct {
        const char* what;
        std::function<Statement()> make;
        const char* message;
    } cases[] = {
        {"prepare", [&] { return db.prepare(QStringLiteral("INSERT INTO missing VALUES (?)")); }, "no such table"},
        {"bind", [&] { Statement s = db.prepare(QStringLiteral("INSERT INTO t VALUES (?)"));
                       // The bind fails inside make, before run is called, so run must still
                       // report that earlier failure in its notice.
                       s.bind(2, QStringLiteral("b")); return s; }, "column index out of range"},
        {"step", [&] { Statement s = db.prepare(QStringLiteral("INSERT INTO t VALUES (?)"));
                       // 'a' was inserted by the successful run above, so this step breaks UNIQUE.
                       s.bind(1, QStringLiteral("a")); return s; }, "UNIQUE constraint failed"},
    };
    // clang-format on
    for (const auto& c : cases) {
        Statement s = c.make();
        const DatabaseOutcome outcome = db.run(s, action);
        EXPECT_FALSE(outcome) << c.what;
        EXPECT_TRUE(outcome.notice.startsWith(action)) << c.what;
        EXPECT_TRUE(outcome.notice.contains(QString::fromLatin1(c.message)))
            << c.what << ": " << outcome.notice.toStdString();
    }
    // The title shown with notices is a fixed string.
    EXPECT_EQ(DatabaseOutcome::title(), QStringLiteral("Database Error"));
}

// Which failures say the location refused to be written, and which say the
// file is damaged: the start-up open falls back to reading on the first and
// sets the file aside on the second.
TEST(Database, FailuresTellARefusedWriteFromDamage)
{
    const QString folder = TestEnv::homeDir() + QStringLiteral("/refusals");
    QDir().mkpath(folder);
    const QString good = folder + QStringLiteral("/good.sqlite");
    {
        // The inner scope ends this connection before the cases open the same file again.
        Database db;
        ASSERT_TRUE(db.open(good, true)) << db.lastError().toStdString();
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (k TEXT NOT NULL UNIQUE)")));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES ('a')")));
    }
    const QString garbage = folder + QStringLiteral("/garbage.sqlite");
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();

    const struct {
        const char* what;
        std::function<bool(Database&)> fails;
        bool refusal;
        bool damage;
    } cases[] = {
        {"write to a file opened for reading",
         [&](Database& db) { return db.openFileAlone(good) && !db.exec(QStringLiteral("DELETE FROM t")); }, true,
         false},
        {"create in a folder that is not there",
         [&](Database& db) { return !db.open(folder + QStringLiteral("/missing/new.sqlite"), true); }, true, false},
        {"a file that is no database", [&](Database& db) { return !db.open(garbage, false); }, false, true},
        {"a broken constraint",
         [&](Database& db) { return db.open(good, false) && !db.exec(QStringLiteral("INSERT INTO t VALUES ('a')")); },
         false, false},
    };
    // Each case gets a new Database, so its flags can only come from that case's own failure.
    for (const auto& c : cases) {
        Database db;
        ASSERT_TRUE(c.fails(db)) << c.what;
        EXPECT_EQ(db.lastErrorIsWriteRefusal(), c.refusal) << c.what << ": " << db.lastError().toStdString();
        EXPECT_EQ(db.lastErrorIsDamage(), c.damage) << c.what << ": " << db.lastError().toStdString();
    }
    // A connection that has not failed reports neither kind.
    Database fresh;
    EXPECT_FALSE(fresh.lastErrorIsWriteRefusal());
    EXPECT_FALSE(fresh.lastErrorIsDamage());
}

TEST(Database, StoredTextComesBackAsWrittenALeadingByteOrderMarkIncluded)
{
    const QChar bom(0xFEFF);
    // Marks at the start, doubled, at the end and alone, plus non-ASCII text and an empty string,
    // none of which may be dropped on the way through SQLite.
    const QString cases[] = {
        QString(bom) + QStringLiteral("Car"), QString(bom) + bom + QStringLiteral("Car"),
        QStringLiteral("Car") + bom,          QString(bom),
        QStringLiteral("Zürich €"),           QString(),
    };
    Database db;
    ASSERT_TRUE(db.open(QStringLiteral(":memory:"), true));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (v TEXT)")));
    for (const QString& text : cases) {
        Statement insert = db.prepare(QStringLiteral("INSERT INTO t VALUES (?)"));
        ASSERT_TRUE(insert.bind(1, text) && insert.run());
        Statement select = db.prepare(QStringLiteral("SELECT v, length(v) FROM t WHERE rowid = last_insert_rowid()"));
        ASSERT_TRUE(select.next());
        EXPECT_EQ(select.text(0), text) << text.toStdString();
        // Every character here fits in one UTF-16 unit, so QString's size equals SQLite's
        // character count; for example, the two marks plus Car give 5 in both.
        EXPECT_EQ(select.int64(1), text.size()) << "SQLite holds every character of " << text.toStdString();
    }
}

TEST(Utf8Text, DecodesEveryCharacterAndAFileDropsOnlyItsOwnMark)
{
    const QChar bom(0xFEFF);
    // clang-format off
    const struct {
        QByteArray bytes;
        QString text;       // decode
        QString fileText;   // decodeFile
    } cases[] = {
        {"\xEF\xBB\xBF" "Car", QString(bom) + QStringLiteral("Car"), QStringLiteral("Car")},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "Car", QString(bom) + bom + QStringLiteral("Car"), QString(bom) + QStringLiteral("Car")},
        {"Car\xEF\xBB\xBF", QStringLiteral("Car") + bom, QStringLiteral("Car") + bom},
        {"Z\xC3\xBCrich", QStringLiteral("Zürich"), QStringLiteral("Zürich")},
        {"Z\xFCrich", QStringLiteral("Z\uFFFDrich"), QStringLiteral("Z\uFFFDrich")},
        {"", QString(), QString()},
    };
    // clang-format on
    for (const auto& c : cases) {
        // decode keeps every mark and turns the invalid byte into U+FFFD; decodeFile drops only
        // one mark, and only when it comes first, so two leading marks leave one.
        EXPECT_EQ(Utf8Text::decode(c.bytes), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(Utf8Text::decodeFile(c.bytes), c.fileText) << c.bytes.toHex().constData();
    }
}

TEST(Utf8Text, TellsUtf8FromOtherBytes)
{
    // clang-format off
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ASCII, longer than a word of eight", true},
        {"\xC2\x80 \xDF\xBF \xE0\xA0\x80 \xEF\xBF\xBF \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", true},
        {"\xEF\xBB\xBF\xEF\xBF\xBE", true},   // a byte-order mark and a noncharacter
        {"\x80", false},                        // a follower alone
        {"\xC0\x80", false},                    // overlong NUL
        {"\xC1\xBF", false},
        {"\xE0\x9F\xBF", false},                // overlong
        {"\xED\xA0\x80", false},                // a surrogate
        {"\xF0\x8F\xBF\xBF", false},            // overlong
        {"\xF4\x90\x80\x80", false},            // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"abcdefgh\xE2\x82", false},            // cut short at the end
        {"\xE2\x82" "abcdefgh", false},
        {"Z\xFCrich", false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Utf8Text::isValid(c.bytes), c.valid) << c.bytes.toHex().constData();
}

// The check says what Qt's decoder says, so text it passes decodes without
// a replacement character.
TEST(Utf8Text, CheckAgreesWithTheDecoder)
{
    // The decoder counts as accepting when it sets no error and non-empty input gives non-empty
    // text.
    auto decoderAccepts = [](const QByteArray& bytes) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        return !utf8.hasError() && (bytes.isEmpty() || !text.isEmpty());
    };
    int checked = 0;
    auto check = [&](const QByteArray& bytes) {
        ++checked;
        if (Utf8Text::isValid(bytes) != decoderAccepts(bytes))
            ADD_FAILURE() << bytes.toHex().constData();
    };
    // 0x80 and 0xBF are the lowest and highest UTF-8 continuation bytes, and 'A' is no
    // continuation byte, so every kind of follower is tried.
    const char tails[] = {'\x80', '\xBF', 'A'};
    // Every byte pair is tried, and for each of the 21 lead bytes 0xE0 to 0xF4 also 3 three-byte
    // and 9 four-byte endings.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const QByteArray two{char(a), char(b)};
            check(two);
            if (a >= 0xE0 && a <= 0xF4) {
                for (char c : tails) {
                    check(two + c);
                    for (char d : tails)
                        check(two + c + d);
                }
            }
        }
    }
    // That gives 65,536 pairs plus 21 × 256 × 12 = 64,512 longer inputs, so passing 65,536 shows
    // the longer inputs were checked.
    EXPECT_GT(checked, 65'536);
}

// A file in a place that cannot be written is read into memory with every
// committed row: those in a write-ahead log, with or without its index,
// and not those of a transaction a crash cut short, whose journal SQLite
// plays back.  Nothing is made or changed beside the file, and another
// program that holds the file goes on.
TEST(Database, AnOpenIntoMemoryReadsEveryCommittedRowAndWritesNothingBesideTheFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString live = folder.filePath(QStringLiteral("live.sqlite"));
    // A writer that stays open: its rows are in the log, not yet in the file.
    Database writer;
    // The writer stays open to the end, so its rows remain in the write-ahead log and are not yet
    // in the main file.
    ASSERT_TRUE(writer.open(live, true));
    ASSERT_TRUE(writer.exec(QStringLiteral("PRAGMA journal_mode=WAL; CREATE TABLE t (v TEXT);"
                                           "INSERT INTO t VALUES ('a'), ('b');")));
    ASSERT_GT(QFileInfo(live + QStringLiteral("-wal")).size(), 0);
    // The same file and log elsewhere, without the log's index.
    const QString copy = folder.filePath(QStringLiteral("copy.sqlite"));
    // Only the file and its -wal are copied, so the copy has no log index beside it.
    ASSERT_TRUE(QFile::copy(live, copy) && QFile::copy(live + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
    // A file in rollback mode whose third row's transaction was cut short:
    // its journal is hot.
    const QString cut = folder.filePath(QStringLiteral("cut.sqlite"));
    {
        Database made;
        ASSERT_TRUE(made.open(cut, true));
        ASSERT_TRUE(made.exec(QStringLiteral("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('a'), ('b');"
                                             "PRAGMA cache_size=1")));
    }
    // The child opens cut, begins a transaction of three 5000-byte rows and kills itself before
    // commit; the journal is left behind, and an open or exec failure exits with 3 instead.
    const pid_t child = ::fork();
    if (child == 0) {
        auto* db = new Database;   // never closed: the process is killed mid-transaction
        if (!db->open(cut, false) || !db->exec(QStringLiteral("PRAGMA cache_size=1; BEGIN;"
                                                              "INSERT INTO t SELECT zeroblob(5000) FROM "
                                                              "(SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3)")))
            ::_exit(3);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit 3 would mean the child failed before the kill, so a signal must be what ended it.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(QFileInfo(cut + QStringLiteral("-journal")).size(), 0);

    // Records each file's name, size and modification time, so any file made or written beside a
    // database shows as a difference.
    const auto listing = [&] {
        QStringList out;
        for (const QFileInfo& file : QDir(folder.path()).entryInfoList(QDir::Files, QDir::Name))
            out << QStringLiteral("%1 %2 %3")
                       .arg(file.fileName())
                       .arg(file.size())
                       .arg(file.lastModified().toMSecsSinceEpoch());
        return out;
    };
    const QStringList before = listing();
    // live's rows are in its open log, copy's are in a log without its index, and cut's third
    // transaction must not be seen, so two rows are expected each time.
    for (const QString& file : {live, copy, cut}) {
        Database reader;
        ASSERT_TRUE(reader.openIntoMemory(file)) << reader.lastError().toStdString();
        EXPECT_TRUE(reader.isMemoryCopy());
        EXPECT_EQ(reader.path(), file);
        Statement count = reader.prepare(QStringLiteral("SELECT count(*) FROM t"));
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.int64(0), 2) << file.toStdString();
        // Releases the statement before the insert and close.
        count = Statement();
        // The insert is allowed, but the listing check below shows it never reached any file.
        EXPECT_TRUE(reader.exec(QStringLiteral("INSERT INTO t VALUES ('in memory')")));
        reader.close();
        EXPECT_EQ(listing(), before) << "nothing is made or changed beside " << file.toStdString();
    }
    // The reader let go of nothing the writer holds: its log is still there
    // and it writes on.
    ASSERT_TRUE(writer.exec(QStringLiteral("INSERT INTO t VALUES ('c')")));
    EXPECT_GT(QFileInfo(live + QStringLiteral("-wal")).size(), 0);
}

// Like SQLite, the file a path leads to: every link on the way followed.
TEST(Database, TheFileOpenedThroughLinksIsTheOneAtTheirEnd)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // Expected paths are built from the canonical folder, so they can equal fully resolved results
    // even when the temporary path itself goes through links.
    const QString folder = QDir(temporary.path()).canonicalPath();
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/real")) &&
                QDir().mkpath(folder + QStringLiteral("/deep/inner")));
    auto link = [&](const QString& name, const QString& target) {
        ASSERT_TRUE(QFile::link(target, folder + QLatin1Char('/') + name)) << name.toStdString();
    };
    link(QStringLiteral("absolute"), folder + QStringLiteral("/real/file.db"));
    // A relative target is read from the link's own folder, as real/file.db beside the link.
    link(QStringLiteral("relative"), QStringLiteral("real/file.db"));
    link(QStringLiteral("chain"), QStringLiteral("relative"));
    link(QStringLiteral("folder"), QStringLiteral("deep/inner"));
    // This target does not exist, yet the link is still followed to where it points.
    link(QStringLiteral("nowhere"), QStringLiteral("real/new.db"));
    // A link to itself never ends.
    link(QStringLiteral("loop"), QStringLiteral("loop"));

    const struct {
        const char* path;
        const char* file;
    } cases[] = {
        {"real/file.db", "real/file.db"},
        {"absolute", "real/file.db"},
        {"relative", "real/file.db"},
        {"chain", "real/file.db"},
        // ".." after a link to a folder leaves the folder the link leads to.
        {"folder/../file.db", "deep/file.db"},
        {"folder/./file.db", "deep/inner/file.db"},
        {"nowhere", "real/new.db"},
        {"missing/file.db", "missing/file.db"},
    };
    // folder/../file.db goes through deep/inner and then up one level, giving deep/file.db; a
    // missing folder with no link on the way comes back as given.
    for (const auto& c : cases)
        EXPECT_EQ(Database::fileOpenedFor(folder + QLatin1Char('/') + QLatin1String(c.path)),
                  folder + QLatin1Char('/') + QLatin1String(c.file))
            << c.path;
    // A loop has no end: the path comes back as given, and SQLite's open fails.
    EXPECT_EQ(Database::fileOpenedFor(folder + QStringLiteral("/loop")), folder + QStringLiteral("/loop"));
}

// A write the system refuses names the system's reason after SQLite's own
// words, whichever file SQLite was writing (the log, the journal, the file
// itself) and whatever SQLite did after it to undo the transaction.
TEST(Database, AWriteTheSystemRefusesSaysWhy)
{
    const struct {
        const char* what;
        // The setup runs before any limit, so only the write meets it.
        const char* setUp;   // run before the limit, on a table t (v TEXT)
        const char* write;   // run past the limit
    } cases[] = {
        {"a row into the write-ahead log", "PRAGMA journal_mode=WAL", "INSERT INTO t VALUES (zeroblob(20000))"},
        {"a row into a write-ahead log past the limit already",
         "PRAGMA journal_mode=WAL; INSERT INTO t VALUES (zeroblob(5000))", "INSERT INTO t VALUES (1)"},
        {"a row through a rollback journal", "PRAGMA journal_mode=DELETE", "INSERT INTO t VALUES (zeroblob(20000))"},
        {"a transaction that spills into the file", "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1",
         "BEGIN; INSERT INTO t SELECT zeroblob(3000) FROM t; INSERT INTO t SELECT zeroblob(3000) FROM t;"
         "INSERT INTO t SELECT zeroblob(3000) FROM t; COMMIT"},
        {"a log folded into the file",
         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
         "INSERT INTO t SELECT zeroblob(9000) FROM t",
         "PRAGMA wal_checkpoint(TRUNCATE)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        Database db;
        ASSERT_TRUE(db.open(folder.filePath(QStringLiteral("t.sqlite")), true));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (v BLOB); INSERT INTO t VALUES (1), (2), (3)")));
        ASSERT_TRUE(db.exec(QString::fromLatin1(c.setUp))) << db.lastError().toStdString();
        bool written = true;
        {
            // The limit is the file's size plus 1024 bytes and ends with this scope, so only the
            // write runs under it.
            const FileSizeLimit limit(QFileInfo(folder.filePath(QStringLiteral("t.sqlite"))).size() + 1024);
            ASSERT_TRUE(limit.isSet());
            written = db.exec(QString::fromLatin1(c.write));
        }
        EXPECT_FALSE(written);
        // The whole message must be SQLite's words followed by the system's text for EFBIG, in
        // every case.
        EXPECT_EQ(db.lastError(), QStringLiteral("disk I/O error: ") + qt_error_string(EFBIG));
    }
}

// A new file in a folder the account may not write to is refused with the
// system's reason for that, not with the one of SQLite's second try to
// open it for reading, which finds no file there.
TEST(Database, ANewFileAFolderRefusesNamesTheRefusal)
{
    // Only root can switch the child to another account, so other runs skip.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run the open as another account";
    QTemporaryDir top(QDir::tempPath() + QStringLiteral("/abacor-refusal-XXXXXX"));
    ASSERT_TRUE(top.isValid());
    // Root's folder, which other accounts may enter but not write to.
    ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    // Each folder above is checked; one closed to other accounts would fail the open for a
    // different reason, so the test is skipped then.
    for (QString at = QFileInfo(top.path()).absolutePath(); at != QStringLiteral("/");
         at = QFileInfo(at).absolutePath()) {
        struct stat status {};
        if (::stat(QFile::encodeName(at).constData(), &status) == 0 && (status.st_mode & S_IXOTH) == 0)
            GTEST_SKIP() << "another account cannot reach " << top.path().toStdString() << ": " << at.toStdString()
                         << " is closed to other accounts";
    }
    const QByteArray path = QFile::encodeName(top.filePath(QStringLiteral("Abacor.prefs")));
    int ends[2];
    // The child's result comes back through this pipe, since its assertions cannot report to the
    // parent.
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        constexpr uid_t kNobody = 65534;
        // Groups are dropped first and the user id set last, because once the user id is no longer
        // root the process can no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(3);
        Database db;
        // Sends "opened" or the error text; the exit code is 0 only when the whole text was
        // written, and 4 otherwise.
        const QByteArray why = db.open(QFile::decodeName(path), true) ? QByteArray("opened") : db.lastError().toUtf8();
        ::_exit(::write(ends[1], why.constData(), size_t(why.size())) == why.size() ? 0 : 4);
    }
    ::close(ends[1]);
    QByteArray why;
    char buffer[512];
    // Reads until end of file, which comes once the child has exited, because the parent closed
    // its own write end.
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        why.append(buffer, got);
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other account's open did not report";
    // The reason must be EACCES, from the refused create, and not what the second try to open for
    // reading found.
    EXPECT_EQ(QString::fromUtf8(why), QStringLiteral("unable to open database file: ") + qt_error_string(EACCES));
    // The refused open must leave no file behind.
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(path)));
}
