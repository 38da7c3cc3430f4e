// Starts of the real program made in the same instant with one preferences
// file: round after round, exactly one of them runs and every other one
// quits, having asked the running one to come to the front.  Each round
// ends with the running one killed, so the next round also finds the socket
// of a program that died.

#include "TestEnv.h"
#include "app/App.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kStarts = 4;
constexpr int kRounds = 10;

TEST(ProgramInstances, OfStartsInTheSameInstantExactlyOneRuns)
{
    const QString database = TestEnv::freshDatabase();
    App::instance().SetPrefs(QStringLiteral("CheckForUpdates"), QStringLiteral("False"));
    App::instance().DB.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < kStarts; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(environment);
            starts.back()->setProgram(QStringLiteral(ABACOR_PROGRAM));
        }
        for (const auto& start : starts)
            start->start();
        const auto running = [&] {
            return std::count_if(starts.begin(), starts.end(),
                                 [](const auto& start) { return start->state() != QProcess::NotRunning; });
        };
        const QDeadlineTimer deadline(TestEnv::kPatienceMs);
        while (running() > 1 && !deadline.hasExpired())
            QTest::qWait(20);
        QTest::qWait(300);   // and it stays so

        EXPECT_EQ(running(), 1);
        for (const auto& start : starts) {
            if (start->state() != QProcess::NotRunning)
                continue;
            EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
        }
        // The one that runs is the one that answers, once its window is up.
        SingleInstance later(SingleInstance::socketFor(database));
        EXPECT_TRUE(QTest::qWaitFor([&] { return later.askRunningInstanceToShow(); }, TestEnv::kPatienceMs));

        for (const auto& start : starts) {
            start->kill();
            start->waitForFinished(TestEnv::kPatienceMs);
        }
    }
}

}   // namespace
