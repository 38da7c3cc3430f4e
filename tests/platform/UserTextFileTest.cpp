// Reading a user-chosen text file: what is read, what is refused and why.

#include "platform/UserTextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture giving each test its own temporary folder, which QTemporaryDir removes when the fixture
// ends. `path` names a file inside it, and `write` replaces that file's bytes. Opening with
// WriteOnly truncates, so a loop that writes "f.txt" again leaves only the latest row's bytes.
class UserTextFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const char* name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        // An ASSERT in a void helper returns only from the helper. A failed open or short write is
        // still reported as a fatal failure, but the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QTemporaryDir dir;
};

TEST_F(UserTextFileTest, ReadsUtf8TextAndDropsAByteOrderMarkOnlyAtTheStart)
{
    // clang-format off
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } rows[] = {
        {"plain", "a\nb\n", QStringLiteral("a\nb\n")},
        {"empty", "", QString()},
        {"mark at the start", "\xEF\xBB\xBF" "a\n", QStringLiteral("a\n")},
        {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", QString(QChar(0xFEFF)) + QStringLiteral("a")},
        {"mark inside", "a\n\xEF\xBB\xBF" "b", QStringLiteral("a\n") + QChar(0xFEFF) + QStringLiteral("b")},
        {"other scripts", "Z\xC3\xBCrich \xE2\x82\xAC", QStringLiteral("Zürich €")},
        {"control characters other than NUL", "a\tb\x1b", QStringLiteral("a\tb\x1b")},
    };
    // clang-format on
    for (const auto& r : rows) {
        write("f.txt", r.bytes);
        // Seeded with a marker so the "empty" row shows that `read` really sets the text to empty,
        // instead of leaving it as it was.
        QString text = QStringLiteral("<untouched>");
        QString error;
        // Limits {1024, 0}: the first value caps bytes. A line limit of 0 lets multi-line rows
        // through here, so it sets no line cap.
        EXPECT_TRUE(UserTextFile::read(path("f.txt"), {1024, 0}, &text, &error)) << r.what << error.toStdString();
        EXPECT_EQ(text, r.text) << r.what;
    }
}

TEST_F(UserTextFileTest, RefusesWhatIsNoTextFileWithOneReason)
{
    // A named pipe. Opening it for reading would block until a writer came, so it has to be
    // refused by type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.csv")).constData(), 0600), 0);
    // A symbolic link to a device: the link's target is judged, not the link itself, so it is
    // refused like the pipe.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.csv")));
    write("latin1.csv", "Z\xFCrich\n");
    // The explicit length of 9 keeps the NUL and the bytes after it. The char* constructor alone
    // would stop at the NUL.
    write("nul.csv", QByteArray("Nul\0Name\n", 9));
    // One byte over the 1024-byte limit. The same file passes when the limit is 1024*1024-1.
    write("big.csv", QByteArray(1025, 'x'));
    // LF, CR LF and a lone CR each end a line, and the unterminated "4" is a line too. A limit of
    // 3 refuses and 4 passes, so the line limit is inclusive.
    write("lines.csv", "1\n2\r\n3\r4");   // four lines
    const struct {
        QString path;
        UserTextFile::Limits limits;
        QString reason;
    } rows[] = {
        {path("pipe.csv"), {1024, 0}, QStringLiteral("it is not a regular file")},
        {path("zero.csv"), {1024, 0}, QStringLiteral("it is not a regular file")},
        {dir.path(), {1024, 0}, QStringLiteral("it is not a regular file")},
        {path("latin1.csv"), {1024, 0}, QStringLiteral("it is not UTF-8 text")},
        {path("nul.csv"), {1024, 0}, QStringLiteral("it is not UTF-8 text")},
        {path("big.csv"), {1024, 0}, QStringLiteral("it is larger than 1024 bytes")},
        {path("big.csv"), {1024 * 1024 - 1, 0}, QString()},
        {path("lines.csv"), {1024, 3}, QStringLiteral("it holds more than 3 lines")},
        {path("lines.csv"), {1024, 4}, QString()},
    };
    for (const auto& r : rows) {
        QString text = QStringLiteral("<untouched>");
        QString error;
        const bool ok = UserTextFile::read(r.path, r.limits, &text, &error);
        // An empty expected reason means the read must succeed. Any refusal must carry exactly one
        // reason string.
        EXPECT_EQ(ok, r.reason.isEmpty()) << r.path.toStdString();
        EXPECT_EQ(error, r.reason) << r.path.toStdString();
        if (!ok) {
            // A refused read leaves the caller's text as it was.
            EXPECT_EQ(text, QStringLiteral("<untouched>"));
        }
    }
    QString text;
    QString error;
    // A missing file fails with a non-empty reason whose wording is not pinned here.
    EXPECT_FALSE(UserTextFile::read(path("missing.csv"), {1024, 0}, &text, &error));
    EXPECT_FALSE(error.isEmpty());
    // 16*1024*1024 is written in whole MB, while the 1024-byte limit above is written in bytes.
    EXPECT_EQ(UserTextFile::tooLargeReason(16 * 1024 * 1024), QStringLiteral("it is larger than 16 MB"));
}

// Opening a device or a pipe can act (a writer waiting on the pipe goes
// on), so what is no regular file is refused by its path's type before it
// is opened.  The folder's watch sees every open of a file in it.
TEST_F(UserTextFileTest, WhatIsNoRegularFileIsRefusedUnopened)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    write("plain.txt", "a\n");
    // Non-blocking, so `read` returns -1 once the queue is empty. That ends the drain loop in
    // `opened` instead of blocking the test.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_OPEN), 0);
    // Drains every queued event and reports whether there were any. Because it empties the queue,
    // each call sees only opens made since the previous call.
    auto opened = [watch] {
        char events[4096];
        qsizetype bytes = 0;
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
            bytes += got;
        return bytes > 0;
    };

    QString text;
    QString error;
    // Reading a plain file first proves that the watch does report opens. Without this, the later
    // `EXPECT_FALSE(opened())` would prove nothing.
    ASSERT_TRUE(UserTextFile::read(path("plain.txt"), {1024, 0}, &text, &error));
    ASSERT_TRUE(opened());   // the watch sees an open
    for (const char* name : {"pipe.txt", "folder.txt"}) {
        EXPECT_FALSE(UserTextFile::read(path(name), {1024, 0}, &text, &error)) << name;
        EXPECT_EQ(error, UserTextFile::notRegularReason()) << name;
        // The whole read and the line reader must both refuse with the same reason, and neither
        // may open the path.
        EXPECT_FALSE(UserTextFile::readLines(
            path(name), {1024, 0}, [](QByteArrayView) {}, &error))
            << name;
        EXPECT_EQ(error, UserTextFile::notRegularReason()) << name;
        EXPECT_FALSE(opened()) << name;
    }
    ::close(watch);
}

// Reading line by line gives the lines of what `read` gives, whatever
// falls on the edge of a piece read: a CR LF cut in two, a character of
// several bytes, a line of megabytes.
TEST_F(UserTextFileTest, LineByLineGivesTheLinesOfTheWholeText)
{
    // With kPiece-1 filler bytes, the next byte is the last one of the first piece. So "\r\n" is
    // split as CR | LF, and the three-byte euro sign as one byte | two bytes.
    constexpr qsizetype kPiece = 1024 * 1024;   // what the reader reads at once
    const QByteArray euro("\xE2\x82\xAC");
    // clang-format off
    const struct {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"empty", ""},
        {"every line end", "a\nb\r\nc\rd"},
        {"blank lines", "\n\n\r\n\r\r"},
        {"marks", "\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b\n"},
        {"CR LF across pieces", QByteArray(kPiece - 1, 'x') + "\r\ny\r"},
        {"CR at a piece's end", QByteArray(kPiece - 1, 'x') + "\rz"},
        {"a character across pieces", QByteArray(kPiece - 1, 'x') + euro + "\n" + euro},
        {"a line of megabytes", QByteArray(3 * kPiece + 17, 'q') + "\nend"},
    };
    // clang-format on
    for (const auto& r : rows) {
        write("f.txt", r.bytes);
        QString text;
        QString error;
        // A 64-piece limit is well above every row's size, so no row is refused.
        ASSERT_TRUE(UserTextFile::read(path("f.txt"), {64 * kPiece, 0}, &text, &error)) << r.what;
        QStringList expected;
        // The expected lines come from splitting the whole text at once, and `lineCount` must
        // agree with that split.
        UserTextFile::splitLines(text.toUtf8(), [&](QByteArrayView line) { expected << QString::fromUtf8(line); });
        EXPECT_EQ(qint64(expected.size()), UserTextFile::lineCount(text.toUtf8())) << r.what;

        QStringList lines;
        qint64 size = -1;
        EXPECT_TRUE(UserTextFile::readLines(
            path("f.txt"), {64 * kPiece, 0},
            [&](QByteArrayView line) {
                // `size` starts at -1, so this fails if any line arrives before the size callback
                // reports the file's byte count.
                EXPECT_EQ(size, r.bytes.size()) << "the size comes first";
                lines << QString::fromUtf8(line);
            },
            &error, [&](qint64 bytes) { size = bytes; }))
            << r.what << error.toStdString();
        EXPECT_EQ(lines, expected) << r.what;
    }
}

TEST_F(UserTextFileTest, LineByLineRefusesAsTheWholeReadDoes)
{
    constexpr qsizetype kPiece = 1024 * 1024;
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    // The bad byte lies after two pieces of newlines, so lines are delivered before it is found.
    // The result must still be a refusal.
    write("latin1.txt", QByteArray(2 * kPiece, '\n') + "Z\xFCrich\n");
    // The file ends inside the euro sign: two of its three bytes.
    write("cut.txt", QByteArray(2 * kPiece, '\n') + "\xE2\x82");
    write("nul.txt", QByteArray(kPiece + 5, '\n') + QByteArray("a\0b", 3));
    // 4*kPiece+1 bytes, one over 4 MB. As lines it holds 4194305 empty lines, one over a 4194304
    // line limit, and it passes at 4194305.
    write("big.txt", QByteArray(4 * kPiece + 1, '\n'));
    const struct {
        const char* name;
        UserTextFile::Limits limits;
        QString reason;
    } rows[] = {
        {"pipe.txt", {kPiece, 0}, QStringLiteral("it is not a regular file")},
        {"latin1.txt", {4 * kPiece, 0}, QStringLiteral("it is not UTF-8 text")},
        {"cut.txt", {4 * kPiece, 0}, QStringLiteral("it is not UTF-8 text")},
        {"nul.txt", {4 * kPiece, 0}, QStringLiteral("it is not UTF-8 text")},
        {"big.txt", {4 * kPiece, 0}, QStringLiteral("it is larger than 4 MB")},
        {"big.txt", {8 * kPiece, 4 * kPiece}, QStringLiteral("it holds more than 4194304 lines")},
        {"big.txt", {8 * kPiece, 4 * kPiece + 1}, QString()},
    };
    for (const auto& r : rows) {
        qint64 lines = 0;
        bool sized = false;
        QString error;
        const bool ok = UserTextFile::readLines(
            path(r.name), r.limits, [&](QByteArrayView) { ++lines; }, &error, [&](qint64) { sized = true; });
        EXPECT_EQ(ok, r.reason.isEmpty()) << r.name;
        EXPECT_EQ(error, r.reason) << r.name;
        // Type and size refusals must come before the size callback or any line. Encoding refusals
        // are exempt, since lines before the bad byte may already have been delivered.
        if (r.reason.startsWith(QStringLiteral("it is not a")) || r.reason.startsWith(QStringLiteral("it is larger"))) {
            EXPECT_FALSE(sized) << r.name;   // refused before a byte of it is read
            EXPECT_EQ(lines, 0) << r.name;
        }
    }
}

// A final line end adds no line. "a\r\rb" is "a", "" and "b", and "a\n\r\nb\n" is "a", "" and "b".
TEST(UserTextFileLines, CountsLinesAsTheReadersSplitThem)
{
    const struct {
        QByteArray bytes;
        qint64 lines;
    } rows[] = {{"", 0}, {"a", 1}, {"a\n", 1}, {"a\r\n", 1}, {"a\r", 1}, {"\n\n", 2}, {"a\r\rb", 3}, {"a\n\r\nb\n", 3}};
    for (const auto& r : rows)
        EXPECT_EQ(UserTextFile::lineCount(r.bytes), r.lines) << r.bytes.toStdString();
}

}   // namespace
