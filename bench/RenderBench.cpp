// SPDX-License-Identifier: MIT
#include "MainWindow.h"
#include "PaintBox.h"

#include <QAction>
#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize PhysicalSurface(3840, 2160);

// Shows the window with its surface at logical size; the surface, or null
// when it would not take the size.
TPaintBox *showAt(TGameWindow &window, QSize logical)
{
    window.show();
    auto *box = window.findChild<TPaintBox *>(QStringLiteral("PaintBox"));
    for (int attempt = 0; attempt < 3 && box->size() != logical; ++attempt) {
        window.resize(window.size() + logical - box->size());
        QCoreApplication::processEvents();
    }
    return box->size() == logical ? box : nullptr;
}

QImage surface(qreal ratio)
{
    QImage image(PhysicalSurface, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

// A whole repaint through the paint event and Render, into an image of the given
// ratio, the way the backing store is painted on a screen of that ratio.
void FullRepaint(benchmark::State &state, qreal ratio)
{
    TGameWindow window;
    // A garden full of flowers of every kind.
    for (int x = 1; x <= GardenSize; ++x)
        for (int y = 1; y <= GardenSize; ++y)
            window.garden().Cells(x, y) = (x + y) % FlowerKindCount + 1;
    TPaintBox *box = showAt(window, PhysicalSurface / ratio);
    if (!box) {
        state.SkipWithError("the surface would not take the size");
        return;
    }
    QImage target = surface(ratio);
    for (auto _ : state) {
        // Children only: Render paints the background itself.
        box->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The frame a new window paints after its first flowers appear, the pictures'
// decoding included: one click's single flower, or a whole Randomize.
void FirstFlowers(benchmark::State &state, bool randomize)
{
    QImage target = surface(1.0);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TGameWindow>();
        TPaintBox *box = showAt(*window, PhysicalSurface);
        if (!box) {
            state.SkipWithError("the surface would not take the size");
            return;
        }
        auto *randomizeAction = window->findChild<QAction *>(QStringLiteral("ActionRandomize"));
        state.ResumeTiming();

        if (randomize)
            randomizeAction->trigger();
        else
            window->garden().Toggle(1, 1);
        box->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.constBits());

        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// The yardstick: one plain fill of the same physical pixels.
void PlainFill(benchmark::State &state, qreal ratio)
{
    QImage target = surface(ratio);
    const QRect logical(QPoint(), PhysicalSurface / ratio);
    const QColor colour = QApplication::palette().window().color();
    for (auto _ : state) {
        QPainter painter(&target);
        painter.fillRect(logical, colour);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

BENCHMARK_CAPTURE(PlainFill, ratio1, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullRepaint, ratio1, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstFlowers, click, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstFlowers, randomize, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainFill, ratio2, 2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullRepaint, ratio2, 2.0)->Unit(benchmark::kMillisecond);

} // namespace
