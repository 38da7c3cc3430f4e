// Which process holds the claim on a preferences file, as a start that
// cannot reach it finds it: the holder's number, asked from another
// process, whether the claim is a lock on the lock file or on the folder;
// none once the holder lets go.

#include "ChildProcess.h"
#include "platform/ClaimHolder.h"
#include "platform/InstanceClaim.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <unistd.h>

namespace {

// What another process finds holding the claim on `prefs`.
qint64 holderSeenFromAnotherProcess(const QString& prefs)
{
    const ChildOutcome out = inChild([&] { return QString::number(ClaimHolder::processFor(prefs)); });
    EXPECT_TRUE(out.endedWell) << out.status;
    return out.said.toLongLong();
}

TEST(ClaimHolder, NamesTheProcessHoldingTheClaimWhereverTheLockIs)
{
    const struct {
        const char* what;
        bool lockFileRefused;   // a link stands where the lock file goes: the folder is locked instead
    } cases[] = {{"on the lock file", false}, {"on the folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString prefs = dir.filePath(QStringLiteral("Abacor.prefs"));
        if (c.lockFileRefused) {
            ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), InstanceClaim::lockFileFor(prefs)));
        }
        EXPECT_EQ(holderSeenFromAnotherProcess(prefs), 0);

        std::optional<InstanceClaim> claim(std::in_place, prefs);
        ASSERT_EQ(claim->take(), InstanceClaim::Lock::Taken);
        ASSERT_EQ(claim->onLockFile(), !c.lockFileRefused);
        EXPECT_EQ(holderSeenFromAnotherProcess(prefs), qint64(::getpid()));

        claim.reset();
        EXPECT_EQ(holderSeenFromAnotherProcess(prefs), 0);
    }
}

}   // namespace
