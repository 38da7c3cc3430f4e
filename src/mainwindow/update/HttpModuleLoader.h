#pragma once

// Finding and loading the HTTP module (HttpModule.h) when the first fetch
// runs.

#include "mainwindow/update/HttpModule.h"

#include <QString>
#include <QStringList>

namespace HttpModuleLoader {

// The files the module is looked for in, in order: the installed layout
// beside the program (`executableDir`/../lib/abacor, wherever the
// installation was moved), the build tree's module (for the program, tests
// and benchmarks run from the build tree), then the folder the program was
// installed to.
QStringList candidateFiles(const QString& executableDir);

// The entry point of the first of `files` that loads and has it.  When none
// does, null, with `why` saying what was tried and what failed.  Safe from
// any thread; a module once loaded stays loaded (libcurl and its TLS
// libraries keep state of their own).
HttpModule::GetFunction load(const QStringList& files, QString* why);

}   // namespace HttpModuleLoader
