#pragma once

// A fresh Loans table, made by the program's own statement, in a database
// of its own, with a store on it.

#include "LoanSamples.h"

#include "app/App.h"
#include "loans/profiles/LoanStore.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

class LoanTestTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.open(QStringLiteral(":memory:"), true));
        ASSERT_TRUE(db.exec(QString::fromLatin1(App::kLoansTableSql)));
    }

    qint64 addNamed(const char* name)
    {
        qint64 id = 0;
        EXPECT_TRUE(store.add(QString::fromUtf8(name), id));
        return id;
    }

    // The first column of the first row of a query, `%1` replaced by `id`.
    QString sql(const char* query, qint64 id = 0)
    {
        Statement s = db.prepare(QString::fromLatin1(query).replace(QStringLiteral("%1"), QString::number(id)));
        return s.next() ? s.text(0) : QStringLiteral("<no row: %1>").arg(db.lastError());
    }

    static LoanProfile sampleProfile() { return LoanSamples::profile(); }

    Database db;
    LoanStore store{db};
};
