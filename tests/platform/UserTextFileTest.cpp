// Reading a user-chosen text file: what is read, what is refused and why.

#include "platform/UserTextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class UserTextFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const char* name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QTemporaryDir dir;
};

TEST_F(UserTextFileTest, ReadsUtf8TextAndDropsAByteOrderMarkOnlyAtTheStart)
{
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
    for (const auto& r : rows) {
        write("f.txt", r.bytes);
        QString text = QStringLiteral("<untouched>");
        QString error;
        EXPECT_TRUE(UserTextFile::read(path("f.txt"), {1024, 0}, &text, &error)) << r.what << error.toStdString();
        EXPECT_EQ(text, r.text) << r.what;
    }
}

TEST_F(UserTextFileTest, RefusesWhatIsNoTextFileWithOneReason)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.csv")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.csv")));
    write("latin1.csv", "Z\xFCrich\n");
    write("nul.csv", QByteArray("Nul\0Name\n", 9));
    write("big.csv", QByteArray(1025, 'x'));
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
        EXPECT_EQ(ok, r.reason.isEmpty()) << r.path.toStdString();
        EXPECT_EQ(error, r.reason) << r.path.toStdString();
        if (!ok)
            EXPECT_EQ(text, QStringLiteral("<untouched>"));
    }
    QString text;
    QString error;
    EXPECT_FALSE(UserTextFile::read(path("missing.csv"), {1024, 0}, &text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(UserTextFile::tooLargeReason(16 * 1024 * 1024), QStringLiteral("it is larger than 16 MB"));
}

TEST(UserTextFileLines, CountsLinesAsTheReadersSplitThem)
{
    const struct {
        QByteArray bytes;
        qint64 lines;
    } rows[] = {{"", 0}, {"a", 1}, {"a\n", 1}, {"a\r\n", 1}, {"a\r", 1}, {"\n\n", 2}, {"a\r\rb", 3}, {"a\n\r\nb\n", 3}};
    for (const auto& r : rows)
        EXPECT_EQ(UserTextFile::lineCount(r.bytes), r.lines) << r.bytes.toStdString();
}

}  // namespace
