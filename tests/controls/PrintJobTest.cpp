// The print job: printer set-up, its time, and the dialog through the
// dialog service.

#include "controls/PrintJob.h"

#include "platform/Clock.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

// A manual clock pins when() to the clock's time; the 300-dot job may get a lower resolution but
// never a higher one, while 72 is kept exactly, and choose returns whatever printAccept says, each
// call counted as one print dialog.
TEST(PrintJob, SetsUpThePrinterAndAsksThroughTheDialogService)
{
    ManualClock& clock = ManualClock::installNew();
    ScriptedDialogService& dialogs = ScriptedDialogService::installNew();

    PrintJob report(300);
    EXPECT_LE(report.printer().resolution(), 300);
    EXPECT_TRUE(report.printer().fullPage());
    EXPECT_EQ(report.when(), clock.now());

    PrintJob tape(72);
    EXPECT_EQ(tape.printer().resolution(), 72);

    dialogs.printAccept = false;
    EXPECT_FALSE(tape.choose(nullptr));
    dialogs.printAccept = true;
    EXPECT_TRUE(tape.choose(nullptr));
    EXPECT_EQ(dialogs.printDialogs, 2);
    // Uninstalls the manual clock so later tests do not see it.
    Clock::install(nullptr);
}
