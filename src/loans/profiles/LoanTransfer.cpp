#include "loans/profiles/LoanTransfer.h"

#include "platform/UserTextFile.h"

#include <optional>

namespace LoanTransfer {

ExportData collect(LoanStore& store, const QList<qint64>& ids)
{
    ExportData out;
    if (ids.size() > kMaxProfiles) {
        out.tooLarge =
            QStringLiteral("%1 loans are selected, and a loan file holds at most %2").arg(ids.size()).arg(kMaxProfiles);
        return out;
    }
    QList<LoanProfile> profiles;
    for (const qint64 id : ids) {
        std::optional<LoanProfile> profile;
        out.outcome = store.load(id, profile);
        if (!out.outcome)
            return out;
        if (profile)
            profiles.append(*profile);
    }
    out.count = int(profiles.size());
    out.bytes = LoanCsv::encode(profiles);
    if (out.bytes.size() > kMaxFileBytes) {
        static_assert(kMaxFileBytes % (1024 * 1024) == 0);
        out.bytes.clear();
        out.tooLarge =
            QStringLiteral("the %1 loans selected make a file larger than %2 MB, which Abacor could not import again")
                .arg(out.count)
                .arg(kMaxFileBytes / (1024 * 1024));
    }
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

bool readFile(const QString& path, QString* text, QString* error)
{
    return UserTextFile::read(path, {kMaxFileBytes, kMaxLines}, text, error);
}

}   // namespace LoanTransfer
