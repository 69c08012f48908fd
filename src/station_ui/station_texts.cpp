/*
 * Turns station results, set-file read problems, unsendable codes, template contents and port
 * states into the Chinese words and colours the station window shows. Each function maps an enum
 * case to one text, filling in page numbers and captions from pageCaption() and baudCaption() and
 * values from the template. Block 0 is named as the system parameter block, and other pages by
 * number and caption.
 */
#include "station_texts.h"

#include "params/code_text.h"
#include "params/parameter_file.h"
#include "params/set_labels.h"
#include "protocol/station.h"

namespace hb362::station {

namespace {

QString blockWords(int page) {
    if (page == 0)
        return QStringLiteral("系统参数块");
    return QStringLiteral("第%1页“%2”").arg(page).arg(pageCaption(page));
}

} // namespace

QString failureWords(const StationResult& result) {
    using Failure = StationResult::Failure;
    switch (result.failure) {
    case Failure::None:
        return QString();
    case Failure::Version:
        return QStringLiteral("中控没有回答版本查询（F5 BB）");
    case Failure::Announce:
        return QStringLiteral("中控没有回答下载请求（F5 08）");
    case Failure::DownloadBlock:
        return QStringLiteral("%1未被中控确认").arg(blockWords(result.page));
    case Failure::ReadBack:
        return QStringLiteral("回读%1时数据不全").arg(blockWords(result.page));
    case Failure::Differs:
        // Only the number of differences is given here; differenceWords() spells them out.
        return QStringLiteral("回读后有%1项与模板不同").arg(result.differences.size());
    case Failure::Interrupted:
        return QStringLiteral("下载后被停止，未能校验");
    }
    return QString();
}

QString readProblemWords(const SetFileRead& read) {
    using Problem = SetFileRead::Problem;
    switch (read.problem) {
    case Problem::None:
        // No problem gives the empty text returned after the switch.
        break;
    case Problem::Missing:
        return QStringLiteral("文件不存在");
    case Problem::NotRegular:
        return QStringLiteral("不是普通文件（是文件夹、设备或管道）");
    case Problem::TooLarge:
        return QStringLiteral("文件太大，不是参数文件");
    case Problem::Unreadable:
        return QStringLiteral("无法读取，或文件不完整");
    case Problem::Format:
        // The parser's own message is appended only when it has one.
        if (read.formatError.isEmpty())
            return QStringLiteral("文件格式错误");
        return QStringLiteral("文件格式错误：") + read.formatError;
    }
    return QString();
}

QString refusalWords(const UnsendableCode& code, const ParameterValues& values) {
    switch (code.problem) {
    case CodeProblem::NotBaudRate:
        // baudSlot counts from 1, so slot 1 reads baudRates[0]; the list of usable rates from
        // baudTexts() follows the refused value.
        return QStringLiteral("%1“%2”不是可用的波特率（%3）")
            .arg(baudCaption(code.baudSlot), values.baudRates[code.baudSlot - 1],
                 baudTexts().join(QStringLiteral("、")));
    case CodeProblem::TooLong:
        return QStringLiteral("第%1页“%2”第%3项的码值超过8个字节（16位十六进制数字），中控无法保存")
            .arg(code.page)
            .arg(pageCaption(code.page))
            .arg(code.entry);
    case CodeProblem::NotHex:
    // NotHex and None both break out to the non-hex message after the switch, so even None yields
    // that text.
    case CodeProblem::None:
        break;
    }
    return QStringLiteral("第%1页“%2”第%3项的码值含有非十六进制字符")
        .arg(code.page)
        .arg(pageCaption(code.page))
        .arg(code.entry);
}

QString templateSummary(const ParameterValues& values) {
    QStringList counts;
    for (int page = 1; page <= kPages; ++page) {
        int set = 0;
        for (int entry = 1; entry <= kEntries; ++entry) {
            // A code counts as set when it holds anything besides white space; for example, three
            // pages with 5, 0 and 8 set codes read 5/0/8.
            if (!values.code(entry, page).trimmed().isEmpty())
                ++set;
        }
        counts << QString::number(set);
    }
    return QStringLiteral("波特率 %1 / %2 / %3　标志 %4、%5　各页码值 %6")
        .arg(values.baudRates[0], values.baudRates[1], values.baudRates[2])
        .arg(values.serialFlag)
        .arg(values.keyboardFlag)
        .arg(counts.join(QLatin1Char('/')));
}

TileLook stateLook(const PortState& state) {
    using Phase = PortState::Phase;
    switch (state.phase) {
    case Phase::Waiting:
        return {QStringLiteral("等待中控"), kWaitingGrey};
    case Phase::NoDevice:
        return {QStringLiteral("未接设备"), kWaitingGrey};
    case Phase::Busy:
        return {QStringLiteral("忙"), kBusyOrange};
    case Phase::Found:
        return {QStringLiteral("找到中控"), kWorkingYellow};
    case Phase::Downloading:
        // step is shown against a fixed total of 8.
        return {QStringLiteral("正在下载 %1/8").arg(state.step), kWorkingYellow};
    case Phase::Verifying:
        return {QStringLiteral("正在校验 %1/8").arg(state.step), kWorkingYellow};
    case Phase::Done:
        return {QString(), kWaitingGrey}; // the result stands
    case Phase::Stopped:
        return {QStringLiteral("已停止"), kWaitingGrey};
    }
    return {QString(), kWaitingGrey};
}

TileLook resultLook(const StationResult& result) {
    if (result.ok())
        return {QStringLiteral("完成 请更换"), kDoneGreen};
    return {QStringLiteral("失败：") + failureWords(result), kFailedRed};
}

} // namespace hb362::station

namespace hb362::station {

QString differenceWords(const StationResult& result) {
    QStringList parts;
    // Each difference becomes its place in words, then the expected and read-back values with
    // control characters escaped; the parts are joined with ；.
    for (const Difference& d : result.differences) {
        QString where;
        if (d.page > 0)
            where = QStringLiteral("第%1页“%2”第%3项")
                        .arg(d.page)
                        .arg(pageCaption(d.page))
                        .arg(d.entry);
        else if (d.where.startsWith(u"baud rate "))
            where = baudCaption(d.where.mid(10).toInt());
        else if (d.where == u"serial flag")
            where = QStringLiteral("中控到VOD串口标志");
        else if (d.where == u"keyboard flag")
            where = QStringLiteral("键盘标志");
        else
            where = d.where;
        parts << QStringLiteral("%1：应为“%2”，读回“%3”")
                     .arg(where, escapedControls(d.expected), escapedControls(d.actual));
    }
    return parts.join(QStringLiteral("；"));
}

} // namespace hb362::station
