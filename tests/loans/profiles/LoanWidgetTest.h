#pragma once

// The starting point of the loan-profile widget tests: a fresh database
// file at the default place, a scripted dialog service, a store on App's
// connection, and helpers that answer the next dialogs.

#include "TestEnv.h"

#include "app/App.h"
#include "loans/profiles/LoanStore.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTest>

class LoanWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::freshDatabase();
        dialogs = &ScriptedDialogService::installNew();
    }

    Database& db() { return App::instance().DB; }

    qint64 addNamed(const QString& name)
    {
        qint64 id = 0;
        EXPECT_TRUE(store.add(name, id));
        return id;
    }

    // The first column of the first row of a query, `%1` replaced by `id`.
    QString sql(const char* query, qint64 id = 0)
    {
        Statement s = db().prepare(QString::fromLatin1(query).replace(QStringLiteral("%1"), QString::number(id)));
        return s.next() ? s.text(0) : QStringLiteral("<no row: %1>").arg(db().lastError());
    }

    // Queues a handler that notes the next dialog as "title|message" in
    // `notices` and lets it close.
    void expectNotice()
    {
        dialogs->dialogHandlers.push_back([this](QDialog& d) {
            const QLabel* message = d.findChild<QLabel*>(QStringLiteral("Label_Message"));
            notices << d.windowTitle() + QLatin1Char('|') + (message ? message->text() : QStringLiteral("<none>"));
        });
    }

    static void activate(QWidget& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, TestEnv::kPatienceMs));
    }

    LoanStore store{App::instance().DB};
    ScriptedDialogService* dialogs = nullptr;
    QStringList notices;
};
