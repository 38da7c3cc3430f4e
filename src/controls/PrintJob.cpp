#include "controls/PrintJob.h"

#include "app/App.h"
#include "controls/Window_Acknowledge.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"

#include <QDir>

#include <algorithm>

PrintJob::PrintJob(int maxDotsPerInch) : mWhen(Clock::instance().now()) { prepare(mPrinter, maxDotsPerInch); }

void PrintJob::prepare(QPrinter& printer, int maxDotsPerInch)
{
    printer.setResolution(std::min(printer.resolution(), maxDotsPerInch));
    printer.setFullPage(true);
}

bool PrintJob::choose(QWidget* parent)
{
    if (!DialogService::instance().printDialog(mPrinter, parent))
        return false;
    const QString output = mPrinter.outputFileName();
    if (mPrinter.outputFormat() == QPrinter::PdfFormat && App::instance().isDatabaseFile(output)) {
        Window_Acknowledge::Show(QStringLiteral("Not Printed"),
                                 QStringLiteral("Abacor could not print to ") + QDir::toNativeSeparators(output) +
                                     QStringLiteral(": ") + App::databaseFileReason(),
                                 parent);
        return false;
    }
    return true;
}
