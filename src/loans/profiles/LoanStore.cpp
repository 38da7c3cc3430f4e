/*
 * Runs each statement on the Loans table: it prepares the statement, binds values by position,
 * steps or runs it, and turns a failure into a DatabaseOutcome that starts with one of the fixed
 * failure texts. The save, insert and import share one column list and one binding order
 * (kValueColumns with bindValues), so the SQL text and the bound positions stay in step. Reads go
 * the other way, through ProfileColumns and readProfile, which find columns by name. loadMany and
 * Importer::add run many rows through one prepared statement inside a transaction, resetting the
 * statement before each row.
 */
#include "loans/profiles/LoanStore.h"

#include <array>
#include <cstring>

namespace {

// The columns after ID and LoanName in the order the save and the import
// bind them.
const char* const kValueColumns =
    "Locked, AmountFinanced, InterestRate, Duration, DurationType, Frequency, FirstPaymentDate, Compounded, "
    "VehiclePrice, TradeInAmt, CarDownPayment, OwedOnTrade, SalesTaxRate, HomePrice, HomeDownPayment, "
    "PropertyTax, HomeInsurance, PMI";
// Must match both the names in kValueColumns and the binds in bindValues, because placeholders and
// saveCalculated's ID position are counted from it: the insert has 19 placeholders (the name plus
// 18 values), and the update binds the ID at 19.
constexpr int kValueCount = 18;

// Binds the 18 values from parameter `first` on; a failed bind leaves the
// statement failed, and running it then reports why.  The save stores the lock
// as the check box's yes or no; the import stores the integer it read.
bool bindValues(Statement& s, int first, const LoanProfile& p, bool lockAsFlag)
{
    int i = first;
    // With first = 2, as the insert passes it, the lock goes to 2 and each later ++i moves on by
    // one, so PMI lands on 19; the && chain stops at the first failed bind.
    const bool lockBound = lockAsFlag ? s.bind(i, p.isLocked()) : s.bind(i, p.locked);
    return lockBound && s.bind(++i, p.amountFinanced) && s.bind(++i, p.interestRate) && s.bind(++i, p.duration) &&
           s.bind(++i, p.durationType) && s.bind(++i, p.frequency) && s.bind(++i, p.firstPaymentDate) &&
           s.bind(++i, p.compounded) && s.bind(++i, p.vehiclePrice) && s.bind(++i, p.tradeInAmt) &&
           s.bind(++i, p.carDownPayment) && s.bind(++i, p.owedOnTrade) && s.bind(++i, p.salesTaxRate) &&
           s.bind(++i, p.homePrice) && s.bind(++i, p.homeDownPayment) && s.bind(++i, p.propertyTax) &&
           s.bind(++i, p.homeInsurance) && s.bind(++i, p.pmi);
}

QString placeholders(int n)
{
    // A comma-separated list of n question marks: 3 gives "?, ?, ?", and 0 gives an empty string.
    QString s;
    for (int i = 0; i < n; ++i)
        s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

// Where each column readProfile reads stands in a statement's rows, looked
// up by name once per statement rather than once per row.
class ProfileColumns {
public:
    explicit ProfileColumns(const Statement& s)
    {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            mAt[i] = s.columnIndex(QString::fromLatin1(kNames[i]));
    }
    // Compares by content with strcmp, so any spelling of a listed name matches; a name missing
    // from kNames gives -1.
    int operator()(const char* name) const
    {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (std::strcmp(kNames[i], name) == 0)
                return mAt[i];
        return -1;
    }

private:
    // Must hold every name that readProfile asks for: LoanName plus the 18 value columns.
    static constexpr std::array<const char*, 19> kNames = {
        "LoanName",        "Locked",         "AmountFinanced",   "InterestRate", "Duration",
        "DurationType",    "Frequency",      "FirstPaymentDate", "Compounded",   "VehiclePrice",
        "TradeInAmt",      "CarDownPayment", "OwedOnTrade",      "SalesTaxRate", "HomePrice",
        "HomeDownPayment", "PropertyTax",    "HomeInsurance",    "PMI"};
    std::array<int, 19> mAt{};
};

// Reads the row the statement stands on, so the caller must already have had next() return true;
// `col` must come from the same statement.
LoanProfile readProfile(const Statement& row, const ProfileColumns& col)
{
    auto text = [&](const char* name) { return row.text(col(name)); };
    auto integer = [&](const char* name) { return row.int64(col(name)); };
    auto real = [&](const char* name) { return row.real(col(name)); };
    LoanProfile p;
    p.name = text("LoanName");
    p.locked = integer("Locked");
    p.amountFinanced = real("AmountFinanced");
    p.interestRate = real("InterestRate");
    // Whole numbers are stored as integers, a typed 2.5 as a real (older
    // files hold whole numbers only); either reads as it was saved.
    p.duration = real("Duration");
    p.durationType = integer("DurationType");
    p.frequency = integer("Frequency");
    p.firstPaymentDate = text("FirstPaymentDate");
    p.compounded = integer("Compounded");
    p.vehiclePrice = real("VehiclePrice");
    p.tradeInAmt = real("TradeInAmt");
    p.carDownPayment = real("CarDownPayment");
    p.owedOnTrade = real("OwedOnTrade");
    p.salesTaxRate = real("SalesTaxRate");
    p.homePrice = real("HomePrice");
    p.homeDownPayment = real("HomeDownPayment");
    p.propertyTax = real("PropertyTax");
    p.homeInsurance = real("HomeInsurance");
    p.pmi = real("PMI");
    return p;
}

}   // namespace

QString LoanStore::readFailure() { return QStringLiteral("Not able to read records in Abacor Database. Error: "); }
QString LoanStore::accessFailure() { return QStringLiteral("Abacor could not access Loan table. Error: "); }
QString LoanStore::addFailure() { return QStringLiteral("Not able to add record to Abacor Database. Error: "); }
QString LoanStore::editFailure() { return QStringLiteral("Not able to edit record in Abacor Database. Error: "); }
QString LoanStore::deleteFailure() { return QStringLiteral("Not able to delete record in Abacor Database. Error: "); }

DatabaseOutcome LoanStore::list(QList<Entry>& entries)
{
    Statement s = mDb.prepare(QStringLiteral("SELECT ID, LoanName FROM Loans ORDER BY LoanName ASC"));
    QList<Entry> rows;
    // Rows go to a local list first, so a failure part way through leaves the caller's entries as
    // they were.
    while (s.next())
        rows.append({s.int64(0), s.text(1)});
    // The isValid check also catches a failed prepare, where next() simply returns false.
    if (!s.isValid() || !s.ok())
        return mDb.failure(readFailure());
    entries = std::move(rows);
    return {};
}

DatabaseOutcome LoanStore::load(qint64 id, std::optional<LoanProfile>& profile)
{
    // Cleared first, so every return that finds no row leaves `profile` empty.
    profile.reset();
    if (id <= 0 || !mDb.isOpen())
        return {};
    Statement s = mDb.prepare(QStringLiteral("SELECT * FROM Loans WHERE ID = ?"));
    if (s.bind(1, id) && s.next()) {
        profile = readProfile(s, ProfileColumns(s));
        return {};
    }
    // A bind that fails or an ID with no row both fall through to here, but only an invalid or
    // failed statement is reported; a missing row is not.
    if (!s.isValid() || !s.ok())
        return mDb.failure(accessFailure());
    return {};
}

DatabaseOutcome LoanStore::add(const QString& name, qint64& newId)
{
    Statement s = mDb.prepare(QStringLiteral("INSERT INTO Loans (LoanName, Locked) VALUES (?, ?)"));
    s.bind(1, name);
    s.bind(2, 0);
    DatabaseOutcome outcome = mDb.run(s, addFailure());
    // newId is written only on success; on failure it keeps the caller's value.
    if (outcome)
        newId = mDb.lastInsertRowId();
    return outcome;
}

DatabaseOutcome LoanStore::loadMany(const QList<qint64>& ids, QList<LoanProfile>& profiles)
{
    if (!mDb.isOpen()) {
        profiles.clear();
        return {};
    }
    Statement s = mDb.prepare(QStringLiteral("SELECT * FROM Loans WHERE ID = ?"));
    if (!s.isValid())
        return mDb.failure(accessFailure());
    // One snapshot for the whole file, and no lock taken and let go per row.
    const ProfileColumns columns(s);
    // BEGIN's result is kept so that COMMIT runs only for a transaction begun here; if BEGIN
    // fails, the rows are still read, each on its own.
    const bool began = mDb.exec(QStringLiteral("BEGIN"));
    QList<LoanProfile> rows;
    rows.reserve(ids.size());
    DatabaseOutcome outcome;
    for (const qint64 id : ids) {
        if (id <= 0)
            continue;
        // Reset before each bind, so the one statement can be stepped again for the next ID.
        s.reset();
        // A missing ID makes next() false while ok() stays true, so it is skipped; only a real
        // failure ends the loop.
        if (s.bind(1, id) && s.next())
            rows.append(readProfile(s, columns));
        else if (!s.ok()) {
            outcome = mDb.failure(accessFailure());
            break;
        }
    }
    // Resets the statement so it holds no row when the transaction ends.
    s.reset();
    // Ends a transaction that has read only: nothing to store.
    if (began)
        mDb.exec(QStringLiteral("COMMIT"));
    // profiles is replaced only on success, as with list.
    if (outcome)
        profiles = std::move(rows);
    return outcome;
}

namespace {

Statement prepareInsert(Database& db)
{
    // Only fixed text goes into the SQL: the 19 columns from LoanName to PMI, with one "?" each;
    // the values themselves are bound.
    return db.prepare(QStringLiteral("INSERT INTO Loans (LoanName, %1) VALUES (%2)")
                          .arg(QLatin1String(kValueColumns), placeholders(kValueCount + 1)));
}

DatabaseOutcome runInsert(Database& db, Statement& s, const LoanProfile& profile)
{
    // Reset first, so a statement that has already run for one row can be bound again for the
    // next.
    s.reset();
    s.bind(1, profile.name);
    bindValues(s, 2, profile, false);
    return db.run(s, LoanStore::addFailure());
}

}   // namespace

DatabaseOutcome LoanStore::insert(const LoanProfile& profile, qint64& newId)
{
    Statement s = prepareInsert(mDb);
    DatabaseOutcome outcome = runInsert(mDb, s, profile);
    if (outcome)
        newId = mDb.lastInsertRowId();
    return outcome;
}

// The insert is prepared once; if that fails, addOne prepares it again for each row.
LoanStore::Importer::Importer(Database& db) : mDb(db), mInsert(prepareInsert(db)) {}

DatabaseOutcome LoanStore::Importer::addOne(const LoanProfile& profile)
{
    if (!mInsert.isValid())
        mInsert = prepareInsert(mDb);   // its failure is the row's
    return runInsert(mDb, mInsert, profile);
}

QList<DatabaseOutcome> LoanStore::Importer::add(const QList<LoanProfile>& batch)
{
    QList<DatabaseOutcome> outcomes;
    outcomes.reserve(batch.size());
    // The batch path runs only when the statement is valid, no transaction is already open (so
    // that the COMMIT below ends only the one begun here), and BEGIN succeeds; otherwise every row
    // goes straight to the loop at the end.
    if (mInsert.isValid() && !mDb.inTransaction() && mDb.exec(QStringLiteral("BEGIN"))) {
        bool kept = true;
        for (const LoanProfile& profile : batch) {
            outcomes.append(addOne(profile));
            // A refused row undoes only itself, unless the database undid
            // the whole transaction with it.
            if (!outcomes.last() && !mDb.inTransaction()) {
                kept = false;
                break;
            }
        }
        if (kept && mDb.exec(QStringLiteral("COMMIT")))
            return outcomes;
        // A refused COMMIT can leave the transaction open; it is rolled back here, so each row in
        // the fallback is committed by itself.
        if (mDb.inTransaction())
            mDb.exec(QStringLiteral("ROLLBACK"));
        // Cleared so that the fallback yields exactly one outcome per profile. For example, if row
        // 2 of 3 makes the database drop the transaction, the outcomes [ok, failed] are dropped
        // and three fresh ones follow.
        outcomes.clear();
    }
    for (const LoanProfile& profile : batch)
        outcomes.append(addOne(profile));
    return outcomes;
}

DatabaseOutcome LoanStore::rename(qint64 id, const QString& name)
{
    Statement s = mDb.prepare(QStringLiteral("UPDATE Loans SET LoanName = ? WHERE ID = ?"));
    s.bind(1, name);
    s.bind(2, id);
    return mDb.run(s, editFailure());
}

// The same ?1 is used for the new value and for the comparison; SQLite's IS NOT treats NULL as a
// value, so a NULL Locked counts as different and is written.
DatabaseOutcome LoanStore::setLocked(qint64 id, bool locked)
{
    // A flag stored as it is already is not written again: the window
    // stores the box as it shows a profile.
    Statement s = mDb.prepare(QStringLiteral("UPDATE Loans SET Locked = ?1 WHERE ID = ?2 AND Locked IS NOT ?1"));
    s.bind(1, locked);
    s.bind(2, id);
    return mDb.run(s, editFailure());
}

DatabaseOutcome LoanStore::remove(qint64 id)
{
    Statement s = mDb.prepare(QStringLiteral("DELETE FROM Loans WHERE ID = ?"));
    s.bind(1, id);
    return mDb.run(s, deleteFailure());
}

DatabaseOutcome LoanStore::saveCalculated(qint64 id, const LoanProfile& values)
{
    // Each "," becomes " = ?,", and the template then adds " = ?" after the last name: "Locked =
    // ?, AmountFinanced = ?, …, PMI = ?". That makes 18 parameters, so the ID is bound at 19.
    const QString assignments =
        QString::fromLatin1(kValueColumns).replace(QStringLiteral(","), QStringLiteral(" = ?,"));
    Statement s = mDb.prepare(QStringLiteral("UPDATE Loans SET %1 = ? WHERE ID = ?").arg(assignments));
    bindValues(s, 1, values, true);
    s.bind(kValueCount + 1, id);
    return mDb.run(s, editFailure());
}
