#include "TapeWindowFixture.h"

#include "FileSizeLimit.h"
#include "PdfText.h"
#include "app/App.h"
#include "app/Globals.h"
#include "app/MainMenuBar.h"
#include "mainwindow/tape/TapeFile.h"
#include "mainwindow/tape/TapeList.h"
#include "platform/SingleInstance.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

using WindowTestKit::control;

namespace {

class TapeFileMenu : public TapeWindow {
protected:
    void SetUp() override
    {
        TapeWindow::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    void save(const QString& name)
    {
        dialogs->saveFileAnswers.push_back(file(name));
        recordNextDialog();
        choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Save"));
    }
    void open(const QString& name)
    {
        dialogs->openFileAnswers.push_back(file(name));
        recordNextDialog();
        choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Open"));
    }

    QTemporaryDir dir;
};

TEST_F(TapeFileMenu, MenuHoldsOpenSavePrintAndExit)
{
    press(control(w, "ZQ_CalcButton_MenuFile"));   // dismissed: nothing happens
    ASSERT_EQ(dialogs->menus.size(), 1);
    QStringList names;
    for (const auto& item : dialogs->menus[0])
        names << (item.separator ? QStringLiteral("-") : item.name);
    EXPECT_EQ(names, (QStringList{"Open", "Save", "Print", "-", "Exit"}));
    EXPECT_EQ(rows(), QStringList{QString()});
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
}

TEST_F(TapeFileMenu, SavedTapeOpensAgainOnAClearedTape)
{
    const QStringList tape{QStringLiteral("<RC0>12 +"), QString(), QStringLiteral("<RC2><B>Total: </B>5"),
                           QString::fromUtf8("<RC0>\u20AC 5"), QString::fromUtf8("<RC0>\u221A9")};
    control<TapeList>(w, "Listbox_Tape")->addRows(tape);
    save(QStringLiteral("tape.txt"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Success!|Tape has been exported successfully to ") +
                                    QDir::toNativeSeparators(file(QStringLiteral("tape.txt")))});
    const QByteArray bytes = readFile(QStringLiteral("tape.txt"));
    EXPECT_TRUE(bytes.startsWith("Tape Report ("));
    EXPECT_EQ(bytes.count('\n'), 1 + tape.size());
    EXPECT_EQ(pref(QStringLiteral("TapeExportFolder")), QDir::toNativeSeparators(file(QStringLiteral("tape.txt"))));

    answerNextDialog(true);
    press(control(w, "ZQ_CalcButton_CT"));
    messages.clear();
    open(QStringLiteral("tape.txt"));
    EXPECT_EQ(rows(), QStringList{QString()} + tape);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Success!|Tape has been imported successfully from ") +
                                    QDir::toNativeSeparators(file(QStringLiteral("tape.txt")))});
    screenshot(QStringLiteral("file_loaded"));
    open(QStringLiteral("tape.txt"));   // opening appends
    EXPECT_EQ(rows().size(), 1 + 2 * tape.size());
}

TEST_F(TapeFileMenu, LineEndsOfEveryKindLoadAlike)
{
    const QStringList expected{QStringLiteral("<RC0>1"), QString(), QStringLiteral("<RC1>-2")};
    int n = 0;
    for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r"), QByteArray("\r\n")}) {
        const QString name = QStringLiteral("eol%1.txt").arg(n++);
        writeFile(name, "\xEF\xBB\xBFTape Report (x)" + eol + "<RC0>1" + eol + eol + "<RC1>-2" + eol);
        const int before = int(rows().size());
        open(name);
        EXPECT_EQ(rows().mid(before), expected) << n;
    }
}

TEST_F(TapeFileMenu, BlankTapeHasNothingToSave)
{
    dialogs->saveFileAnswers.push_back(file(QStringLiteral("never.txt")));
    recordNextDialog();
    choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Save"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Tape is blank|Sorry - There is nothing to save.")});
    EXPECT_EQ(dialogs->saveFileAnswers.size(), 1u);   // no file dialog
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("never.txt"))));
    EXPECT_EQ(pref(QStringLiteral("TapeExportFolder")), QStringLiteral("<missing>"));
}

TEST_F(TapeFileMenu, CancelledDialogsChangeNothing)
{
    Globals::Tape(QStringLiteral("1 +"), QString());
    const QStringList before = rows();
    choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Save"));
    choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Open"));
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());
    EXPECT_EQ(pref(QStringLiteral("TapeExportFolder")), QStringLiteral("<missing>"));
}

TEST_F(TapeFileMenu, FailedSaveSaysWhyAndKeepsTheOldFile)
{
    Globals::Tape(QStringLiteral("1 +"), QString());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.txt")));
    writeFile(QStringLiteral("taken.txt/old"), "old\n");
    save(QStringLiteral("taken.txt"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Tape not saved|Abacor could not save the tape to ")))
        << messages[0].toStdString();
    EXPECT_EQ(readFile(QStringLiteral("taken.txt/old")), QByteArray("old\n"));
}

// A write the system refuses (here a file-size limit; a full disk alike),
// for a new file and over an old one: the notice gives the reason, and the
// old file keeps every byte.  Small files too, whose writes a buffered
// writer held back until it was too late to notice their failure.
TEST_F(TapeFileMenu, AWriteTheSystemRefusesSaysWhyAndKeepsTheOldFile)
{
    for (const char* row : {"12 +", "30 +", "= 42", "42 *", "2 =", "84 T"})
        Globals::Tape(QString::fromLatin1(row), QString());
    const QByteArray old = "Tape Report (12/14/26 10:00 AM)\n\n1 +\n2 +\n3 +\n= 6\n6 *\n7 =\n";
    writeFile(QStringLiteral("old.txt"), old);
    for (const bool replacing : {false, true}) {
        const QString name = replacing ? QStringLiteral("old.txt") : QStringLiteral("tape.txt");
        const QString native = QDir::toNativeSeparators(file(name));
        // Remembered already, so remembering it again writes nothing to the
        // settings file while the limit holds.
        App::instance().SetPrefs(QStringLiteral("TapeExportFolder"), native);
        messages.clear();
        {
            const FileSizeLimit limit(64);
            ASSERT_TRUE(limit.isSet());
            save(name);
        }
        EXPECT_EQ(messages, QStringList{QStringLiteral("Tape not saved|Abacor could not save the tape to ") + native +
                                        QStringLiteral(": File too large")});
        EXPECT_EQ(readFile(name), replacing ? old : QByteArray("<unreadable>"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("old.txt")});

    save(QStringLiteral("old.txt"));   // with room again, the tape is saved
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Success!|"))) << messages.last().toStdString();
    EXPECT_TRUE(readFile(QStringLiteral("old.txt")).endsWith("84 T\n"));
}

// Under a limit that the settings file is past as well, remembering the file
// chosen fails too: each failure is told, the program goes on, and once
// there is room again the next save does both.
TEST_F(TapeFileMenu, UnderALimitTheSettingsFileIsPastTooEachWriteIsTold)
{
    for (const char* row : {"12 +", "30 +", "= 42"})
        Globals::Tape(QString::fromLatin1(row), QString());
    const QString native = QDir::toNativeSeparators(file(QStringLiteral("tape.txt")));
    dialogs->messageBoxes.clear();
    {
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.isSet());
        save(QStringLiteral("tape.txt"));
    }
    const QString tapeNotice = QStringLiteral("Tape not saved|Abacor could not save the tape to ") + native +
                               QStringLiteral(": File too large");
    const QStringList told = dialogs->messageBoxes + messages;
    ASSERT_EQ(told.size(), 2) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(told.count(tapeNotice), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.join(QLatin1Char('\n')).contains(QStringLiteral("disk I/O error")))
        << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("tape.txt"))));

    messages.clear();
    save(QStringLiteral("tape.txt"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Success!|Tape has been exported successfully to ") + native});
    EXPECT_EQ(pref(QStringLiteral("TapeExportFolder")), native);
}

// A name typed without ".txt" is saved with it; a file of that fuller name
// is one the save dialog never asked about, so it is not replaced unasked.
TEST_F(TapeFileMenu, AddingTheExtensionAsksBeforeReplacingAFile)
{
    Globals::Tape(QStringLiteral("1 +"), QString());
    writeFile(QStringLiteral("budget.txt"), "old\n");
    dialogs->saveFileAnswers.push_back(file(QStringLiteral("budget")));
    answerNextDialog(false);
    choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Save"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("budget.txt"))) << messages[0].toStdString();
    EXPECT_EQ(readFile(QStringLiteral("budget.txt")), QByteArray("old\n"));
    EXPECT_EQ(pref(QStringLiteral("TapeExportFolder")), QStringLiteral("<missing>"));

    messages.clear();
    dialogs->saveFileAnswers.push_back(file(QStringLiteral("budget")));
    answerNextDialog(true);
    recordNextDialog();
    choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Save"));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Success!|"))) << messages[1].toStdString();
    EXPECT_TRUE(readFile(QStringLiteral("budget.txt")).endsWith("1 +\n"));
}

TEST_F(TapeFileMenu, UnreadableFileSaysWhyAndAddsNoRow)
{
    const QStringList before = rows();
    open(QStringLiteral("missing.txt"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Tape not loaded|"))) << messages[0].toStdString();
    EXPECT_EQ(rows(), before);
    // The choice is remembered even though the file could not be read.
    EXPECT_EQ(pref(QStringLiteral("TapeExportFolder")), QDir::toNativeSeparators(file(QStringLiteral("missing.txt"))));
}

// What is not a tape file is refused with the reason, at once, and the tape
// stays as it was: a pipe (which would wait for a writer forever), a device
// (which would never end), a file too large, and bytes that are no UTF-8
// text.
TEST_F(TapeFileMenu, WhatIsNoTapeFileIsRefusedWithTheReason)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(file(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
    QByteArray binary(64 * 1024, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919 + 13) % 251);
    writeFile(QStringLiteral("binary.txt"), binary);
    writeFile(QStringLiteral("latin1.txt"), "<RC0>caf\xE9 5\n");
    writeFile(QStringLiteral("nul.txt"), QByteArray("<RC0>5\n\0\0\0\n", 11));
    // Not UTF-8 only after a few megabytes of good lines: nothing of it is
    // added either.
    writeFile(QStringLiteral("late.txt"), QByteArray(3 * 1024 * 1024, '\n') + "<RC0>caf\xE9 5\n");
    {
        QFile big(file(QStringLiteral("big.txt")));   // sparse: no disk space taken
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(TapeFile::kMaxFileBytes + 1));
    }
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {file(QStringLiteral("pipe.txt")), "it is not a regular file"},
        {QStringLiteral("/dev/zero"), "it is not a regular file"},
        {dir.path(), "it is not a regular file"},
        {file(QStringLiteral("big.txt")), "it is larger than 256 MB"},
        {file(QStringLiteral("binary.txt")), "it is not UTF-8 text"},
        {file(QStringLiteral("latin1.txt")), "it is not UTF-8 text"},
        {file(QStringLiteral("nul.txt")), "it is not UTF-8 text"},
        {file(QStringLiteral("late.txt")), "it is not UTF-8 text"},
    };
    Globals::Tape(QStringLiteral("1 +"), QString());
    const QStringList before = rows();
    for (const auto& c : cases) {
        messages.clear();
        dialogs->openFileAnswers.push_back(c.path);
        recordNextDialog();
        choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Open"));
        EXPECT_EQ(messages,
                  QStringList{QStringLiteral("Tape not loaded|Abacor could not read ") +
                              QDir::toNativeSeparators(c.path) + QStringLiteral(": ") + QLatin1String(c.reason)});
        EXPECT_EQ(rows(), before) << c.path.toStdString();
    }

    // A tape reached through a link is a regular file.
    writeFile(QStringLiteral("tape.txt"), "Tape Report (x)\n<RC0>7 +\n");
    ASSERT_TRUE(QFile::link(file(QStringLiteral("tape.txt")), file(QStringLiteral("link.txt"))));
    messages.clear();
    open(QStringLiteral("link.txt"));
    EXPECT_EQ(rows(), before + QStringList{QStringLiteral("<RC0>7 +")});
}

// A file of millions of blank lines is a tape like any other: it opens, its
// newest row shows, and saving it gives the same lines back.
TEST_F(TapeFileMenu, MillionsOfBlankLinesOpenAndSaveAgain)
{
    constexpr int kLines = 5'000'001;
    writeFile(QStringLiteral("blank.txt"), "Tape Report (x)\n" + QByteArray(kLines - 1, '\n') + "<RC1>-7\n");
    open(QStringLiteral("blank.txt"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Success!|Tape has been imported successfully from ") +
                                    QDir::toNativeSeparators(file(QStringLiteral("blank.txt")))});
    ASSERT_EQ(control<TapeList>(w, "Listbox_Tape")->RowCount(), 1 + kLines);   // the blank first row and the file's
    EXPECT_EQ(control<TapeList>(w, "Listbox_Tape")->rowText(kLines - 1), QString());
    EXPECT_EQ(control<TapeList>(w, "Listbox_Tape")->rowText(kLines), QStringLiteral("<RC1>-7"));
    EXPECT_TRUE(control<TapeList>(w, "Listbox_Tape")
                    ->viewport()
                    ->rect()
                    .intersects(control<TapeList>(w, "Listbox_Tape")->rowRect(kLines)));
    screenshot(QStringLiteral("file_blank_lines_loaded"));

    messages.clear();
    save(QStringLiteral("again.txt"));
    const QByteArray again = readFile(QStringLiteral("again.txt"));
    EXPECT_TRUE(again.startsWith("Tape Report ("));
    EXPECT_TRUE(again.endsWith(QByteArray(kLines - 1, '\n') + "<RC1>-7\n"));
    EXPECT_EQ(again.count('\n'), 1 + kLines);
}

TEST_F(TapeFileMenu, PrintWritesTheReportFromTheSecondRow)
{
    if (!PdfText::toolsAvailable())
        GTEST_SKIP() << "poppler-utils not installed";
    Globals::Tape(QStringLiteral("1,234.50 +"), QString());
    Globals::Tape(QStringLiteral("<B>Total: </B>42"), QStringLiteral("Green"));
    dialogs->printPdfPath = file(QStringLiteral("tape.pdf"));
    choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Print"));
    EXPECT_EQ(dialogs->printDialogs, 1);
    const QString text = PdfText::text(dialogs->printPdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("Tape Report...")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,234.50 +")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total: 42")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Printed by Abacor on ")));
    EXPECT_EQ(PdfText::pageCount(dialogs->printPdfPath), 1);
}

// Printing to a PDF file is a write like any other: refused by the system,
// it says why and an old file keeps every byte; with room, the report is
// there whole.
TEST_F(TapeFileMenu, APrintToAFileTheSystemRefusesSaysWhyAndKeepsTheOldFile)
{
    Globals::Tape(QStringLiteral("1,234.50 +"), QString());
    const QByteArray old = "%PDF-1.4\n% an older report, kept as it is\n%%EOF\n";
    writeFile(QStringLiteral("report.pdf"), old);
    dialogs->printPdfPath = file(QStringLiteral("report.pdf"));
    recordNextDialog();
    {
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.isSet());
        choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Print"));
    }
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Not Printed|Abacor could not print to ") +
                          QDir::toNativeSeparators(dialogs->printPdfPath) + QStringLiteral(": File too large")});
    EXPECT_EQ(readFile(QStringLiteral("report.pdf")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("report.pdf")});

    messages.clear();
    choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Print"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(readFile(QStringLiteral("report.pdf")).startsWith("%PDF-"));
    if (PdfText::toolsAvailable()) {
        EXPECT_TRUE(PdfText::text(dialogs->printPdfPath).contains(QStringLiteral("1,234.50 +")));
    }
}

TEST_F(TapeFileMenu, CancelledPrintWritesNothing)
{
    Globals::Tape(QStringLiteral("1 +"), QString());
    dialogs->printAccept = false;
    dialogs->printPdfPath = file(QStringLiteral("none.pdf"));
    choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Print"));
    EXPECT_EQ(dialogs->printDialogs, 1);
    EXPECT_FALSE(QFile::exists(dialogs->printPdfPath));
}

// The file that holds the settings and the loan profiles is no place for a
// tape: saving or printing there, by any spelling of its path, is refused
// with the reason; the program still reads its settings afterwards and
// still holds its claim.
TEST_F(TapeFileMenu, TheProgramsOwnDatabaseIsNeverWrittenOver)
{
    Globals::Tape(QStringLiteral("1 +"), QString());
    App::instance().SetPrefs(QStringLiteral("Mem1"), QStringLiteral("42"));
    const QString database = App::instance().DB.path();
    ASSERT_TRUE(QFile::exists(database));
    SingleInstance running(database);
    ASSERT_EQ(running.claim(0), SingleInstance::Claim::Run);
    ASSERT_TRUE(running.listen([] {}));
    ASSERT_TRUE(QFile::link(database, file(QStringLiteral("looks-like-a-tape.txt"))));
    const QString reason = QStringLiteral(": it is the file that holds Abacor's settings and loan profiles");

    QStringList spellings{database,
                          QFileInfo(database).absolutePath() + QStringLiteral("/./") + QFileInfo(database).fileName(),
                          file(QStringLiteral("looks-like-a-tape.txt"))};
    if (QFile::exists(database + QStringLiteral("-wal")))
        spellings << database + QStringLiteral("-wal");
    for (const QString& path : spellings) {
        messages.clear();
        dialogs->saveFileAnswers.push_back(path);
        recordNextDialog();
        choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Save"));
        EXPECT_EQ(messages, QStringList{QStringLiteral("Tape not saved|Abacor could not save the tape to ") +
                                        QDir::toNativeSeparators(path) + reason});

        messages.clear();
        dialogs->printPdfPath = path;
        recordNextDialog();
        choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Print"));
        EXPECT_EQ(messages, QStringList{QStringLiteral("Not Printed|Abacor could not print to ") +
                                        QDir::toNativeSeparators(path) + reason});
    }

    QFile f(database);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(16).startsWith("SQLite format 3")) << "the database file was written over";
    EXPECT_EQ(pref(QStringLiteral("Mem1")), QStringLiteral("42"));
    SingleInstance second(database);
    EXPECT_EQ(second.claim(0), SingleInstance::Claim::Shown) << "the claim was lost";
}

TEST_F(TapeFileMenu, ExitQuitsLikeTheQuitItem)
{
    ASSERT_NE(control<MainMenuBar>(w, "MenuBar"), nullptr);
    QAction* quit = control<MainMenuBar>(w, "MenuBar")->item(QStringLiteral("FileQuit"));
    ASSERT_NE(quit, nullptr);
    QSignalSpy triggered(quit, &QAction::triggered);
    Globals::Tape(QStringLiteral("unsaved"), QString());
    choose(control(w, "ZQ_CalcButton_MenuFile"), QStringLiteral("Exit"));
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(dialogs->dialogsShown.isEmpty());   // no question asked
    // The quit is queued; drop it so the test run goes on.
    QCoreApplication::removePostedEvents(qApp);
}

}   // namespace
