/*
 * Tallies why the ports of a scan would not open, and turns the tallies into one hint for a scan
 * that found no controller. The Chinese hint is for the window, and the console hint goes through
 * the hb362-protocol catalogue. count() files each OpenFailure under one counter. Both advice
 * functions pick a single cause with causeOf and, when silent ports lead, add how many other ports
 * were busy.
 */
#include "scan_seen.h"

#include <QCoreApplication>

namespace hb362 {

namespace {

enum class Cause { Silent, Busy, Denied, NoPort };

// The likeliest cause, in the order an installer would check: ports that opened
// but stayed silent first (the cable or the controller), then ports held elsewhere,
// then rights, then no port at all.
Cause causeOf(const ScanSeen& seen) {
    // A silent port outranks every failure to open. For example, probed 1 and busy 3 gives Silent,
    // and the three busy ports appear only in the appended note.
    if (seen.probed > 0)
        return Cause::Silent;
    if (seen.busy > 0)
        return Cause::Busy;
    if (seen.denied > 0)
        return Cause::Denied;
    // Ports counted only as missing or other never pick a cause of their own, so they fall through
    // to NoPort.
    return Cause::NoPort;
}

} // namespace

void ScanSeen::count(OpenFailure why) {
    switch (why) {
    // None is not counted here; the number of ports that opened and stayed silent is kept in
    // probed, which count() never touches.
    case OpenFailure::None:
        break;
    case OpenFailure::NoDevice:
    case OpenFailure::NotFound:
    case OpenFailure::TimedOut: // hangs, as a Bluetooth port whose device is away
        ++missing;
        break;
    case OpenFailure::Busy:
        ++busy;
        break;
    case OpenFailure::NoPermission:
        ++denied;
        break;
    case OpenFailure::Other:
        ++other;
        break;
    }
}

QString connectAdvice(const ScanSeen& seen) {
    QString advice;
    switch (causeOf(seen)) {
    case Cause::Silent:
        advice = QStringLiteral("找到%1个串口，但中控都没有应答：请检查串口线的接线和中控的电源。")
                     .arg(seen.probed);
        break;
    case Cause::Busy:
        advice = QStringLiteral("串口被其他程序占用：请关闭其他串口程序后再连接。");
        break;
    case Cause::Denied:
        advice = QStringLiteral("没有串口的使用权限：Linux 上请把当前用户加入 dialout "
                                "组并重新登录。");
        break;
    case Cause::NoPort:
        advice = QStringLiteral("没有找到串口：请检查 USB 转串口线是否插好、驱动是否已安装。");
        break;
    }
    // The busy count is appended only to the Silent text, because the Busy text already speaks for
    // busy ports when none was probed. For example, probed 2 and busy 1 gives the silent sentence
    // with 2, then the note with 1.
    if (causeOf(seen) == Cause::Silent && seen.busy > 0)
        advice += QStringLiteral("另有%1个串口被其他程序占用。").arg(seen.busy);
    return advice;
}

QString connectAdviceForConsole(const ScanSeen& seen) {
    QString advice;
    switch (causeOf(seen)) {
    case Cause::Silent:
        advice = QCoreApplication::translate(
                     "hb362-protocol", "%1 port(s) opened but no controller answered: check the "
                                       "wiring of the serial cable and the controller's power")
                     .arg(seen.probed);
        break;
    case Cause::Busy:
        advice = QCoreApplication::translate(
            "hb362-protocol", "the ports are held by another program: close it and try again");
        break;
    case Cause::Denied:
        advice = QCoreApplication::translate(
            "hb362-protocol", "no permission to open the ports: on Linux add the user to the "
                              "dialout group and log in again");
        break;
    case Cause::NoPort:
        advice = QCoreApplication::translate(
            "hb362-protocol", "no serial port found: check that the USB-serial cable is "
                              "plugged in and its driver installed");
        break;
    }
    // Same rule and order as connectAdvice, so the window and the console always name the same
    // cause.
    if (causeOf(seen) == Cause::Silent && seen.busy > 0)
        advice += QCoreApplication::translate("hb362-protocol",
                                              "; %1 more port(s) are held by another program")
                      .arg(seen.busy);
    return advice;
}

} // namespace hb362
