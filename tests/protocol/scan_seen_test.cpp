// What a scan that found nothing tells the installer to check.
#include "gtest_qt_print.h"
#include "protocol/scan_seen.h"

#include <gtest/gtest.h>

using namespace hb362;

// Each row gives the counts from one scan and the advice shown in the window and on the console,
// which must say the same thing.
TEST(ScanSeen, TheAdviceFollowsWhatThePortsWereLike) {
    struct Case {
        ScanSeen seen;
        const char* window;
        const char* console;
    };
    // From the rows, opened ports that gave no answer come first and get the busy count appended,
    // and busy or denied ports outrank missing ones.
    const Case cases[] = {
        {{0, 20, 0, 0, 0},
         "没有找到串口：请检查 USB 转串口线是否插好、驱动是否已安装。",
         "no serial port found: check that the USB-serial cable is plugged in and its driver "
         "installed"},
        {{0, 18, 2, 0, 0},
         "串口被其他程序占用：请关闭其他串口程序后再连接。",
         "the ports are held by another program: close it and try again"},
        {{0, 19, 0, 1, 0},
         "没有串口的使用权限：Linux 上请把当前用户加入 dialout 组并重新登录。",
         "no permission to open the ports: on Linux add the user to the dialout group and log "
         "in again"},
        {{2, 17, 1, 0, 0},
         "找到2个串口，但中控都没有应答：请检查串口线的接线和中控的电源。另有1个串口被其他程序占用"
         "。",
         "2 port(s) opened but no controller answered: check the wiring of the serial cable and "
         "the controller's power; 1 more port(s) are held by another program"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(connectAdvice(c.seen), QString::fromUtf8(c.window));
        EXPECT_EQ(connectAdviceForConsole(c.seen), QString::fromUtf8(c.console));
    }

    ScanSeen counted;
    // NoDevice and NotFound both count as missing, and None counts in none of the four tallies
    // checked.
    for (OpenFailure why : {OpenFailure::NoDevice, OpenFailure::NotFound, OpenFailure::Busy,
                            OpenFailure::NoPermission, OpenFailure::Other, OpenFailure::None})
        counted.count(why);
    EXPECT_EQ(counted.missing, 2);
    EXPECT_EQ(counted.busy, 1);
    EXPECT_EQ(counted.denied, 1);
    EXPECT_EQ(counted.other, 1);
}
