// hb362-station-screenshot SIM MID.png END.png
//
// Saves the station window mid-run and at the end, against three simulated
// controllers (SIM is hb362-sim) in a scratch folder: one byte-exact and quick, one
// that refuses page 3, one at the line's pace. MID.png: three tiles in three states
// (done, failed, halfway through the download); END.png: once the slow one is done too.
// scripts/screenshot.sh runs it under a virtual X server.
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "station_ui/station_texts.h"
#include "station_ui/station_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using hb362::station::PortTile;
using hb362::station::StationWindow;

namespace {

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs events until done() or the deadline.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        settle(20);
    return done();
}

// A simulator and its device path (the first line it prints).
std::unique_ptr<QProcess> startSim(const QString& sim, const QStringList& options,
                                   QString* device) {
    auto process = std::make_unique<QProcess>();
    process->start(sim, options);
    if (!process->waitForStarted(5000) || !waitFor([&] { return process->canReadLine(); }, 5000))
        return nullptr;
    *device = QString::fromLocal8Bit(process->readLine()).trimmed();
    return process;
}

bool colourIs(const StationWindow& w, int port, const QColor& color) {
    const auto* tile = w.findChild<PortTile*>(QStringLiteral("tile%1").arg(port));
    return tile && tile->color() == color;
}

bool save(QWidget& window, const QString& path) {
    if (window.grab().save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: hb362-station-screenshot SIM MID.png END.png\n");
        return 2;
    }
    // Absolute: the run works in a scratch folder.
    const QString sim = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString midPicture = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString endPicture = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    const QList<QStringList> kinds{
        {}, {QStringLiteral("--nak-block"), QStringLiteral("3")}, {QStringLiteral("--pace")}};
    std::vector<std::unique_ptr<QProcess>> sims;
    QByteArray portTable;
    for (int i = 0; i < kinds.size(); ++i) {
        QString device;
        sims.push_back(startSim(sim, kinds[i], &device));
        if (!sims.back()) {
            std::fprintf(stderr, "hb362-sim did not start\n");
            return 1;
        }
        portTable += QStringLiteral("COM%1=%2\r\n").arg(i + 1).arg(device).toLocal8Bit();
    }
    QFile table(QStringLiteral("name.n"));
    if (!table.open(QIODevice::WriteOnly) || table.write(portTable) < 0)
        return 1;
    table.close();

    hb362::ParameterValues room;
    room.baudRates = {QStringLiteral("19200"), QStringLiteral("9600"), QStringLiteral("4800")};
    room.serialFlag = 1;
    room.code(1, 1) = QStringLiteral("01 02 03 04 ");
    room.code(2, 1) = QStringLiteral("01 02 03 05 ");
    room.code(5, 3) = QStringLiteral("AA 55 10 ");
    const QString file = dir.filePath(QStringLiteral("301房.HB362"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(hb362::toGbk(hb362::composeParameterFile(room)).value_or(QByteArray())) <= 0)
        return 1;
    f.close();

    StationWindow window({file, true, QString(), dir.filePath(QStringLiteral("station.ini"))});
    window.show();
    window.activateWindow();
    using namespace hb362::station;
    const bool mid = waitFor(
        [&] {
            const auto* slow = window.findChild<PortTile*>(QStringLiteral("tile3"));
            return colourIs(window, 1, kDoneGreen) && colourIs(window, 2, kFailedRed) && slow &&
                   (slow->word().startsWith(u"正在校验") ||
                    (slow->word().startsWith(u"正在下载") && slow->word().mid(5, 1).toInt() >= 4));
        },
        30000);
    if (!mid || !save(window, midPicture))
        return 1;
    if (!waitFor([&] { return colourIs(window, 3, kDoneGreen); }, 60000) ||
        !save(window, endPicture))
        return 1;
    window.stopWatching();
    waitFor([&] { return !window.running(); }, 20000);
    for (auto& process : sims) {
        process->write("quit\n");
        process->waitForFinished(3000);
    }
    return 0;
}
