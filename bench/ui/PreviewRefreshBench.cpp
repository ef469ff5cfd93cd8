// The live preview inside the main window: a 6000 x 4000 JPG loaded through
// "Load image" and "After" refreshed with each sampler, with the window's
// input handled between columns and the picture shown in the preview area, exactly
// as a slider move gets it. Also the load itself, and the time to its first look.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColorSpace>
#include <QFile>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

#include "imageio/BitmapOperations.h"
#include "imageio/ImageSaver.h"
#include "ui/common/ModalQuestions.h"
#include "ui/window/ProgramWindows.h"
#include "ui/dialogs/OptionsDialog.h"

namespace {

using namespace kelvaro;

OptionsDialog& Options(const MainWindow& window) {
    return *window.findChild<OptionsDialog*>(QStringLiteral("OptionsWindow"));
}

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

struct QuietQuestions : QtModalQuestions {
    void ShowMessage(QWidget*, const QString&, MessageKind) override {}
};

// A grainy picture, so the JPG decodes at the pace of a real photo.
const QString& PhotoPath();

// The same photo carrying an Adobe RGB profile (one APP2 segment after the start marker),
// which the window converts to the screen's colours.
const QString& AdobeRgbPhotoPath() {
    static const QString path = [] {
        const QString p = PhotoPath().chopped(4) + "-adobe-rgb.jpg";
        QFile plain(PhotoPath()), tagged(p);
        if (!plain.open(QIODevice::ReadOnly) || !tagged.open(QIODevice::WriteOnly)) std::abort();
        const QByteArray jpeg = plain.readAll();
        const QByteArray profile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
        const qsizetype length = 2 + 14 + profile.size();
        QByteArray segment("\xFF\xE2", 2);
        segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF));
        segment.append("ICC_PROFILE", 12).append('\1').append('\1').append(profile);
        tagged.write(jpeg.left(2) + segment + jpeg.mid(2));
        return p;
    }();
    return path;
}

const QString& PhotoPath() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString p = folder.filePath("photo-6000x4000.jpg");
        Bitmap picture = AllocateBitmap24(kWidth, kHeight);
        const ImageBuffer pixels = picture.Pixels();
        std::uint32_t noise = 12345;
        for (int r = 0; r < kHeight; ++r) {
            std::uint8_t* q = pixels.Bits + static_cast<std::ptrdiff_t>(r) * pixels.Pitch;
            for (int c = 0; c < kWidth * 3; ++c) {
                noise = noise * 1664525u + 1013904223u;
                q[c] = static_cast<std::uint8_t>(((c / 3 + r) & 255) / 2 + (noise >> 27));
            }
        }
        if (!SaveImage(picture, p.toStdString(), JpegSaveFlags(92)).Ok()) std::abort();
        return p;
    }();
    return path;
}

struct ShownWindow {
    QuietQuestions questions;
    std::unique_ptr<MainWindow> window = CreateProgramWindows(questions);

    ShownWindow() {
        window->show();
        QApplication::processEvents();
        window->SetPreviewSide(1024);  // the large preview, whatever the screen
    }
};

// The renders run on threads of their own: the window's events are handled until they end.
void WaitForRenders(MainWindow& window) {
    bool done = false;
    const QMetaObject::Connection ended = QObject::connect(&window, &MainWindow::RendersDone, [&] { done = true; });
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < 60000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QObject::disconnect(ended);
}

// Argument 1: the photo with an Adobe RGB profile, its pictures converted for the screen.
void BM_LoadPhoto(benchmark::State& state) {
    ShownWindow shown;
    const QString& path = state.range(0) != 0 ? AdobeRgbPhotoPath() : PhotoPath();
    for (auto _ : state)
        if (!shown.window->LoadPhotoFile(path)) state.SkipWithError("the photo did not load");
}
BENCHMARK(BM_LoadPhoto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// From "Load image" to the first picture of the photo on the screen: the first look
// from a scaled decode, while the photo itself is still being decoded.
void BM_LoadToFirstLook(benchmark::State& state) {
    ShownWindow shown;
    const QString& path = PhotoPath();
    QElapsedTimer clock;
    double seen = -1;
    QObject::connect(shown.window.get(), &MainWindow::FirstLookShown, [&] { seen = clock.nsecsElapsed() / 1e9; });
    for (auto _ : state) {
        seen = -1;
        clock.start();
        if (!shown.window->LoadPhotoFile(path)) state.SkipWithError("the photo did not load");
        if (seen < 0) state.SkipWithError("no first look was shown");
        state.SetIterationTime(seen);
    }
}
BENCHMARK(BM_LoadToFirstLook)->Unit(benchmark::kMillisecond)->UseManualTime();

// From "Load image" to "After" on the screen, "After" chosen as soon as the load returns.
void BM_LoadToAfter(benchmark::State& state) {
    ShownWindow shown;
    MainWindow& window = *shown.window;
    const QString& path = PhotoPath();
    auto* after = window.findChild<QRadioButton*>(QStringLiteral("AfterRadio"));
    QElapsedTimer clock;
    double firstLook = 0;
    QObject::connect(&window, &MainWindow::FirstLookShown, [&] { firstLook = clock.nsecsElapsed() / 1e9; });
    double sinceFirstLook = 0;
    for (auto _ : state) {
        window.findChild<QRadioButton*>(QStringLiteral("BeforeRadio"))->click();
        clock.start();
        if (!window.LoadPhotoFile(path)) state.SkipWithError("the photo did not load");
        after->click();
        WaitForRenders(window);
        const double seen = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seen);
        sinceFirstLook += seen - firstLook;
    }
    state.counters["after_first_look_ms"] =
        benchmark::Counter(sinceFirstLook * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadToAfter)->Unit(benchmark::kMillisecond)->UseManualTime();

// Notes the longest time the window goes without handling its input: one
// tick runs each time pending input is handled, and posts the next.
class InputTicker {
public:
    void Start() {
        Clock.start();
        Last = 0;
        Longest = 0;
        Running = true;
        Post();
    }
    void Stop() { Running = false; }
    double LongestGapMs() const { return Longest / 1e6; }

private:
    void Post() {
        QMetaObject::invokeMethod(
            &Context,
            [this] {
                if (!Running) return;
                const qint64 now = Clock.nsecsElapsed();
                Longest = std::max(Longest, now - Last);
                Last = now;
                Post();
            },
            Qt::QueuedConnection);
    }

    QObject Context;
    QElapsedTimer Clock;
    qint64 Last = 0;
    qint64 Longest = 0;
    bool Running = false;
};

// Arg: 1 nearest neighbour, 0 bicubic. A refresh of "After" that must render.
void BM_PreviewRefresh(benchmark::State& state) {
    ShownWindow shown;
    MainWindow& window = *shown.window;
    if (!window.LoadPhotoFile(PhotoPath())) state.SkipWithError("the photo did not load");
    (state.range(0) ? Options(window).NearestRadio : Options(window).BicubicRadio)->setChecked(true);
    window.findChild<QRadioButton*>(QStringLiteral("AfterRadio"))->click();
    WaitForRenders(window);
    InputTicker ticker;
    double longestGap = 0;
    for (auto _ : state) {
        window.Document().RenderPending = true;
        ticker.Start();
        window.RefreshPreview();
        WaitForRenders(window);
        ticker.Stop();
        longestGap = std::max(longestGap, ticker.LongestGapMs());
    }
    state.counters["longest_input_gap_ms"] = longestGap;
    state.counters["columns"] = window.AfterPicture().width();
    state.SetLabel(state.range(0) ? "nearest" : "bicubic");
}
BENCHMARK(BM_PreviewRefresh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A slider moved in the middle of a bicubic refresh: how long until the quick
// pass with the new value is in the preview area, and until the refresh has ended
// with a full preview of it.
void BM_ChangeDuringRefresh(benchmark::State& state) {
    ShownWindow shown;
    MainWindow& window = *shown.window;
    if (!window.LoadPhotoFile(PhotoPath())) state.SkipWithError("the photo did not load");
    Options(window).BicubicRadio->setChecked(true);
    window.findChild<QRadioButton*>(QStringLiteral("AfterRadio"))->click();
    QObject context;
    QElapsedTimer sinceChange;
    qint64 quickShown = 0;
    qint64 keyBefore = 0;
    double quickTotal = 0;
    int scale = 0;
    auto* scaleSlider = window.findChild<QSlider*>(QStringLiteral("ScaleSlider"));
    std::function<void()> tick = [&] {
        // Half-way through the columns of this iteration's render.
        if (!sinceChange.isValid() && window.AfterPicture().cacheKey() != keyBefore &&
            window.AfterPicture().pixel(window.AfterPicture().width() / 2, window.AfterPicture().height() / 2) !=
                0xff000000u) {
            scaleSlider->setValue(++scale % 40 + 1);
            sinceChange.start();
        } else if (sinceChange.isValid() && quickShown == 0 && window.AfterPicture().size() == window.QuickPassSize()) {
            quickShown = sinceChange.nsecsElapsed();
        }
        if (window.Activity() == WindowActivity::Previewing)
            QMetaObject::invokeMethod(&context, tick, Qt::QueuedConnection);
    };
    for (auto _ : state) {
        sinceChange.invalidate();
        quickShown = 0;
        keyBefore = window.AfterPicture().cacheKey();
        window.Document().RenderPending = true;
        QMetaObject::invokeMethod(&context, tick, Qt::QueuedConnection);
        window.RefreshPreview();
        if (!sinceChange.isValid() || quickShown == 0) {
            state.SkipWithError("the change did not arrive during the render");
            break;
        }
        state.SetIterationTime(sinceChange.nsecsElapsed() / 1e9);
        quickTotal += quickShown / 1e6;
    }
    state.counters["quick_pass_shown_ms"] = quickTotal / std::max<double>(1, state.iterations());
}
BENCHMARK(BM_ChangeDuringRefresh)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
