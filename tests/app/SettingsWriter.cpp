// A program that does one thing to a settings file, as Abacor does it, for
// the tests that end it at a system call of their choosing (strace's
// fault injection):
//
//   settings_writer <file> start      opens the file (making it, where it is missing)
//   settings_writer <file> mplus      opens it, and stores the memory one higher
//   settings_writer <file> import     opens it, and adds 200 loan profiles in one transaction
//   settings_writer <file> settings   opens it, and stores five settings as the settings window's OK does
//
// Exits with 0 once done and the file closed, with 1 after saying on
// standard error what failed.

#include "app/App.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace {

bool run(App& app, const QString& action)
{
    if (action == QLatin1String("start"))
        return true;
    if (action == QLatin1String("mplus")) {
        const long long memory = app.GetPrefs(QStringLiteral("Mem1"), QStringLiteral("0")).toLongLong();
        return app.SetPrefs(QStringLiteral("Mem1"), QString::number(memory + 1));
    }
    if (action == QLatin1String("import"))
        return app.DB.exec(
            QStringLiteral("BEGIN; INSERT INTO Loans (Locked, LoanName, AmountFinanced) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                           "SELECT 0, 'Imported ' || i, 1000 * i FROM n; COMMIT"));
    if (action == QLatin1String("settings")) {
        App::UserWrites asked;
        for (const char* key : {"DecimalSymbol", "ThousandsSymbol", "CurrencySymbol", "TaxRate", "ArcCorners"})
            app.SetPrefs(QString::fromLatin1(key), QStringLiteral("changed"));
        return asked.tell();
    }
    std::fprintf(stderr, "no such action: %s\n", qPrintable(action));
    return false;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: settings_writer <file> start|mplus|import|settings\n");
        return 2;
    }
    App::setFailureReporter([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    App& app = App::instance();
    if (!app.openDatabase(arguments[1], false))
        return 1;
    const bool done = run(app, arguments[2]);
    if (!done)
        std::fprintf(stderr, "%s\n", qPrintable(app.DB.lastError()));
    app.Event_Close();
    return done ? 0 : 1;
}
