#include "controls/PrintJob.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"

#include <algorithm>

PrintJob::PrintJob(int maxDotsPerInch) : mWhen(Clock::instance().now()) { prepare(mPrinter, maxDotsPerInch); }

void PrintJob::prepare(QPrinter& printer, int maxDotsPerInch)
{
    printer.setResolution(std::min(printer.resolution(), maxDotsPerInch));
    printer.setFullPage(true);
}

bool PrintJob::choose(QWidget* parent) { return DialogService::instance().printDialog(mPrinter, parent); }
