#pragma once

// The application object: version data, the number symbols and display
// glyphs, the command line, the one database connection and the preference
// store.  Exactly one exists for the life of the process: App::instance().

#include "abacor_version.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

class App {
public:
    static App& instance();

    // Version data.
    static constexpr int MajorVersion = ABACOR_VERSION_MAJOR;
    static constexpr int MinorVersion = ABACOR_VERSION_MINOR;
    static constexpr int BugVersion = ABACOR_VERSION_PATCH;
    static constexpr int StageCode = 3;   // 0 development, 1 alpha, 2 beta, 3 final
    static constexpr int NonReleaseVersion = 1;
    static QString ShortVersion() { return QStringLiteral(ABACOR_VERSION); }
    static QString LongVersion() { return QStringLiteral("Abacor Calculator"); }
    static QDateTime BuildDate();   // 2021-09-30 14:08:28, a new value each read

    // The user's locale (whose symbols are the defaults of the settings;
    // the symbols in force are the main window's, MainWindowLink) and the
    // display glyphs.
    QLocale aCurrentLocale;
    QString aDivide, aMultiply, aPosNeg, aSquared, aSquareRt, aXSquared;
    QStringList Args;

    Database DB;
    bool portable = false;

    // How start-up and preference store failures reach the user.  The
    // window layer installs a plain message box; without one (logic tests)
    // they go to the log.
    using FailureReporter = std::function<void(const QString& text)>;
    static void setFailureReporter(FailureReporter reporter);

    // Start-up before the main window: the locale, glyphs, the command
    // line (the program's own path first, then the arguments) and the
    // database step.  Failures go to the failure reporter; the result is
    // false when the program must quit.
    bool Event_Open(const QStringList& commandLine);
    // On quit: closes the database.
    void Event_Close();

    // The portable switch from a command line: the program path then the
    // arguments, joined by blanks; the switches are "/P" and "/D", each after
    // a blank, the last one wins, letter case ignored.
    static bool portableSwitch(const QStringList& commandLine, QStringList* argsOut = nullptr);

    // Where the database file lives.
    static QString defaultDatabasePath();    // <XDG data>/Veldrane/Abacor/Abacor.prefs
    static QString portableDatabasePath();   // beside the executable
    // Tests run the program "from" another folder: portableDatabasePath()
    // then lies in `folder`.  An empty text restores the real folder.
    static void setProgramFolderForTesting(const QString& folder);
    // The one of the two that a command line (as Event_Open takes it) asks for.
    static QString databasePathFor(const QStringList& commandLine);

    // How a database file that exists is opened: read and written when its
    // location allows it (Probe), or read into memory (ReadOnly).
    enum class Access { Probe, ReadOnly };

    // The database step alone (used by Event_Open and by tests): opens or
    // creates the file at `path`, or the file it leads to when it is a link
    // (Database::fileOpenedFor), which DB.path() then names.  Returns false
    // after showing the message.
    //
    // The file keeps SQLite's rollback journal: every change is one
    // transaction, and once it commits nothing lies beside the file.  SQLite
    // plays back the journal a crash cut short as it opens the file; then
    // SQLite's quick_check says whether the file is whole.  A start writes
    // nothing more, but where the file holds no table yet (a file of no
    // bytes, or a new file whose making was cut short: it is made now), or
    // where it keeps a write-ahead log (a file of an earlier version, brought
    // over to the journal once; while another program holds it in that mode
    // it stays as it is for the session).
    //
    // A damaged file (SQLite's header, but a failed open or quick_check) is
    // moved aside beside itself as "<name>.damaged-YYYYMMDD-HHMMSS", with
    // its journal, log and the log's index under the same name and their
    // own suffixes, and a new file takes its place.  A write-ahead log
    // beside a file that does not keep one is never the file's own, and
    // SQLite would read it: before SQLite opens the file, a whole file is
    // copied to that name with the log moved beside the copy, and goes on
    // without it; an empty file or one without SQLite's header goes aside
    // with the log, as a damaged one; with no file at all, the log goes
    // aside alone and a new file is made.  A file that is no SQLite
    // database at all and has nothing beside it is left alone and fails.
    // A file that reads damaged beside a journal SQLite left unplayed
    // (another program holds the lock of the file's writer) is a write half
    // done: it is read into memory as that journal puts it back, and left
    // as it is.  A file whose location cannot be written is read into
    // memory: the
    // session's changes live there and are lost on quit.  Each of these is
    // said once, in one message box.
    bool openDatabase(const QString& path, bool portableMode, Access access = Access::Probe);

    // False when this session's settings cannot be saved (they are kept in
    // memory until quit).
    bool savesSettings() const { return !DB.isMemoryCopy(); }

    // True when `path` names the database file of this session or one of
    // the files SQLite keeps beside it (its journal, a log and its index).
    // Writing a tape, a report or an export there would destroy every
    // setting and loan profile, so the save and print flows refuse it.
    bool isDatabaseFile(const QString& path) const;
    // The reason those flows give, after the file's path and ": ".
    static QString databaseFileReason();

    // How long a preference write waits for another program's lock.  Once a
    // wait has run out, later writes fail at once until one gets through:
    // a file held by another program costs one wait, not one per key.
    static constexpr int kBusyTimeoutMs = 3000;

    // Preference store.  Keys are upper-cased; values are text.
    QString GetPrefs(const QString& key, const QString& defaultValue);
    // Stores the value at once; true when it is stored.  A failed write the
    // program makes on its own (the memory, the decimals, the view, the
    // window's size, a remembered folder) is told in one notice per spell
    // of failures: the first is told, later ones only once a write has been
    // stored since.  Inside a UserWrites the failure is that action's to
    // tell instead.
    bool SetPrefs(const QString& key, const QString& value);

    // One action of the user that stores preferences (the settings
    // window's OK).  Its writes, whoever makes them, are one transaction:
    // all stored as it ends, or, once one fails, none (later ones are not
    // tried).  A failed write is gathered instead of told, and tell() shows
    // one notice for the action, every time one of its writes failed,
    // whatever was told before.
    //
    //     App::UserWrites asked;
    //     for (const auto& [key, value] : writes)
    //         App::instance().SetPrefs(key, value);
    //     asked.tell();
    class UserWrites {
    public:
        UserWrites();
        ~UserWrites();
        UserWrites(const UserWrites&) = delete;
        UserWrites& operator=(const UserWrites&) = delete;
        // Ends the gathering and shows the notice of the first failed
        // write, if one failed; true when every write was stored.
        bool tell();

    private:
        friend class App;
        void end();
        UserWrites* mOuter = nullptr;
        bool mGathering = true;
        bool mOwnsTransaction = false;
        bool mAllStored = true;
        QString mNotice;   // the first failure's; empty while none failed
    };

    // The exact table statements of a new database.
    static const char* const kPrefsTableSql;
    static const char* const kLoansTableSql;

    // The glyphs the keys and the tape show for divide, times, sign, square
    // and root.
    void setGlyphs();

private:
    App() = default;
    bool createDatabase(const QString& path);
    // Makes both tables and the "Version" row of a new file in one
    // transaction; false with the reason in `why`.
    bool makeTables(QString* why);
    // Goes on with the file DB holds open, and shows `notice`, if any, with
    // what the open adds to it.  False after showing why.
    bool useOpenFile(const QString& path, bool writable, const QString& notice);
    // A whole file with a write-ahead log beside it that is not its own:
    // the two are kept aside and the file is used without the log.
    bool setLogAside(const QString& path, const QString& why, bool writable);
    // A write-ahead log where there is no file: kept aside, and a new file made.
    bool setLogAsideOfNoFile(const QString& path, const QString& why);
    bool replaceDamagedFile(const QString& path, const QString& why);
    // Makes the tables a file is missing; false after showing why.
    bool ensureTables();
    // Every change through SQLite's rollback journal, synced: a file in WAL
    // mode is brought over.
    void keepRollbackJournal();
    // Shows `text` and the database's message, once: `shown` says whether
    // it was.
    void reportOnce(bool& shown, const QString& text);
    // Stores one value; false with the notice that tells the failure.
    // `written` says whether anything was written: a value stored as it is
    // already is not.
    bool writePref(const QString& key, const QString& value, QString* notice, bool* written);

    // A failing preference store says so once per session for reads, not
    // once per key; a failure of the program's own writes once per spell:
    // mWriteFailureShown holds from the notice until a write is stored.
    bool mReadFailureShown = false;
    bool mWriteFailureShown = false;
    UserWrites* mUserWrites = nullptr;   // the action gathering failures, if any
};
