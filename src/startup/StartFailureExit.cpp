// SPDX-License-Identifier: MIT
#include "StartFailureExit.h"

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previous = nullptr;

void exitOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    previous(type, context, message);
    if (type != QtFatalMsg)
        return;
    std::fputs("verdania: no window can be opened; start the game on a desktop, or name one "
               "with DISPLAY or -platform\n",
        stderr);
    std::fflush(stderr);
    // Nothing of a half-made application object may run on the way out.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

TStartFailureExit::TStartFailureExit()
{
    previous = qInstallMessageHandler(exitOnFatal);
}

TStartFailureExit::~TStartFailureExit()
{
    qInstallMessageHandler(previous);
}
