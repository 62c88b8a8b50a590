// The make-tag click through the real main window on the offscreen platform:
// the body sits in the text widget, the make-tag button is clicked, and the clipboard ends up
// holding the assembled text. Reading the body out of the widget is measured
// alone beside it, since that is the part make_tag cannot make cheaper.
#include "core/utf8.h"
#include "desktop/program_look.h"
#include "textbox/body_edit.h"
#include "windows/check_box.h"
#include "windows/main_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using zorvik::ui::MainWindow;

template <class T>
T *control(const MainWindow &w, const char *name)
{
    return w.findChild<T *>(QLatin1String(name));
}

// Mixed ASCII, Japanese text, an emoji and a line break every 60 characters
// or so, as a long pasted post would hold.
QString make_body(qsizetype size)
{
    const QString line = QString::fromUtf8("こんにちは、Zorvik の掲示板へようこそ！ <b>&amp;</b> 😀\n");
    QString body;
    body.reserve(size);
    while (body.size() + line.size() <= size)
        body += line;
    body += QString(size - body.size(), QLatin1Char('x'));
    return body;
}

// One window for all sizes: each benchmark sets its body once.
MainWindow &window()
{
    static MainWindow *instance = [] {
        auto *w = new MainWindow;
        control<QComboBox>(*w, "faceBox")->setEditText(QStringLiteral("DejaVu Sans"));
        control<QComboBox>(*w, "sizeBox")->setEditText(QStringLiteral("5"));
        control<zorvik::ui::CheckBox>(*w, "boldButton")->setValue(zorvik::Check::on);
        control<zorvik::ui::CheckBox>(*w, "lineBreakBox")->setValue(zorvik::Check::on);
        w->show();
        return w;
    }();
    return *instance;
}

void BM_click(benchmark::State &bench)
{
    MainWindow &w = window();
    control<zorvik::ui::BodyEdit>(w, "bodyEdit")->setPlainText(make_body(bench.range(0)));
    QCoreApplication::processEvents();
    QPushButton *makeTag = control<QPushButton>(w, "makeTagButton");
    for (auto _ : bench)
        makeTag->click();
    const qsizetype held = QGuiApplication::clipboard()->text().size();
    if (held != w.lastTag().size() || held < bench.range(0))
        bench.SkipWithError("the clipboard does not hold the assembled text");
    bench.SetBytesProcessed(bench.iterations() * bench.range(0) * 2);
}

void BM_convert_body(benchmark::State &bench)
{
    zorvik::ui::BodyEdit *body = control<zorvik::ui::BodyEdit>(window(), "bodyEdit");
    body->setPlainText(make_body(bench.range(0)));
    QCoreApplication::processEvents();
    for (auto _ : bench) {
        // Converted as the click converts it, straight out of the box.
        const std::vector<std::u16string_view> pieces = body->bodyPieces();
        QByteArray bytes;
        bytes.resize(qsizetype(zorvik::utf8_size_bound(std::size_t(body->model().size()))));
        bytes.resize(zorvik::write_utf8(pieces, bytes.data()) - bytes.constData());
        bytes.squeeze();
        benchmark::DoNotOptimize(bytes.data());
    }
    bench.SetBytesProcessed(bench.iterations() * bench.range(0) * 2);
}

constexpr std::int64_t kMiB = 1024 * 1024;

// Shift+Up from the end of a long line just pasted and edited there, whose
// last rows lie in a short last region: the rows above are in a region not
// yet laid out. A line of 4 Mi characters, as in the real window's 64 MiB
// body of four lines. The second argument is the pause, in ms, before the
// first Shift+Up, as a user's between keys.
void BM_select_up_after_an_edit(benchmark::State &bench)
{
    zorvik::ui::BodyEdit *body = control<zorvik::ui::BodyEdit>(window(), "bodyEdit");
    const QString words =
        QString::fromUtf8("日本語のテキスト Zorvik ") + QString(31, QLatin1Char('x')) + QLatin1Char('y');
    QString line;
    const qsizetype size = bench.range(0) + 40;
    line.reserve(size);
    while (line.size() + words.size() <= size)
        line += words;
    line += QString(size - line.size(), QLatin1Char('x'));
    body->setFocus();
    for (auto _ : bench) {
        bench.PauseTiming();
        body->setPlainText(line);
        QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(body, Qt::Key_A);
        body->repaint();
        if (bench.range(1) > 0)
            QTest::qWait(int(bench.range(1)));
        bench.ResumeTiming();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(body, Qt::Key_Up, Qt::ShiftModifier);
            body->repaint();
        }
    }
    if (body->selectedText().isEmpty())
        bench.SkipWithError("Shift+Up selected nothing");
}

// Sizes are in UTF-16 code units, as the widget holds them. A 1 Mi body still
// fits in the caches and 16 Mi does not, so 32 Mi shows whether the growth
// beyond that is linear.
BENCHMARK(BM_click)->Arg(kMiB)->Arg(16 * kMiB)->Arg(32 * kMiB)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each iteration sets the line and pauses outside the timing, which Google
// Benchmark does not count when it chooses how many to run: a fixed few.
BENCHMARK(BM_select_up_after_an_edit)
    ->Args({4 * kMiB, 0})
    ->Args({4 * kMiB, 100})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_convert_body)->Arg(kMiB)->Arg(16 * kMiB)->Arg(32 * kMiB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zorvik::ui::useProgramLook();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
