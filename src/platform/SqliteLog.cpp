#include "platform/SqliteLog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace SqliteLog {

namespace {

constexpr char kHeaderText[] = "SQLite format 3";   // and a zero byte
constexpr int kHeaderSize = 100;
constexpr quint32 kWalMagic = 0x377f0682;   // the lowest bit: checksums in big-endian words
constexpr quint32 kWalVersion = 3007000;
constexpr int kWalHeaderSize = 32;
constexpr int kFrameHeaderSize = 24;
constexpr char kJournalMagic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
constexpr int kJournalMagicSize = 8;
constexpr quint32 kMaxSectorSize = 0x10000;
// SQLite keeps its locks in the bytes from here on; the page that holds
// them is never used, and a journal record of it ends a rollback.
constexpr qint64 kPendingByte = 0x40000000;

quint32 bigEndian32(const char* bytes) { return qFromBigEndian<quint32>(bytes); }

bool isPageSize(quint32 size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// The change counter a page 1 holds.
quint32 counterOf(const QByteArray& page) { return page.size() >= 28 ? bigEndian32(page.constData() + 24) : 0; }

bool fail(QFile& file, QString* error)
{
    if (error)
        *error = file.errorString();
    return false;
}

// Opens `path` for reading; false with the reason in `error`.
bool openForReading(QFile& file, QString* error)
{
    if (QFileInfo(file.fileName()).isDir()) {
        if (error)
            *error = QStringLiteral("Is a directory");
        return false;
    }
    return file.open(QIODevice::ReadOnly) || fail(file, error);
}

// Exactly `size` bytes from `offset`, or fewer at the end of the file.
std::optional<QByteArray> readAt(QFile& file, qint64 offset, qint64 size, QString* error)
{
    if (!file.seek(offset)) {
        fail(file, error);
        return std::nullopt;
    }
    QByteArray bytes = file.read(size);
    if (bytes.isNull() && file.error() != QFileDevice::NoError) {
        fail(file, error);
        return std::nullopt;
    }
    return bytes;
}

// The running checksum of a write-ahead log over `data` (a multiple of 8
// bytes), in SQLite's words: s1 += x0 + s2, s2 += x1 + s1 for each pair of
// 32-bit words x0, x1 in the log's byte order.
void addToChecksum(bool bigEndianWords, const char* data, qsizetype size, quint32& s1, quint32& s2)
{
    for (qsizetype i = 0; i + 8 <= size; i += 8) {
        const quint32 x0 = bigEndianWords ? qFromBigEndian<quint32>(data + i) : qFromLittleEndian<quint32>(data + i);
        const quint32 x1 =
            bigEndianWords ? qFromBigEndian<quint32>(data + i + 4) : qFromLittleEndian<quint32>(data + i + 4);
        s1 += x0 + s2;
        s2 += x1 + s1;
    }
}

// A journal record's checksum: the nonce plus every 200th byte of the
// page, counted down from its end.
quint32 journalChecksum(quint32 nonce, const QByteArray& page)
{
    quint32 sum = nonce;
    for (qsizetype i = page.size() - 200; i > 0; i -= 200)
        sum += quint8(page[i]);
    return sum;
}

const QString kLogNotOwn = QStringLiteral("the log was not written on the file as it now lies");
const QString kJournalNotOwn = QStringLiteral("the journal was not written on the file as it now lies");

// Pages of another size than the file's: no log or journal of the file has
// them (a database in WAL mode keeps its page size, and a journal holds
// pages of the size the file had).
QString pageSizeMismatch(const QString& notOwn, quint32 pageSize, const FileHead& head)
{
    if (head.pageSize() == 0 || pageSize == head.pageSize())
        return {};
    return notOwn + QStringLiteral(": its pages are %1 bytes, the file's %2").arg(pageSize).arg(head.pageSize());
}

}   // namespace

bool FileHead::hasHeader() const
{
    return firstPage.size() >= kHeaderSize && firstPage.startsWith(QByteArray(kHeaderText, sizeof kHeaderText));
}

quint32 FileHead::pageSize() const
{
    if (!hasHeader())
        return 0;
    const quint32 stored = qFromBigEndian<quint16>(firstPage.constData() + 16);
    const quint32 size = stored == 1 ? 65536 : stored;
    return isPageSize(size) ? size : 0;
}

quint32 FileHead::changeCounter() const { return hasHeader() ? counterOf(firstPage) : 0; }

qint64 FileHead::pages() const
{
    const quint32 page = pageSize();
    return page == 0 ? 0 : (size + page - 1) / page;
}

QString FileHead::notADatabase() const
{
    if (size == 0)
        return QStringLiteral("the file is empty");
    if (!hasHeader())
        return QStringLiteral("the file has no database header");
    if (pageSize() == 0)
        return QStringLiteral("the file's header names no page size");
    if (size < pageSize())
        return QStringLiteral("the file is shorter than one page");
    return {};
}

QByteArray pageDigest(const QByteArray& page) { return QCryptographicHash::hash(page, QCryptographicHash::Sha1); }

std::optional<FileHead> readFileHead(const QString& path, QString* error)
{
    QFile file(path);
    if (!openForReading(file, error))
        return std::nullopt;
    FileHead head;
    head.size = file.size();
    const std::optional<QByteArray> start = readAt(file, 0, kHeaderSize, error);
    if (!start)
        return std::nullopt;
    head.firstPage = *start;
    if (const quint32 page = head.pageSize(); page > quint32(kHeaderSize)) {
        const std::optional<QByteArray> whole = readAt(file, 0, page, error);
        if (!whole)
            return std::nullopt;
        head.firstPage = *whole;
    }
    return head;
}

std::optional<Wal> readWal(const QString& path, QString* error)
{
    QFile file(path);
    if (!openForReading(file, error))
        return std::nullopt;
    Wal wal;
    const std::optional<QByteArray> header = readAt(file, 0, kWalHeaderSize, error);
    if (!header)
        return std::nullopt;
    // A header SQLite does not take: it reads nothing of the log.
    if (header->size() < kWalHeaderSize)
        return wal;
    const char* h = header->constData();
    const quint32 magic = bigEndian32(h);
    const quint32 pageSize = bigEndian32(h + 8);
    if ((magic & ~1u) != kWalMagic || !isPageSize(pageSize))
        return wal;
    const bool bigEndianWords = magic & 1;
    quint32 s1 = 0;
    quint32 s2 = 0;
    addToChecksum(bigEndianWords, h, kWalHeaderSize - 8, s1, s2);
    if (s1 != bigEndian32(h + 24) || s2 != bigEndian32(h + 28) || bigEndian32(h + 4) != kWalVersion)
        return wal;
    wal.pageSize = pageSize;

    // The frames while their salts and checksums hold; those after the last
    // transaction's end are not read.
    Wal pending = wal;
    const qint64 frameSize = kFrameHeaderSize + qint64(pageSize);
    for (qint64 offset = kWalHeaderSize; offset + frameSize <= file.size(); offset += frameSize) {
        const std::optional<QByteArray> frame = readAt(file, offset, frameSize, error);
        if (!frame)
            return std::nullopt;
        if (frame->size() < frameSize)
            break;
        const char* f = frame->constData();
        const quint32 page = bigEndian32(f);
        if (page == 0 || std::memcmp(f + 8, h + 16, 8) != 0)
            break;
        addToChecksum(bigEndianWords, f, 8, s1, s2);
        addToChecksum(bigEndianWords, f + kFrameHeaderSize, pageSize, s1, s2);
        if (s1 != bigEndian32(f + 16) || s2 != bigEndian32(f + 20))
            break;
        ++pending.frames;
        if (page == 1) {
            const QByteArray content = frame->mid(kFrameHeaderSize);
            pending.firstPageCounters << counterOf(content);
            pending.firstPageDigests << pageDigest(content);
        }
        if (const quint32 pages = bigEndian32(f + 4); pages != 0) {
            pending.commitSizes << pages;
            wal = pending;
        }
    }
    return wal;
}

std::optional<Journal> readJournal(const QString& path, quint32 filePageSize, QString* error)
{
    QFile file(path);
    if (!openForReading(file, error))
        return std::nullopt;
    Journal journal;
    const qint64 size = file.size();
    quint32 sectorSize = 0;
    // The headers, each at a sector's start, and the records after each.
    for (qint64 offset = 0;;) {
        if (sectorSize != 0)
            offset = (offset + sectorSize - 1) / sectorSize * sectorSize;
        if (offset + qMax<qint64>(sectorSize, 28) > size)
            break;
        const std::optional<QByteArray> header = readAt(file, offset, 28, error);
        if (!header)
            return std::nullopt;
        const char* h = header->constData();
        if (header->size() < 28 || std::memcmp(h, kJournalMagic, kJournalMagicSize) != 0)
            break;
        quint32 records = bigEndian32(h + 8);
        const quint32 nonce = bigEndian32(h + 12);
        if (offset == 0) {
            const quint32 sectors = bigEndian32(h + 20);
            quint32 pageSize = bigEndian32(h + 24);
            if (pageSize == 0)
                pageSize = filePageSize;
            if (!isPageSize(pageSize) || sectors < 32 || sectors > kMaxSectorSize || (sectors & (sectors - 1)) != 0)
                break;
            sectorSize = sectors;
            if (offset + sectorSize > size)
                break;
            journal.hot = true;
            journal.pageSize = pageSize;
            journal.originalPages = bigEndian32(h + 16);
        }
        offset += sectorSize;
        const qint64 recordSize = 8 + qint64(journal.pageSize);
        // Records written without syncs are not counted in the header.
        if (records == 0xffffffff)
            records = quint32((size - offset) / recordSize);
        bool ended = false;
        for (quint32 r = 0; r < records && !ended; ++r, offset += recordSize) {
            const std::optional<QByteArray> record = readAt(file, offset, recordSize, error);
            if (!record)
                return std::nullopt;
            if (record->size() < recordSize) {
                ended = true;
                break;
            }
            const quint32 page = bigEndian32(record->constData());
            if (page == 0 || page == kPendingByte / journal.pageSize + 1) {
                ended = true;
                break;
            }
            // A page the transaction added is not put back: the file is cut.
            if (page > journal.originalPages)
                continue;
            const QByteArray content = record->mid(4, journal.pageSize);
            if (journalChecksum(nonce, content) != bigEndian32(record->constData() + 4 + journal.pageSize)) {
                ended = true;
                break;
            }
            ++journal.records;
            if (page == 1 && !journal.firstPage)
                journal.firstPage = content;
        }
        if (ended)
            break;
    }
    return journal;
}

QString walPageSizeMismatch(const FileHead& head, const Wal& wal)
{
    return wal.addsToFile() ? pageSizeMismatch(kLogNotOwn, wal.pageSize, head) : QString();
}

QString journalPageSizeMismatch(const FileHead& head, const Journal& journal)
{
    return journal.changesFile() ? pageSizeMismatch(kJournalNotOwn, journal.pageSize, head) : QString();
}

QString walMismatch(const FileHead& head, const Wal& wal)
{
    if (!wal.addsToFile())
        return {};
    if (const QString why = head.notADatabase(); !why.isEmpty())
        return why;
    if (const QString why = walPageSizeMismatch(head, wal); !why.isEmpty())
        return why;
    if (wal.firstPageCounters.isEmpty()) {
        // The header of page 1 holds the database's size, so a transaction
        // that grows or shrinks the database writes page 1: a log without it
        // leaves the file's size as it is.  (A fold copies pages the log
        // holds, within that size, and a log begins anew only after a whole
        // fold, which leaves the file at its size.)
        for (const quint32 pages : wal.commitSizes)
            if (pages != head.pages())
                return kLogNotOwn + QStringLiteral(": it holds a database of %1 pages, the file has %2")
                                        .arg(pages)
                                        .arg(head.pages());
        return {};
    }
    // The file's page 1 is one the log wrote and a fold copied, or the one
    // the log's first page 1 followed: a writer puts the counter it read
    // plus one in each page 1 it writes, and keeps the counter it read while
    // its own writes go on.
    if (wal.firstPageDigests.contains(pageDigest(head.firstPage)))
        return {};
    const quint32 first = wal.firstPageCounters.first();
    if (first == head.changeCounter() || first == head.changeCounter() + 1)
        return {};
    return kLogNotOwn + QStringLiteral(": its first page follows change %1, the file's is change %2")
                            .arg(first - 1)
                            .arg(head.changeCounter());
}

QString journalMismatch(const FileHead& head, const Journal& journal)
{
    if (!journal.changesFile())
        return {};
    if (const QString why = head.notADatabase(); !why.isEmpty())
        return why;
    if (const QString why = journalPageSizeMismatch(head, journal); !why.isEmpty())
        return why;
    if (!journal.firstPage) {
        // Pages a transaction adds may reach the file before its page 1
        // does, but none is taken away before page 1 is kept in the journal.
        if (head.pages() < journal.originalPages)
            return kJournalNotOwn + QStringLiteral(": it puts back a database of %1 pages, the file has %2")
                                        .arg(journal.originalPages)
                                        .arg(head.pages());
        return {};
    }
    // Page 1 reaches the file with the change counter one up as a
    // transaction ends (or, written out early, with the counter as it was):
    // until then the file holds the page the journal keeps.
    const quint32 kept = counterOf(*journal.firstPage);
    if (*journal.firstPage == head.firstPage || head.changeCounter() == kept || head.changeCounter() == kept + 1)
        return {};
    return kJournalNotOwn +
           QStringLiteral(": its first page is change %1, the file's is change %2").arg(kept).arg(head.changeCounter());
}

}   // namespace SqliteLog
