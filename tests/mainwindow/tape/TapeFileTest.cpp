/*
 * Checks the tape file format through TapeFile: header builds the title line from a locale's short
 * date and time, encode and decode turn a header plus rows into UTF-8 lines and back, and save and
 * load carry that through a real file in a temporary folder. decode accepts LF, CRLF and CR
 * endings, keeps empty rows and strips a leading BOM from any line. load appends to the TapeRows
 * it is given and leaves them as they were when it fails. save writes a blank for each control
 * character, and when it fails an existing file or folder at the path is left untouched.
 */
#include "mainwindow/tape/TapeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Uses EXPECT rather than ASSERT because a fatal gtest assertion can only sit in a function
// returning void; a failed open records a failure naming the path and the helper returns an empty
// array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// ASSERT_TRUE is allowed here because the helper returns void; a failed open ends only this
// helper, while the failure is still recorded against the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The QFile destructor closes the file, so the bytes are written out by the time the helper
    // returns.
    f.write(bytes);
}

TEST(TapeFile, HeaderUsesShortDateAndTime)
{
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    const QDateTime when(QDate(2026, 1, 15), QTime(10, 30));
    // The expected title is built from the same locale's short formats rather than spelled out, so
    // the test holds whatever those formats look like in the installed locale data.
    EXPECT_EQ(TapeFile::header(when, c),
              QStringLiteral("Tape Report (%1 at %2)")
                  .arg(c.toString(when.date(), QLocale::ShortFormat), c.toString(when.time(), QLocale::ShortFormat)));
}

TEST(TapeFile, EncodeWritesHeaderThenRowsEachEnded)
{
    const QStringList rows{QStringLiteral("<RC0>1"), QString(), QStringLiteral("<RC2><B>Total: </B>5")};
    // The header and every row, the empty one included, end in a single LF; no BOM and no CR are
    // written.
    EXPECT_EQ(TapeFile::encode(QStringLiteral("Tape Report (x)"), TapeRows(rows)),
              QByteArray("Tape Report (x)\n<RC0>1\n\n<RC2><B>Total: </B>5\n"));
}

// A first line that starts with Tape Report in any letter case is taken as the header and dropped,
// as the TAPE report anything case shows, while a first line such as x is kept as a row.
TEST(TapeFile, DecodeReadsEveryLineEndAndKeepsCharacters)
{
    // clang-format off
    const struct {
        // Raw file bytes, and the rows decode must return for them.
        QByteArray bytes;
        QStringList rows;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb", {"a", "b"}},                       // last line without an end
        {"a\n\nb\n", {"a", "", "b"}},               // an empty row stays
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"Tape Report (1/15/26 at 10:30 AM)\n<RC0>1\n", {"<RC0>1"}},
        {"\xEF\xBB\xBFTape Report (x)\n<RC0>1\n", {"<RC0>1"}},   // BOM before the header
        {"x\n\xEF\xBB\xBFy\n", {"x", "y"}},                       // BOM on any line
        {"TAPE report anything\ntape Repor\n", {"tape Repor"}},
        {"\xE2\x82\xAC 5\n\xE2\x88\x9A" "9\n\xC3\xB7" "2\n\xC4\x80x\n",
         {QString::fromUtf8("\u20AC 5"), QString::fromUtf8("\u221A9"), QString::fromUtf8("\u00F72"),
          QString::fromUtf8("\u0100x")}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TapeFile::decode(c.bytes), c.rows) << c.bytes.toStdString();
}

// Rows with grouping commas, an empty row, tags, bold markup and non-ASCII characters must come
// back equal, so load has to drop exactly the header line that save wrote.
TEST(TapeFile, SaveThenLoadGivesTheSameRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tape.txt"));
    const QStringList rows{QStringLiteral("<RC0>1,234.50 +"), QString(), QStringLiteral("<RC2><B>Total: </B>5"),
                           QStringLiteral("<RC1>-5"), QString::fromUtf8("<RC0>\u221A9 \u20AC")};
    QString error;
    ASSERT_TRUE(TapeFile::save(path, QStringLiteral("Tape Report (today)"), TapeRows(rows), &error))
        << error.toStdString();
    // save writes UTF-8 without a BOM.
    EXPECT_FALSE(readAll(path).startsWith("\xEF\xBB\xBF"));
    TapeRows loaded;
    // load appends, so starting from an empty TapeRows gives exactly the saved rows.
    ASSERT_TRUE(TapeFile::load(path, loaded, &error));
    EXPECT_EQ(loaded.toList(), rows);
}

// A row read from a file may hold what the program never writes: every
// control character and line or paragraph separator is saved as a blank,
// while other characters, those whose UTF-8 shares a first byte with them
// included, are saved as read.
TEST(TapeFile, SavingWritesABlankForEveryControlCharacterOfAnOpenedFile)
{
    // clang-format off
    const struct {
        // Bytes of one row as written into the opened file, and the bytes save must write for that
        // row.
        QByteArray read, saved;
    } rows[] = {
        {"<RC0>a\tb",                    "<RC0>a b"},            // Tab
        {"<RC1>\x1b[31m-5",              "<RC1> [31m-5"},        // ESC
        {"\x07\x0b\x0c\x7f\x01",          "     "},               // BEL, VT, FF, DEL, SOH
        {"x\xC2\x85y\xC2\x9Fz",          "x y z"},               // NEL, APC
        {"x\xE2\x80\xA8y\xE2\x80\xA9z",  "x y z"},               // line and paragraph separators
        {"\xC2\xA3 5 \xC2\xA0\xE2\x82\xAC",  "\xC2\xA3 5 \xC2\xA0\xE2\x82\xAC"},   // pound, no-break space, euro
        {"\xE2\x80\xA6\xE2\x88\x9A" "9",    "\xE2\x80\xA6\xE2\x88\x9A" "9"},      // ellipsis, square root
    };
    // clang-format on
    QByteArray file = "Tape Report (x)\n";
    // The expected header differs from the opened file's because save writes the header it is
    // passed, not the one that was read.
    QByteArray expected = "Tape Report (y)\n";
    for (const auto& r : rows) {
        file += r.read + '\n';
        expected += r.saved + '\n';
    }
    QTemporaryDir dir;
    const QString opened = dir.filePath(QStringLiteral("opened.txt"));
    const QString saved = dir.filePath(QStringLiteral("saved.txt"));
    writeAll(opened, file);
    // The tape starts with one blank row, so the loaded rows begin at index 1 and the count is one
    // more than the table's.
    TapeRows tape{QString()};
    QString error;
    ASSERT_TRUE(TapeFile::load(opened, tape, &error)) << error.toStdString();
    ASSERT_EQ(tape.count(), 1 + qsizetype(std::size(rows)));
    EXPECT_EQ(tape.row(1), QStringLiteral("<RC0>a\tb"));   // the tape shows what it read
    // from(1) passes only the rows after the leading blank, so the saved file holds the loaded
    // rows under the new header and nothing else.
    ASSERT_TRUE(TapeFile::save(saved, QStringLiteral("Tape Report (y)"), tape.from(1), &error)) << error.toStdString();
    EXPECT_EQ(readAll(saved), expected);
}

// Loading appends after the rows already there; a file refused after
// thousands of good lines (its last line is no UTF-8) leaves them as they
// were.
TEST(TapeFile, LoadAppendsAndARefusalFoundLateTakesNothing)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    const QString late = dir.filePath(QStringLiteral("late.txt"));
    QByteArray lines;
    // 300,000 lines put the bad bytes long after decoding has begun, so a refusal has to throw
    // away all the rows already decoded.
    for (int i = 0; i < 300'000; ++i)
        lines += "<RC0>" + QByteArray::number(i) + " +\n";
    writeAll(good, "Tape Report (x)\n" + lines);
    // late has no header, and its only invalid bytes sit in its last line.
    writeAll(late, lines + "<RC0>caf\xE9\n");

    // A blank row plus one kept row stand for a tape that already holds content.
    TapeRows rows{QString(), QStringLiteral("<RC0>kept")};
    QString error;
    ASSERT_TRUE(TapeFile::load(good, rows, &error)) << error.toStdString();
    // The header of good is dropped, so the count is the two existing rows plus one per written
    // line.
    ASSERT_EQ(rows.count(), 2 + 300'000);
    EXPECT_EQ(rows.row(1), QStringLiteral("<RC0>kept"));
    EXPECT_EQ(rows.row(2), QStringLiteral("<RC0>0 +"));
    EXPECT_EQ(rows.row(2 + 299'999), QStringLiteral("<RC0>299999 +"));

    // Drops the 300,000 appended rows so the refusal is checked against the two-row tape.
    rows.truncate(2);
    EXPECT_FALSE(TapeFile::load(late, rows, &error));
    EXPECT_EQ(error, QStringLiteral("it is not UTF-8 text"));
    EXPECT_EQ(rows.toList(), (QStringList{QString(), QStringLiteral("<RC0>kept")}));
    // 9 is the byte length of <RC0>kept, so the blank row adds nothing and the refused load left
    // no bytes behind.
    EXPECT_EQ(rows.utf8Size(), 9);
}

TEST(TapeFile, FailedSaveKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop root";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tape.txt"));
    writeAll(path, "old contents\n");
    // Only the folder loses write permission; the file itself stays writable, yet save must fail
    // and the old contents must survive.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    EXPECT_FALSE(TapeFile::save(path, QStringLiteral("Tape Report (x)"), TapeRows{QStringLiteral("new")}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Write permission comes back before the read, and so that QTemporaryDir can remove the folder
    // afterwards.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readAll(path), QByteArray("old contents\n"));
}

// A folder sitting at the target path must make save fail with a reason and must leave the
// folder's contents alone.
TEST(TapeFile, SaveOntoAFolderFailsWithAReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("folder.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    writeAll(path + QStringLiteral("/inside"), "kept\n");
    QString error;
    EXPECT_FALSE(TapeFile::save(path, QStringLiteral("Tape Report (x)"), TapeRows{QStringLiteral("new")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path + QStringLiteral("/inside")), QByteArray("kept\n"));
}

TEST(TapeFile, LoadOfAMissingFileFailsAndGivesNoRows)
{
    QTemporaryDir dir;
    TapeRows rows{QStringLiteral("untouched")};
    QString error;
    EXPECT_FALSE(TapeFile::load(dir.filePath(QStringLiteral("missing.txt")), rows, &error));
    EXPECT_FALSE(error.isEmpty());
    // The rows passed in stay as they were when the file cannot be opened.
    EXPECT_EQ(rows.toList(), QStringList{QStringLiteral("untouched")});
}

}   // namespace
