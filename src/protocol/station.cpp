/*
 * Runs the provisioning station. start() gives each watched port a StationWorker moved to its own
 * QThread, relays worker states as portChanged, writes each finished controller's row to the log
 * before announcing it, and counts ended workers so that stopped comes once every thread is
 * joined. The helpers turn a StationResult into failure and difference text, either through the
 * hb362-protocol catalogue or in the English source form the log keeps.
 */
#include "station.h"

#include "params/parameter_file.h"
#include "params/text_controls.h"
#include "station_worker.h"

#include <QCoreApplication>
#include <QThread>

namespace hb362 {

namespace {

// source (marked for the catalogue) in its language, or as written.
QString wording(const char* source, bool translated) {
    // QT_TRANSLATE_NOOP only marks the source for extraction; the catalogue lookup happens here,
    // and with translated false the UTF-8 source is used unchanged.
    return translated ? QCoreApplication::translate("hb362-protocol", source)
                      : QString::fromUtf8(source);
}

QString blockLabel(int page, bool translated) {
    // Page 0 names the system block; any other page is named by its number and its caption, for
    // example page 3 gives "page 3 (" + pageCaption(3) + ")".
    if (page == 0)
        return wording(QT_TRANSLATE_NOOP("hb362-protocol", "the system block"), translated);
    return wording(QT_TRANSLATE_NOOP("hb362-protocol", "page %1 (%2)"), translated)
        .arg(page)
        .arg(pageCaption(page));
}

} // namespace

QString failureText(const StationResult& result, bool translated) {
    using Failure = StationResult::Failure;
    // Each Failure maps to one sentence, whose placeholder takes the block label or the count of
    // differences; None gives an empty string.
    switch (result.failure) {
    case Failure::None:
        return QString();
    case Failure::Version:
        return wording(
            QT_TRANSLATE_NOOP("hb362-protocol", "no answer to the version request (F5 BB)"),
            translated);
    case Failure::Announce:
        return wording(
            QT_TRANSLATE_NOOP("hb362-protocol", "no answer to the download announcement (F5 08)"),
            translated);
    case Failure::DownloadBlock:
        return wording(QT_TRANSLATE_NOOP("hb362-protocol", "%1 not acknowledged"), translated)
            .arg(blockLabel(result.page, translated));
    case Failure::ReadBack:
        return wording(QT_TRANSLATE_NOOP("hb362-protocol", "read-back short at %1"), translated)
            .arg(blockLabel(result.page, translated));
    case Failure::Differs:
        return wording(QT_TRANSLATE_NOOP("hb362-protocol", "%1 fields differ after the download"),
                       translated)
            .arg(result.differences.size());
    case Failure::Interrupted:
        return wording(
            QT_TRANSLATE_NOOP("hb362-protocol", "stopped after the download, before the read-back"),
            translated);
    }
    // Reached only when failure holds a value outside the listed enumerators.
    return QString();
}

QString differencesText(const StationResult& result, bool translated) {
    QStringList parts;
    // One part per field. Translated text passes the place through translatedPlace, while the log
    // keeps d.where raw; both values have their control characters escaped.
    for (const Difference& d : result.differences)
        parts << wording(QT_TRANSLATE_NOOP("hb362-protocol", "%1: expected \"%2\" got \"%3\""),
                         translated)
                     .arg(translated ? translatedPlace(d) : d.where, escapedControls(d.expected),
                          escapedControls(d.actual));
    // The separator follows the same choice, so English log text never takes a translated
    // separator.
    return parts.join(translated ? QCoreApplication::translate("hb362-protocol", "; ")
                                 : QStringLiteral("; "));
}

Station::Station(const ParameterValues& templateSet, const QString& templateName,
                 const EntryNames& names, QObject* parent)
    : QObject(parent), template_(templateSet), templateName_(templateName), names_(names) {
    // Registering these types lets PortState and StationResult travel in the queued signals that
    // cross from the worker threads.
    qRegisterMetaType<hb362::PortState>();
    qRegisterMetaType<hb362::StationResult>();
}

Station::~Station() {
    // Every worker is asked to stop before any thread is waited on, so they all wind down
    // together; waiting first would block on a run() that was never told to end.
    for (auto& worker : workers_)
        worker->requestStop();
    for (auto& thread : threads_)
        thread->wait();
    // Their threads have ended: nothing runs in them any more.
    workers_.clear();
}

bool Station::openLog(const QString& path, QString* why) {
    return log_.open(path, why);
}

void Station::start(const QList<Port>& ports) {
    for (const Port& port : ports) {
        // workers_[i] and threads_[i] are pushed together, so the same index pairs a worker with
        // its thread; both stay owned here.
        auto thread = std::make_unique<QThread>();
        auto owned = std::make_unique<StationWorker>(port.number, port.device, template_, names_);
        StationWorker* worker = owned.get();
        worker->moveToThread(thread.get());
        // Queued: run() then turns inside the thread's own event loop.
        connect(thread.get(), &QThread::started, worker, &StationWorker::run, Qt::QueuedConnection);
        connect(worker, &StationWorker::stateChanged, this, &Station::portChanged);
        connect(worker, &StationWorker::finished, this, &Station::onFinished);
        connect(worker, &StationWorker::ended, this, &Station::onEnded);
        // The worker's life ends with its run(): its thread ends with it.
        connect(worker, &StationWorker::ended, thread.get(), &QThread::quit, Qt::DirectConnection);
        workers_.push_back(std::move(owned));
        threads_.push_back(std::move(thread));
        // running_ counts workers whose ended signal has not yet arrived; onEnded counts it down.
        ++running_;
    }
    // Threads start only after every connection is made, so no started or ended signal can be
    // missed.
    for (auto& thread : threads_)
        thread->start();
}

void Station::stop() {
    // Workers stay until every thread has ended, so asking twice is harmless.
    for (auto& worker : workers_)
        worker->requestStop();
    // With nothing running, no onEnded will come to send stopped, so it is sent here at once.
    if (running_ == 0)
        emit stopped();
}

void Station::onEnded() {
    // Only the last worker to end goes past this point: it joins every thread, then frees workers
    // and threads, which makes running() false.
    if (--running_ > 0)
        return;
    for (auto& thread : threads_)
        thread->wait();
    workers_.clear();
    threads_.clear();
    emit stopped();
}

QStringList Station::logRow(const StationResult& r) const {
    // The log is data: its words stay English whatever the language of the messages.
    QString outcome =
        r.ok() ? QStringLiteral("ok") : QStringLiteral("failed: ") + failureText(r, false);
    // Re-expressing the time at its own offset makes the ISO text carry an explicit offset instead
    // of a bare local time.
    return {r.finished.toOffsetFromUtc(r.finished.offsetFromUtc()).toString(Qt::ISODate),
            QString::number(r.port),
            r.device,
            r.baud,
            escapedControls(r.version),
            templateName_,
            r.sha256,
            outcome,
            differencesText(r, false),
            QString::number(r.seconds, 'f', 2)};
}

void Station::onFinished(const StationResult& result) {
    QString why;
    bool written = true;
    // Without an open log, written stays true and why stays empty; a failed append gives false
    // with its reason, and the result is announced either way.
    if (log_.isOpen())
        written = log_.append(logRow(result), &why);
    emit controllerFinished(result, written, why);
}

} // namespace hb362
