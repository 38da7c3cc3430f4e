/*
 * Moves profiles between the Loans table and CSV text. collect reads the chosen profiles through
 * loadMany, encodes them with LoanCsv and refuses a result beyond the file limits. store walks the
 * lines, checks the header, and sends parsed profiles to one Importer in batches of kImportBatch,
 * gathering the stored count and the refusals by line number.
 */
#include "loans/profiles/LoanTransfer.h"

#include "platform/UserTextFile.h"

#include <algorithm>

namespace LoanTransfer {

namespace {

// Profiles stored by one transaction of an import.
constexpr qsizetype kImportBatch = 1000;

}   // namespace

ExportData collect(LoanStore& store, const QList<qint64>& ids)
{
    ExportData out;
    // Too many IDs are refused before any database read.
    if (ids.size() > kMaxProfiles) {
        out.tooLarge =
            QStringLiteral("%1 loans are selected, and a loan file holds at most %2").arg(ids.size()).arg(kMaxProfiles);
        return out;
    }
    QList<LoanProfile> profiles;
    out.outcome = store.loadMany(ids, profiles);
    if (!out.outcome)
        return out;
    out.count = int(profiles.size());
    out.bytes = LoanCsv::encode(profiles);
    // The byte size is known only after encoding; the bytes are cleared so that nothing is
    // written.
    if (out.bytes.size() > kMaxFileBytes) {
        // Keeps the size in the notice a whole number of MB (16).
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
    LoanStore::Importer importer = store.importer();
    QList<LoanProfile> batch;
    QList<int> batchLines;
    // The outcomes come back in batch order, so outcome i belongs to the line at batchLines[i].
    auto addBatch = [&] {
        const QList<DatabaseOutcome> outcomes = importer.add(batch);
        for (qsizetype i = 0; i < outcomes.size(); ++i) {
            if (outcomes.at(i))
                ++out.stored;
            else
                out.refused.append({batchLines.at(i), outcomes.at(i).notice});
        }
        batch.clear();
        batchLines.clear();
    };
    while (lines.next(&line)) {
        LoanProfile profile;
        QString reason;
        switch (LoanCsv::readLine(line, &profile, &reason)) {
        case LoanCsv::LineKind::Blank: break;
        case LoanCsv::LineKind::Refused: out.refused.append({lines.lineNumber(), reason}); break;
        case LoanCsv::LineKind::Profile:
            batch.append(profile);
            batchLines.append(lines.lineNumber());
            // A batch is stored at 1000 profiles, so no more than that are held at once.
            if (batch.size() == kImportBatch)
                addBatch();
            break;
        }
    }
    // Stores the last partial batch; with no profiles at all, it runs an empty one.
    addBatch();
    // The reader's refusals came as their lines were read, the database's
    // with their batch.
    std::stable_sort(out.refused.begin(), out.refused.end(),
                     [](const LoanCsv::Refusal& a, const LoanCsv::Refusal& b) { return a.line < b.line; });
    return out;
}

bool readFile(const QString& path, QString* text, QString* error)
{
    return UserTextFile::read(path, {kMaxFileBytes, kMaxLines}, text, error);
}

}   // namespace LoanTransfer
