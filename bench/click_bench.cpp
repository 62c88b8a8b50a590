// The make-tag click through the real main window on the offscreen platform:
// the body sits in the text widget, Com1 is clicked, and the clipboard ends up
// holding the assembled text. Reading the body out of the widget is measured
// alone beside it, since that is the part Make_Tag cannot make cheaper.
#include "ui/Tag_w.h"
#include "ui/controls.h"
#include "ui/platform.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>

#include <cstdint>

namespace {

using zorvik::ui::Tag_w;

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
Tag_w &window()
{
    static Tag_w *instance = [] {
        auto *w = new Tag_w;
        w->Cbx1->setEditText(QStringLiteral("DejaVu Sans"));
        w->Cbx2->setEditText(QStringLiteral("5"));
        w->chkBold->Set_Value(1);
        w->chkBR->Set_Value(1);
        w->tag.fc = " COLOR=#FF8000";
        w->show();
        return w;
    }();
    return *instance;
}

void BM_Click(benchmark::State &bench)
{
    Tag_w &w = window();
    w.Txt1->setPlainText(make_body(bench.range(0)));
    QCoreApplication::processEvents();
    for (auto _ : bench)
        w.Com1->click();
    const qsizetype held = QGuiApplication::clipboard()->text().size();
    if (held != w.Txt2.size() || held < bench.range(0))
        bench.SkipWithError("the clipboard does not hold the assembled text");
    bench.SetBytesProcessed(bench.iterations() * bench.range(0) * 2);
}

void BM_Read_Body(benchmark::State &bench)
{
    Tag_w &w = window();
    w.Txt1->setPlainText(make_body(bench.range(0)));
    QCoreApplication::processEvents();
    for (auto _ : bench) {
        // Read as the click reads it.
        QString body = w.Txt1->document()->toRawText();
        benchmark::DoNotOptimize(body.data());
    }
    bench.SetBytesProcessed(bench.iterations() * bench.range(0) * 2);
}

constexpr std::int64_t kMiB = 1024 * 1024;

// Sizes are in UTF-16 code units, as the widget holds them. A 1 Mi body still
// fits in the caches and 16 Mi does not, so 32 Mi shows whether the growth
// beyond that is linear.
BENCHMARK(BM_Click)->Arg(kMiB)->Arg(16 * kMiB)->Arg(32 * kMiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Read_Body)->Arg(kMiB)->Arg(16 * kMiB)->Arg(32 * kMiB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zorvik::ui::Use_Program_Look();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
