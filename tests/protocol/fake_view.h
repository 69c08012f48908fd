#pragma once

#include "params/blocks.h"
#include "protocol/controller_view.h"
#include "protocol/detector.h"

#include <QStringList>
#include <functional>
#include <optional>

// Records what the protocol asks of its window and answers every message box at once.
class FakeView : public hb362::ControllerView {
  public:
    QStringList messages;
    QStringList events; // everything, in order
    QList<bool> locks;
    std::optional<hb362::UnsendableCode> refused;
    QString caption;
    // Runs the scan at once, as a detection window would after loading.
    std::function<void(hb362::Detector&)> detection = [](hb362::Detector& d) {
        d.OpenPortNum_自动连接();
    };
    QStringList log;

    void showMessage(const QString& text) override {
        messages << text;
        events << "message " + text;
    }
    void showDetectionWindow(hb362::Detector& detector) override {
        events << "detect";
        QObject::connect(&detector, &hb362::Detector::logCleared, [this] { log.clear(); });
        QObject::connect(&detector, &hb362::Detector::logAppended,
                         [this](const QString& t) { log << t; });
        detection(detector);
    }
    void setMainWindowEnabled(bool enabled) override {
        events << QString("window %1").arg(enabled);
    }
    void setCaptionSuffix(const QString& suffix) override {
        caption = suffix;
        events << "caption " + suffix;
    }
    void showMainWindow() override { events << "show"; }
    void SetControlsEnabled(bool enabled) override {
        locks << enabled;
        events << QString("lock %1").arg(!enabled);
    }
    void showUploadedSet() override { events << "page 1"; }
    void showDownloadRefused(const hb362::UnsendableCode& code) override {
        refused = code;
        events << "refused";
    }
    void showInfraredCode(const QString& tail) override { events << "ir " + tail; }
    void showWallPanelCode(const QString& tail) override { events << "wall " + tail; }
    void showVersion(const QString& version) override { events << "version " + version; }
};
