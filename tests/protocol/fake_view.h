/*
 * Stands in for the controller's window in protocol tests. Every view call, and after attach every
 * controller signal, is appended to events as a short string, while messages, locks, refused and
 * caption keep the details. showMessage returns at once. showDetectionWindow mirrors the
 * detector's log into log and then runs detection, which tests can replace to drive the scan
 * themselves; attach must run before the controller acts, or its early signals go unrecorded.
 */
#pragma once

#include "params/blocks.h"
#include "protocol/controller.h"
#include "protocol/controller_view.h"
#include "protocol/detector.h"

#include <QStringList>
#include <functional>
#include <optional>

// Records what the protocol asks of its window and what its controller tells, and
// answers every message box at once.
class FakeView : public hb362::ControllerView {
  public:
    QStringList messages;
    QStringList events; // everything, in order
    // The raw enabled values in call order; events records the opposite, so "lock 1" means the
    // controls were locked.
    QList<bool> locks;
    // Empty until downloadRefused arrives; holds the last code refused.
    std::optional<hb362::UnsendableCode> refused;
    QString caption;
    // Runs the scan at once, as a detection window would after loading.
    std::function<void(hb362::Detector&)> detection = [](hb362::Detector& d) {
        // By default the scan starts as soon as the window is shown.
        d.OpenPortNum_自动连接();
    };
    QStringList log;

    // Records the controller's signals too.
    void attach(hb362::Controller& c) {
        using hb362::Controller;
        QObject::connect(&c, &Controller::mainWindowEnabled,
                         [this](bool enabled) { events << QString("window %1").arg(enabled); });
        QObject::connect(&c, &Controller::mainWindowShown, [this] { events << "show"; });
        QObject::connect(&c, &Controller::captionChanged, [this](const QString& suffix) {
            caption = suffix;
            events << "caption " + suffix;
        });
        // Recorded as "page 1", the event the upload tests expect once the set has arrived.
        QObject::connect(&c, &Controller::uploadedSetReady, [this] { events << "page 1"; });
        QObject::connect(&c, &Controller::downloadRefused,
                         [this](const hb362::UnsendableCode& code) {
                             refused = code;
                             events << "refused";
                         });
        QObject::connect(&c, &Controller::infraredCode,
                         [this](const QString& tail) { events << "ir " + tail; });
        QObject::connect(&c, &Controller::wallPanelCode,
                         [this](const QString& tail) { events << "wall " + tail; });
        QObject::connect(&c, &Controller::versionReceived,
                         [this](const QString& version) { events << "version " + version; });
    }

    void showMessage(const QString& text) override {
        messages << text;
        events << "message " + text;
    }
    void showDetectionWindow(hb362::Detector& detector) override {
        events << "detect";
        // Connected on every call, so each detector shown feeds the same log.
        QObject::connect(&detector, &hb362::Detector::logCleared, [this] { log.clear(); });
        QObject::connect(&detector, &hb362::Detector::logAppended,
                         [this](const QString& t) { log << t; });
        detection(detector);
    }
    void SetControlsEnabled(bool enabled) override {
        locks << enabled;
        // Inverted so that disabling the controls reads as "lock 1".
        events << QString("lock %1").arg(!enabled);
    }
};
