#include "detector.h"

#include "params/settings_file.h"
#include "port_probe.h"
#include "scan_order.h"
#include "serial/device_thread.h"
#include "serial/port_table.h"
#include "serial/waits.h"
#include "wire_commands.h"

#include <QTimer>

#include <memory>
#include <vector>

namespace hb362 {

Detector::Detector(QObject* parent) : QObject(parent) {}

void Detector::cancel() {
    cancelled_ = true;
    if (current_)
        current_->stop();
    if (waitLoop_)
        waitLoop_->quit();
    finish();
}

void Detector::finish() {
    if (finished_)
        return;
    finished_ = true;
    emit scanFinished();
}

void Detector::scan(std::optional<int> only) {
    if (allAtOnce_ && !only) {
        scanAllAtOnce();
        return;
    }
    emit logCleared();
    const SettingsMap portTable = readAllSettings(kSettingsFile);
    QList<int> numbers;
    if (only) {
        numbers << *only;
    } else {
        for (int p = kFirstPortNumber; p <= kLastPortNumber; ++p)
            numbers << p;
    }
    if (scanInTurn(numbers, portTable))
        return;
    // Only when 1 to 20 found nothing: the ports past 20 that are there.
    if (!only && !cancelled_ && scanInTurn(portsPast20(portTable), portTable))
        return;
    if (!cancelled_)
        verdict_.ConnectStatus = DetectionStatus::NothingFound;
    finish();
}

bool Detector::scanInTurn(const QList<int>& numbers, const QHash<QString, QString>& portTable) {
    for (const int p : numbers) {
        if (cancelled_)
            break;
        PortProbe probe(p);
        current_ = &probe;
        const bool opened = probe.open(portTable);
        if (cancelled_ || !opened) {
            current_ = nullptr;
            if (cancelled_)
                break;
            seen_.count(probe.link().lastOpenFailure());
            emit portSkipped(p, probe.link().lastOpenFailure(), probe.link().lastOpenError());
            continue;
        }
        const PortProbe::State end = probeInTurn(probe);
        current_ = nullptr;
        if (end == PortProbe::State::Answered) {
            found(probe);
            return true;
        }
        // A port that refuses a rate ends the whole scan without a verdict.
        if (end == PortProbe::State::Failed)
            cancelled_ = true;
        ++seen_.probed;
    }
    return false;
}

PortProbe::State Detector::probeInTurn(PortProbe& probe) {
    qsizetype logged = 0;
    // Passing a piece on may let events run, and the probe go on meanwhile: the
    // counter moves before each piece goes out, so a nested call takes the next one.
    auto passOn = [this, &probe, &logged] {
        while (logged < probe.log().size())
            emit logAppended(probe.log()[logged++]);
    };
    QEventLoop loop;
    waitLoop_ = &loop;
    connect(&probe, &PortProbe::changed, &loop, [&] {
        passOn();
        if (probe.done())
            loop.quit();
    });
    probe.start();
    passOn();
    if (!probe.done() && !cancelled_)
        loop.exec();
    waitLoop_ = nullptr;
    probe.stop();
    passOn();
    return probe.state();
}

void Detector::found(const PortProbe& winner) {
    verdict_.FoundPort = winner.portNumber();
    verdict_.ConnectStatus = DetectionStatus::Found;
    pumpEvents();
    verdict_.VodBaud = winner.answeredRate();
    DelayMs(commands::kFoundPauseMs);
    finish();
}

namespace {

PortOutcome outcomeOf(const PortProbe* probe) {
    if (!probe)
        return PortOutcome::NotOpened;
    switch (probe->state()) {
    case PortProbe::State::Answered:
        return PortOutcome::Answered;
    case PortProbe::State::Failed:
        return PortOutcome::Failed;
    case PortProbe::State::NoAnswer:
    case PortProbe::State::Stopped:
        return PortOutcome::NoAnswer;
    case PortProbe::State::Idle:
    case PortProbe::State::Probing:
        break;
    }
    return PortOutcome::Probing;
}

} // namespace

void Detector::scanAllAtOnce() {
    emit logCleared();
    // Every port number in order: a probe for each port that opened, nothing for
    // one that did not (its failure is told in its place in the order).
    struct Slot {
        int portNumber;
        std::unique_ptr<PortProbe> probe;
        OpenFailure why = OpenFailure::None;
        QString error;
        qsizetype logged = 0; // pieces of its log passed on
    };
    const SettingsMap portTable = readAllSettings(kSettingsFile);
    // Every port opens at the same time, each in a thread of its own: a port that
    // hangs in its open costs the scan one deadline, not one for each such port.
    std::vector<std::unique_ptr<PortProbe>> opening;
    for (int p = kFirstPortNumber; p <= kLastPortNumber; ++p) {
        opening.push_back(std::make_unique<PortProbe>(p));
        opening.back()->startOpen(portTable);
    }
    {
        QEventLoop opened;
        waitLoop_ = &opened;
        auto pending = [&opening] {
            for (const auto& probe : opening) {
                if (probe->link().openPending())
                    return true;
            }
            return false;
        };
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &opened, &QEventLoop::quit);
        for (const auto& probe : opening) {
            connect(&probe->link(), &SerialLink::openEnded, &opened, [&] {
                if (!pending())
                    opened.quit();
            });
        }
        // endOpen() takes an answer that has come without waiting, and gives up the
        // ports still opening once the deadline counted from their start has passed.
        if (pending() && !cancelled_) {
            deadline.start(kDeviceCallDeadlineMs);
            opened.exec();
        }
        waitLoop_ = nullptr;
    }
    std::vector<Slot> ports;
    for (auto& probe : opening) {
        if (cancelled_)
            break;
        const int p = probe->portNumber();
        if (probe->link().endOpen()) {
            ++seen_.probed;
            ports.push_back({p, std::move(probe), OpenFailure::None, QString(), 0});
        } else {
            seen_.count(probe->link().lastOpenFailure());
            ports.push_back(
                {p, nullptr, probe->link().lastOpenFailure(), probe->link().lastOpenError(), 0});
        }
    }
    opening.clear();

    QEventLoop loop;
    waitLoop_ = &loop;
    std::size_t head = 0; // the first port whose log is not yet all passed on
    const PortProbe* winner = nullptr;
    bool failed = false;
    bool passing = false;
    bool again = false;
    // Passes on the log in port order and decides (decideScan) once the ports before
    // an answer (or a failure) have all finished. Sending inside a probe lets events
    // run, so this can be reached again while it runs; the outer call then goes round
    // again.
    auto passOn = [&] {
        if (passing) {
            again = true;
            return;
        }
        passing = true;
        do {
            again = false;
            if (winner || failed || cancelled_)
                break;
            std::vector<PortOutcome> outcomes;
            for (const Slot& slot : ports)
                outcomes.push_back(outcomeOf(slot.probe.get()));
            const ScanDecision decision = decideScan(outcomes);
            if (decision.stopFrom) {
                for (std::size_t j = *decision.stopFrom; j < ports.size(); ++j) {
                    if (ports[j].probe)
                        ports[j].probe->stop();
                }
            }
            // The log up to the port that decides or is still probing, in port order.
            // Passing it on lets events run: a later round sees what changed meanwhile.
            for (; head < ports.size() && head <= decision.current && !cancelled_; ++head) {
                Slot& slot = ports[head];
                if (!slot.probe) {
                    emit portSkipped(slot.portNumber, slot.why, slot.error);
                    continue;
                }
                const QStringList& log = slot.probe->log();
                while (slot.logged < log.size())
                    emit logAppended(log[slot.logged++]);
                if (head == decision.current)
                    break;
            }
            if (cancelled_)
                break;
            if (decision.winner && head == *decision.winner)
                winner = ports[head].probe.get();
            else if (decision.failed && head == decision.current)
                failed = true;
        } while (again);
        passing = false;
        if (winner || failed || cancelled_ || head >= ports.size())
            loop.quit();
    };
    for (Slot& slot : ports) {
        if (slot.probe)
            connect(slot.probe.get(), &PortProbe::changed, &loop, passOn);
    }
    for (Slot& slot : ports) {
        if (slot.probe && !cancelled_ && !winner && !failed)
            slot.probe->start();
    }
    passOn();
    if (!winner && !failed && !cancelled_ && head < ports.size())
        loop.exec();
    waitLoop_ = nullptr;
    for (Slot& slot : ports) {
        if (slot.probe)
            slot.probe->stop();
    }

    if (winner) {
        found(*winner);
        return;
    }
    if (!failed && !cancelled_) {
        // Only when 1 to 20 found nothing: the ports past 20 that are there, in turn.
        if (scanInTurn(portsPast20(portTable), portTable))
            return;
        if (!cancelled_)
            verdict_.ConnectStatus = DetectionStatus::NothingFound;
    }
    finish();
}

} // namespace hb362
