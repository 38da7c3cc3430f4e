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
    // Nothing is written in the file or beside it before it is known to be
    // sound (DatabaseCheck).  A damaged file (SQLite's header, but a failed
    // quick_check) is moved aside beside itself as
    // "<name>.damaged-YYYYMMDD-HHMMSS", with its log, the log's index and
    // its journal under the same name and their own suffixes, and a new file
    // takes its place; so is a file that is empty, shorter than a page or
    // without SQLite's header while a log or journal lies beside it.  A
    // whole file whose log is not its own (written on another file, or not
    // whole with it) is copied to that name and its log moved beside the
    // copy; the file goes on without the log.  A file that is no SQLite
    // database at all is left alone and fails, and so is a damaged file
    // another program is using.  A file that holds no table at all (its
    // making cut short) is made anew.  Once the file is open for writing,
    // its log is folded in and each cycle of the log this session writes
    // carries a new owner mark (markLogCycles), so that the log is known as
    // the file's own beside the state of the file it began from; a start
    // writes nothing more until something changes.  A file whose location
    // cannot be written is read into memory: the session's changes live
    // there and are lost on quit.  Each of these is said once, in one
    // message box.
    bool openDatabase(const QString& path, bool portableMode, Access access = Access::Probe);

    // False when this session's settings cannot be saved (they are kept in
    // memory until quit).
    bool savesSettings() const { return !DB.isMemoryCopy(); }

    // True when `path` names the database file of this session or one of the
    // files SQLite keeps beside it (its log, its shared memory, its journal).
    // Writing a tape, a report or an export there would destroy every setting
    // and loan profile, so the save and print flows refuse it.
    bool isDatabaseFile(const QString& path) const;
    // The reason those flows give, after the file's path and ": ".
    static QString databaseFileReason();

    // How long a preference write waits for another program's lock.  Once a
    // wait has run out, later writes fail at once until one gets through:
    // a file held by another program costs one wait, not one per key.
    static constexpr int kBusyTimeoutMs = 3000;
    // The log is folded into the file once a commit leaves this many frames
    // in it, as SQLite would on its own.
    static constexpr int kFoldFrames = 1000;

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
    // window's OK).  While it lives, a failed write, whoever makes it, is
    // gathered instead of told, and tell() shows one notice for the
    // action, every time one of its writes failed, whatever was told
    // before.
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
    void useWriteAheadLog();
    bool createDatabase(const QString& path);
    // Opens a file found sound (as openDatabase says) and shows `notice`,
    // if any, with what the open adds to it.  False after showing why.
    bool openSoundFile(const QString& path, Access access, const QString& notice);
    // The file is whole, but not with the log beside it: the two are kept
    // aside and the file is used without the log.
    bool setLogAside(const QString& path, const QString& why, Access access);
    bool replaceDamagedFile(const QString& path, const QString& why);
    // Makes the tables a file is missing; false after showing why.
    bool ensureTables();
    // Folds the log into the file where it is not empty, and has each cycle
    // of the log carry a new owner mark (DatabaseCheck::OwnerMark) from
    // its first change on (Database::markLogCycles).
    void markLogCycles();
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
