#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace hb362::cli {

enum class Command { None, Detect, Upload, Download, Monitor, Show, Diff, Convert, Provision };

struct Options {
    Command command = Command::None;
    std::optional<int> port; // --port N: skip the scan
    QString device;          // --device PATH: skip the scan, this device
    QList<int> ports;        // provision: every --port N, in order
    int count = 0;           // provision --count N: end after N controllers (0: never)
    QString log;             // provision --log FILE.csv
    QString file;            // upload: -o FILE; download, show: FILE; diff: A; convert: IN
    QString second;          // diff: B; convert: OUT
    bool verify = false;     // download --verify
    bool json = false;       // show --format json
    bool sequential = false; // --sequential: one port after another, as the window scans
    bool lossy = false;      // convert --lossy: convert text GBK cannot decode anyway
    bool help = false;
    bool version = false; // --version
};

struct ParsedOptions {
    Options options;
    QString error; // not empty: bad usage, say this
};

// Reads the arguments after the program name.
ParsedOptions parseOptions(const QStringList& arguments);

// The text of --help.
QString helpText();

} // namespace hb362::cli
