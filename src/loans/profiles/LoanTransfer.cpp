#include "loans/profiles/LoanTransfer.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace LoanTransfer {

ExportData collect(LoanStore& store, const QList<qint64>& ids)
{
    ExportData out;
    QList<LoanProfile> profiles;
    for (const qint64 id : ids) {
        std::optional<LoanProfile> profile;
        out.outcome = store.load(id, profile);
        if (!out.outcome)
            return out;
        if (profile)
            profiles.append(*profile);
    }
    out.bytes = LoanCsv::encode(profiles);
    out.count = int(profiles.size());
    return out;
}

ImportResult store(LoanStore& store, const QByteArray& data)
{
    const LoanCsv::ParsedFile file = LoanCsv::parse(data);
    ImportResult out;
    out.validFile = file.validHeader;
    out.refused = file.refused;
    for (const LoanCsv::Row& row : file.rows) {
        qint64 id = 0;
        const DatabaseOutcome outcome = store.insert(row.profile, id);
        if (outcome)
            ++out.stored;
        else
            out.refused.append({row.line, outcome.notice});
    }
    std::sort(out.refused.begin(), out.refused.end(),
              [](const LoanCsv::Refusal& a, const LoanCsv::Refusal& b) { return a.line < b.line; });
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

bool readFile(const QString& path, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *bytes = std::move(data);
    return true;
}

}  // namespace LoanTransfer
