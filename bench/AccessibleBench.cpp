// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "Random.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

int &heardEvents()
{
    static int count = 0;
    return count;
}

void countEvent(QAccessibleEvent *)
{
    ++heardEvents();
}

// Stands in for a screen reader turning accessibility on, as the platform would.
void setListening(bool listening)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(listening);
}

// One tick of the play timer on a busy garden, with assistive technology
// listening or not; read the two against each other.
void Tick(benchmark::State &state, bool listening)
{
    TGameWindow window;
    window.show();
    RestartRandomForTests();
    window.garden().Randomize();
    const TGardenGrid busy = window.garden().Cells;
    QAction *step = window.findChild<QAction *>(QStringLiteral("ActionDoStep"));
    setListening(listening);
    if (QAccessible::isActive() != listening) {
        state.SkipWithError("accessibility would not switch");
        return;
    }
    // One tick counted first, outside the timing, to say what a tick tells.
    heardEvents() = 0;
    QAccessible::installUpdateHandler(countEvent);
    step->trigger();
    QAccessible::installUpdateHandler(nullptr);
    state.counters["events"] = heardEvents();
    // Each tick starts from the same garden, so every one changes many cells;
    // the copy back costs the same in both runs.
    for (auto _ : state) {
        window.garden().Cells = busy;
        step->trigger();
        benchmark::DoNotOptimize(window.garden().Cells);
    }
    setListening(false);
}
BENCHMARK_CAPTURE(Tick, inactive, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Tick, listening, true)->Unit(benchmark::kMicrosecond);

} // namespace
