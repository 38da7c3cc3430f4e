#include "loans/profiles/LoanTransfer.h"

#include "platform/UserTextFile.h"

#include <QSaveFile>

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

ImportResult store(LoanStore& store, QStringView text)
{
    ImportResult out;
    LoanCsv::LineReader lines(text);
    QStringView line;
    if (!lines.next(&line))
        return out;   // an empty file: nothing to store
    if (!LoanCsv::isHeader(line)) {
        out.validFile = false;
        return out;
    }
    while (lines.next(&line)) {
        LoanProfile profile;
        QString reason;
        switch (LoanCsv::readLine(line, &profile, &reason)) {
        case LoanCsv::LineKind::Blank: break;
        case LoanCsv::LineKind::Refused: out.refused.append({lines.lineNumber(), reason}); break;
        case LoanCsv::LineKind::Profile: {
            qint64 id = 0;
            const DatabaseOutcome outcome = store.insert(profile, id);
            if (outcome)
                ++out.stored;
            else
                out.refused.append({lines.lineNumber(), outcome.notice});
            break;
        }
        }
    }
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

bool readFile(const QString& path, QString* text, QString* error)
{
    return UserTextFile::read(path, {kMaxFileBytes, kMaxLines}, text, error);
}

}   // namespace LoanTransfer
