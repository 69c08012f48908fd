<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>hb362-cli</name>
    <message>
        <source>no controller answered on port %1</source>
        <translation>串口%1上没有中控应答</translation>
    </message>
    <message>
        <source>no controller answered on ports %1 to %2</source>
        <translation>串口%1到%2上都没有中控应答</translation>
    </message>
    <message>
        <source>controller on %1, answering at %2 baud</source>
        <translation>找到中控：%1，波特率 %2</translation>
    </message>
    <message>
        <source>port %1</source>
        <translation>串口%1</translation>
    </message>
    <message>
        <source>port %1 (%2)</source>
        <translation>串口%1（%2）</translation>
    </message>
    <message>
        <source>%1: does not exist</source>
        <translation>%1：不存在</translation>
    </message>
    <message>
        <source>%1: busy, another program has it open</source>
        <translation>%1：被占用，另一个程序正在使用它</translation>
    </message>
    <message>
        <source>%1: does not open in time</source>
        <translation>%1：未能及时打开（端口没有响应）</translation>
    </message>
    <message>
        <source>%1: no permission to open it; on Linux add your user to the serial group (sudo usermod -aG dialout &quot;$USER&quot;) and log in again</source>
        <translation>%1：没有打开它的权限；Linux 上请把当前用户加入串口组（sudo usermod -aG dialout &quot;$USER&quot;），然后重新登录</translation>
    </message>
    <message>
        <source>%1: cannot be opened</source>
        <translation>%1：无法打开</translation>
    </message>
    <message>
        <source>%1: cannot be opened (%2)</source>
        <translation>%1：无法打开（%2）</translation>
    </message>
    <message>
        <source>%1: %2/%3 blocks</source>
        <translation>%1：%2/%3 块</translation>
    </message>
    <message>
        <source>port %1: does not exist</source>
        <translation>串口%1：不存在</translation>
    </message>
    <message>
        <source>ports %1 to %2: do not exist</source>
        <translation>串口%1到%2：不存在</translation>
    </message>
    <message>
        <source>page %1 (%2) entry %3</source>
        <translation>第%1页（%2）第%3项</translation>
    </message>
    <message>
        <source>is longer than %1 bytes (%2 digits), more than the controller keeps</source>
        <translation>超过%1字节（%2位数字），中控存不下</translation>
    </message>
    <message>
        <source>holds a character that is not a hexadecimal digit</source>
        <translation>含有不是十六进制数字的字符</translation>
    </message>
    <message>
        <source> &quot;%1…&quot; (%2 characters)</source>
        <translation> &quot;%1…&quot;（共%2个字符）</translation>
    </message>
    <message>
        <source>%1: the code%2 %3</source>
        <translation>%1：代码%2 %3</translation>
    </message>
    <message>
        <source>nothing was sent to the controller</source>
        <translation>没有向中控发送任何数据</translation>
    </message>
    <message>
        <source>the controller may hold part of the new set and part of its old one; download the file again</source>
        <translation>中控里可能一部分是新参数、一部分是旧参数；请重新下载该文件</translation>
    </message>
    <message>
        <source>the controller holds the whole new set</source>
        <translation>中控已保存全部新参数</translation>
    </message>
    <message>
        <source>the controller&apos;s set was not changed</source>
        <translation>中控的参数没有改变</translation>
    </message>
    <message>
        <source>%1 was interrupted by %2: %3</source>
        <translation>%1被 %2 中断：%3</translation>
    </message>
    <message>
        <source>... (%1 bytes) </source>
        <translation>……（共%1字节）</translation>
    </message>
    <message>
        <source>%1%2 line %3: the bytes %4are not GBK and are lost</source>
        <translation>%1%2 第%3行：字节 %4不是 GBK 编码，会丢失</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>cannot write %1: it is the file %2 itself; nothing was written</source>
        <translation>无法写入 %1：它就是文件 %2 本身；没有写入任何内容</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>警告：</translation>
    </message>
    <message>
        <source>nothing was written; --lossy converts anyway</source>
        <translation>没有写入任何内容；加 --lossy 可强制转换</translation>
    </message>
    <message>
        <source>note: %1 holds lines this program does not write; only the set it describes is converted</source>
        <translation>注意：%1 含有本程序不会写的行；只转换其中的参数</translation>
    </message>
    <message>
        <source>wrote %1</source>
        <translation>已写入 %1</translation>
    </message>
    <message>
        <source>the two sets are equal</source>
        <translation>两套参数相同</translation>
    </message>
    <message>
        <source>1 field differs</source>
        <translation>有1处不同</translation>
    </message>
    <message>
        <source>%1 fields differ</source>
        <translation>有%1处不同</translation>
    </message>
    <message>
        <source>baud rate %1: &quot;%2&quot; is none of %3</source>
        <translation>波特率%1：&quot;%2&quot;不是 %3 中的任何一个</translation>
    </message>
    <message>
        <source>nothing was sent</source>
        <translation>没有发送任何数据</translation>
    </message>
    <message>
        <source>the controller did not answer F5 08 with 08 within %1 ms</source>
        <translation>中控在 %1 毫秒内没有用 08 应答 F5 08</translation>
    </message>
    <message>
        <source>%1 was not acknowledged with 88</source>
        <translation>%1没有得到 88 确认</translation>
    </message>
    <message>
        <source>the verify</source>
        <translation>校验</translation>
    </message>
    <message>
        <source>verify</source>
        <translation>校验</translation>
    </message>
    <message>
        <source>verify failed: no whole answer (%1 bytes) for %2</source>
        <translation>校验失败：%2没有收到完整应答（%1 字节）</translation>
    </message>
    <message>
        <source>%1: file &quot;%2&quot; controller &quot;%3&quot;</source>
        <translation>%1：文件 &quot;%2&quot;，中控 &quot;%3&quot;</translation>
    </message>
    <message>
        <source>verify failed: %1 entries differ</source>
        <translation>校验失败：有%1项不同</translation>
    </message>
    <message>
        <source>verified: the controller holds the file&apos;s set</source>
        <translation>校验通过：中控里的参数与文件一致</translation>
    </message>
    <message>
        <source>download needs the name of a parameter file, not &quot;&quot;</source>
        <translation>download 需要参数文件的名字，不能是 &quot;&quot;</translation>
    </message>
    <message>
        <source>the download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>download failed: </source>
        <translation>下载失败：</translation>
    </message>
    <message>
        <source>Try &quot;hb362-cli --help&quot;.</source>
        <translation>请运行 &quot;hb362-cli --help&quot; 查看用法。</translation>
    </message>
    <message>
        <source>listening; Ctrl-C ends</source>
        <translation>正在监听；按 Ctrl-C 结束</translation>
    </message>
    <message>
        <source>standard output was closed; stopping</source>
        <translation>标准输出已关闭；停止</translation>
    </message>
    <message>
        <source>the port went away</source>
        <translation>串口已断开</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>未知选项 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 needs a file name</source>
        <translation>%1 后面需要文件名</translation>
    </message>
    <message>
        <source>--lang takes zh or en, not &quot;%1&quot;</source>
        <translation>--lang 只能是 zh 或 en，不能是 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--port takes a number from %1 to %2 (or COMn), not &quot;%3&quot;</source>
        <translation>--port 只能是 %1 到 %2 的数字（或 COMn），不能是 &quot;%3&quot;</translation>
    </message>
    <message>
        <source>--count takes a number of controllers from 1 on, not &quot;%1&quot;</source>
        <translation>--count 是中控的台数，从 1 起，不能是 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--format takes json or text, not &quot;%1&quot;</source>
        <translation>--format 只能是 json 或 text，不能是 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>没有给出命令</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>未知命令 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--device and --port both name the port; give one</source>
        <translation>--device 和 --port 都指定串口；只能给一个</translation>
    </message>
    <message>
        <source>--port is given once, except to provision</source>
        <translation>--port 只能给一次（provision 除外）</translation>
    </message>
    <message>
        <source>%1 belongs to provision</source>
        <translation>%1 只用于 provision</translation>
    </message>
    <message>
        <source>%1 belongs to the commands that talk to the controller</source>
        <translation>%1 只用于和中控通信的命令</translation>
    </message>
    <message>
        <source>upload needs -o FILE</source>
        <translation>upload 需要 -o 文件</translation>
    </message>
    <message>
        <source>download needs the parameter file to write</source>
        <translation>download 需要要写入中控的参数文件</translation>
    </message>
    <message>
        <source>provision needs the parameter file to write</source>
        <translation>provision 需要要写入中控的参数文件</translation>
    </message>
    <message>
        <source>show needs the file to show</source>
        <translation>show 需要要显示的文件</translation>
    </message>
    <message>
        <source>diff needs two sets: files or the word controller</source>
        <translation>diff 需要两套参数：文件名或 controller 这个词</translation>
    </message>
    <message>
        <source>convert needs the file to read and the file to write</source>
        <translation>convert 需要要读的文件和要写的文件</translation>
    </message>
    <message>
        <source>convert tells the form by the extension (.HB362, .json or .csv), and &quot;%1&quot; has none of them</source>
        <translation>convert 按扩展名（.HB362、.json 或 .csv）判断格式，而 &quot;%1&quot; 不是其中任何一种</translation>
    </message>
    <message>
        <source>diff compares the controller with a file, not with itself</source>
        <translation>diff 是把中控和文件比较，不能和中控自己比较</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>多余的参数 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Scan ports 1 to 20 at 1200 ... 57600 baud with the probe and
print where the controller answered, as
&quot;port=N baud=RATE device=PATH&quot;. All ports that open are
probed at once; the lowest-numbered port that answers wins,
as in a scan one port after another. Each try is logged on
standard error, port by port in order; a port that cannot be
opened is named with the reason. With --port N only port N
is scanned.</source>
        <translation>用探测命令以 1200 … 57600 波特率扫描串口 1 到 20，
输出中控应答的位置，格式为 &quot;port=N baud=RATE device=PATH&quot;。
所有能打开的串口同时探测；应答的串口中号码最小的为准，
与逐个串口扫描的结果相同。每次尝试都按串口顺序记录在
标准错误上；打不开的串口会写明原因。
加 --port N 时只扫描串口 N。</translation>
    </message>
    <message>
        <source>Read the controller&apos;s whole parameter set (system block and
seven pages) and write it to FILE as a parameter file
(*.HB362, GBK, CR LF), byte for byte what the window&apos;s
&quot;保存到电脑&quot; writes for the same set. FILE is written as named.</source>
        <translation>读出中控的全部参数（系统块和七页），作为参数文件
（*.HB362，GBK 编码，CR LF 换行）写入 FILE，与窗口的
&quot;保存到电脑&quot; 对同一套参数写出的文件逐字节相同。
FILE 按给出的名字写入。</translation>
    </message>
    <message>
        <source>Read the parameter file FILE with the window&apos;s rules, refuse
it when any code is not hexadecimal or a baud rate is none
of the seven (nothing is sent then), and write the set to
the controller. --verify reads the set back afterwards and
compares it field by field with the file: codes by their
digits (&quot;01 02 03&quot; matches &quot;01 02 03 &quot;), the baud rates and
both flags; every differing entry is printed on standard
output.</source>
        <translation>按窗口的规则读取参数文件 FILE；若有代码不是十六进制或
波特率不是七种之一，就拒绝（此时什么都不发送）；否则把
参数写入中控。--verify 写完后读回参数，与文件逐项比较：
代码按数字比较（&quot;01 02 03&quot; 与 &quot;01 02 03 &quot; 相同），还有
波特率和两个标志；每个不同的项都输出到标准输出。</translation>
    </message>
    <message>
        <source>Ask for the controller&apos;s version, then print each infrared
report, wall-panel report and version reply as it arrives,
one line each with the local time:
  12:34:56.789 infrared 01 FE 12 ED
  12:34:57.012 wall 0A 0B
  12:34:57.300 version V1.0
until interrupted (Ctrl-C or SIGTERM) or standard output
is closed.</source>
        <translation>先查询中控的版本，然后把收到的每条红外码、墙板码和
版本应答各输出一行，带本地时间：
  12:34:56.789 infrared 01 FE 12 ED
  12:34:57.012 wall 0A 0B
  12:34:57.300 version V1.0
直到被中断（Ctrl-C 或 SIGTERM）或标准输出被关闭。
这些行供程序读取，不随语言改变。</translation>
    </message>
    <message>
        <source>The provisioning station: watch every port of the port
table at once (or only the --port ones) and give each
controller that appears the set of FILE (a parameter file,
.json or .csv, refused with nothing sent when the
controller could not hold it as written): probe, version,
download, read the whole set back, compare field by field,
report, then wait until that controller is gone (unplugged
or swapped) before the next one on that port. One status
line per port on a terminal, one line per event otherwise.
--log appends one row per finished controller to a CSV file
(UTF-8, CR LF; synced before the result is shown). --count
N ends after N controllers; otherwise Ctrl-C or SIGTERM
ends it, after the transfer under way, with the release.
Exit 0 when every controller was ok, 1 when any failed, 3
when no port could be watched.</source>
        <translation>批量烧写站：同时监视串口表里的所有串口（或只监视 --port
给出的串口），给每台接上的中控写入 FILE 的参数（参数文件、
.json 或 .csv；中控无法按原样保存时拒绝，什么都不发送）：
探测、查版本、下载、读回全部参数、逐项比较、报告结果，
然后等这台中控拔下或换上下一台，再处理该串口的下一台。
在终端上每个串口一行状态，否则每个事件一行。
--log 每完成一台就在 CSV 文件里追加一行（UTF-8，CR LF；
先写入磁盘再显示结果）。--count N 完成 N 台后结束；否则
按 Ctrl-C 或 SIGTERM 结束：先完成正在进行的传输，再释放中控。
全部成功退出码为 0，有失败为 1，没有可监视的串口为 3。</translation>
    </message>
    <message>
        <source>Print the whole set of FILE for a person: the three baud
rates, the two flags, then every page with every entry&apos;s
number, name (from &quot;name.n&quot;, else the window&apos;s caption) and
code in quotes; on page 4 also the key a code stands for.
--format json prints the same as one JSON object (UTF-8).</source>
        <translation>显示 FILE 的全部参数：三个波特率、两个标志，然后每页
每一项的序号、名称（取自 &quot;name.n&quot;，否则用窗口上的名称）
和带引号的代码；第 4 页还显示代码对应的按键。
--format json 把同样的内容输出为一个 JSON 对象（UTF-8）。</translation>
    </message>
    <message>
        <source>Compare two sets; A and B are files or the word controller
(the set is then read from the controller, after a scan or
on --port N). One line per differing field on standard
output; exit status 0 when equal, 1 when they differ.</source>
        <translation>比较两套参数；A 和 B 是文件名或 controller 这个词（此时
扫描到中控后或在 --port N 上读取中控的参数）。每处不同
在标准输出上输出一行；相同时退出码为 0，不同时为 1。</translation>
    </message>
    <message>
        <source>Convert between a parameter file (.HB362), JSON (.json, the
form of show --format json) and CSV (.csv, UTF-8 with a
byte-order mark, columns page, entry, name, code). Every text
is kept exactly, so a file converted and converted back is
the same file. Nothing is written when IN is refused, or
when bytes of a parameter file are not GBK (--lossy: drop
them and convert the rest).</source>
        <translation>在参数文件（.HB362）、JSON（.json，即 show --format json
的格式）和 CSV（.csv，带 BOM 的 UTF-8，列为 page、entry、
name、code）之间转换。所有文字原样保留，转换后再转回来
与原文件相同。IN 被拒绝时，或参数文件中有不是 GBK 的字节时，
什么都不写（--lossy：丢掉这些字节，转换其余部分）。</translation>
    </message>
    <message>
        <source>Use port N (1 to 255, or COMn) without scanning; the main port is then
opened at 19200 baud, 8 data bits, no parity, 2 stop bits.
provision takes it more than once: the ports to watch.</source>
        <translation>不扫描，直接使用串口 N（1 到 255，或 COMn）；主串口按
19200 波特率、8 位数据位、无校验、2 位停止位打开。
provision 可以给多次：要监视的串口。</translation>
    </message>
    <message>
        <source>Use this device without scanning (upload, download, monitor,
diff): /dev/ttyUSB0 on Linux, COM23 or \\.\COM23 on Windows.</source>
        <translation>不扫描，直接使用这个设备（upload、download、monitor、
diff）：Linux 上如 /dev/ttyUSB0，Windows 上如 COM23
或 \\.\COM23。</translation>
    </message>
    <message>
        <source>provision: end after N controllers.</source>
        <translation>provision：完成 N 台中控后结束。</translation>
    </message>
    <message>
        <source>provision: the CSV log the results are appended to.</source>
        <translation>provision：结果追加写入的 CSV 记录文件。</translation>
    </message>
    <message>
        <source>The parameter file upload writes.</source>
        <translation>upload 写入的参数文件。</translation>
    </message>
    <message>
        <source>After download, read the set back and compare.</source>
        <translation>下载后读回参数并比较。</translation>
    </message>
    <message>
        <source>How show prints the set (text unless told).</source>
        <translation>show 的输出格式（默认 text）。</translation>
    </message>
    <message>
        <source>Scan the ports one after another, as the window does,
instead of all ports at once (same result, slower).</source>
        <translation>像窗口那样逐个扫描串口，而不是同时扫描
（结果相同，较慢）。</translation>
    </message>
    <message>
        <source>convert: convert a parameter file whose bytes are not all
GBK, dropping those bytes.</source>
        <translation>convert：参数文件中有不是 GBK 的字节时
也转换，丢掉这些字节。</translation>
    </message>
    <message>
        <source>Speak Chinese (zh) or English (en) in every message, the help and
the progress; without it the system&apos;s language decides. Results
for programs (JSON, CSV, the detect line, the monitor lines, the
exit status) are the same in both.</source>
        <translation>提示、帮助和进度使用中文（zh）或英文（en）；不给时按
系统的语言。供程序读取的结果（JSON、CSV、detect 的结果行、
monitor 的输出行、退出码）两种语言下都相同。</translation>
    </message>
    <message>
        <source>Show this text.</source>
        <translation>显示本帮助。</translation>
    </message>
    <message>
        <source>Print the program&apos;s version and exit.</source>
        <translation>显示程序版本后退出。</translation>
    </message>
    <message>
        <source>Usage: hb362-cli COMMAND [OPTIONS]

Talks to an HB362 room central controller (中控) on a serial port, without a window:
the same scan, transfers and messages as the HB362 PC debugging tool.</source>
        <translation>用法：hb362-cli 命令 [选项]

不用窗口，通过串口与 HB362 客房中控通信：扫描、传输和提示
与 HB362 电脑调试工具相同。</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>命令：</translation>
    </message>
    <message>
        <source>FILE, A, B and IN are read by their extension: .json and .csv as above, any other
name as a parameter file with the window&apos;s rules.</source>
        <translation>FILE、A、B 和 IN 按扩展名读取：.json 和 .csv 如上所述，
其他名字按窗口的规则作为参数文件读取。</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Port numbers: on Linux, when &quot;name.n&quot; in the working directory holds keys COM1 to
COM20 (for example &quot;COM1=/dev/ttyUSB0&quot;), port N is the device of key COMN and no
other number exists; otherwise port N is the N-th serial device the system lists,
sorted by name.

Output: results on standard output; messages for people on standard error. While
upload or download runs on a terminal, a progress line is kept on standard error
(not when standard error is redirected). After a transfer or monitor the release
&quot;F5 04 &quot; is sent twice, as the window does when it closes. Control characters in
text from the controller or a file are printed escaped, as \xNN.

Exit status:
  0  done
  1  the controller answered wrongly or not at all (or verify found differences);
     diff: the two sets differ
  2  bad usage, or a bad file (unreadable, wrong format, a code that cannot be sent,
     an output file that cannot be written)
  3  no controller found (nothing answered the scan, or --port N would not open)</source>
        <translation>串口号：在 Linux 上，当前目录的 &quot;name.n&quot; 里有 COM1 到 COM20 的键时
（例如 &quot;COM1=/dev/ttyUSB0&quot;），串口 N 就是键 COMN 对应的设备，
没有其他号码；否则串口 N 是系统列出的第 N 个串口设备（按名称排序）。

输出：结果写到标准输出；给人看的提示写到标准错误。在终端上
上传或下载时，标准错误上有一行进度（标准错误被重定向时没有）。
传输或监听结束后发送两次释放命令 &quot;F5 04 &quot;，与窗口关闭时相同。
来自中控或文件的文字中的控制字符转义显示为 \xNN。

退出码：
  0  完成
  1  中控应答错误或没有应答（或校验发现不同）；
     diff：两套参数不同
  2  用法错误，或文件有问题（读不了、格式错误、有发送不了的代码、
     输出文件写不了）
  3  没有找到中控（扫描时没有应答，或 --port N 打不开）</translation>
    </message>
    <message>
        <source>waiting for a controller</source>
        <translation>等待中控接入</translation>
    </message>
    <message>
        <source>no device; waiting for it</source>
        <translation>没有设备；等待接入</translation>
    </message>
    <message>
        <source>busy: another program holds the port; trying again</source>
        <translation>被占用：另一个程序正在使用该串口，稍后重试</translation>
    </message>
    <message>
        <source>found at %1 baud</source>
        <translation>已找到，波特率 %1</translation>
    </message>
    <message>
        <source>downloading %1/%2</source>
        <translation>正在下载 %1/%2</translation>
    </message>
    <message>
        <source>verifying %1/%2</source>
        <translation>正在校验 %1/%2</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>ok %1, failed %2</source>
        <translation>成功 %1 台，失败 %2 台</translation>
    </message>
    <message>
        <source>gone</source>
        <translation>已拔下</translation>
    </message>
    <message>
        <source>failed: the log row could not be written (%1); swap it</source>
        <translation>失败：记录行写不进去（%1）；请换下一台</translation>
    </message>
    <message>
        <source>ok, swap it</source>
        <translation>成功，请换下一台</translation>
    </message>
    <message>
        <source>failed: %1; swap it</source>
        <translation>失败：%1；请换下一台</translation>
    </message>
    <message>
        <source> (version %1)</source>
        <translation>（版本 %1）</translation>
    </message>
    <message>
        <source>port %1: %2</source>
        <translation>串口%1：%2</translation>
    </message>
    <message>
        <source>port %1 has no device; not watched</source>
        <translation>串口%1没有对应的设备；不监视</translation>
    </message>
    <message>
        <source>the log cannot be written: </source>
        <translation>记录文件写不了：</translation>
    </message>
    <message>
        <source>no port to watch: no device stands behind the port numbers</source>
        <translation>没有可监视的串口：这些串口号都没有对应的设备</translation>
    </message>
    <message>
        <source>watching %1 port(s) with %2; Ctrl-C ends</source>
        <translation>正在用 %2 监视 %1 个串口；按 Ctrl-C 结束</translation>
    </message>
    <message>
        <source>stopping: transfers under way finish, then every controller gets the release</source>
        <translation>正在停止：先完成正在进行的传输，再释放每台中控</translation>
    </message>
    <message>
        <source>ok %1, failed %2, %3 s per controller on average</source>
        <translation>成功 %1 台，失败 %2 台，平均每台 %3 秒</translation>
    </message>
    <message>
        <source>the system block</source>
        <translation>系统块</translation>
    </message>
    <message>
        <source>page %1 (%2)</source>
        <translation>第%1页（%2）</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 是文件夹</translation>
    </message>
    <message>
        <source>%1 is a loop of symbolic links</source>
        <translation>%1 是循环的符号链接</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>文件夹 %1 不存在</translation>
    </message>
    <message>
        <source>the folder %1 is not writable</source>
        <translation>文件夹 %1 不可写</translation>
    </message>
    <message>
        <source>the set makes a file of %1 bytes, more than the %2 this program reads</source>
        <translation>这套参数写成文件有 %1 字节，超过本程序能读的 %2 字节</translation>
    </message>
    <message>
        <source>the file would not read back as the same set</source>
        <translation>写出的文件读回来不是同一套参数</translation>
    </message>
    <message>
        <source>baud rates</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>flags</source>
        <translation>标志</translation>
    </message>
    <message>
        <source>page %1 %2</source>
        <translation>第%1页 %2</translation>
    </message>
    <message>
        <source>  key </source>
        <translation>  按键 </translation>
    </message>
    <message>
        <source>the upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>upload failed: no whole answer (%1 bytes) for %2</source>
        <translation>上传失败：%2没有收到完整应答（%1 字节）</translation>
    </message>
    <message>
        <source>cannot write the parameter file: </source>
        <translation>参数文件写不了：</translation>
    </message>
    <message>
        <source>%1 needs a port number</source>
        <translation>%1 后面需要串口号</translation>
    </message>
    <message>
        <source>%1 needs a device, such as /dev/ttyUSB0 or COM23</source>
        <translation>%1 后面需要设备名，例如 /dev/ttyUSB0 或 COM23</translation>
    </message>
    <message>
        <source>%1 belongs to upload, download, monitor and diff</source>
        <translation>%1 只用于 upload、download、monitor 和 diff</translation>
    </message>
    <message>
        <source>%1 needs a number</source>
        <translation>%1 后面需要一个数字</translation>
    </message>
    <message>
        <source>%1 belongs to upload</source>
        <translation>%1 只用于 upload</translation>
    </message>
    <message>
        <source>%1 belongs to download</source>
        <translation>%1 只用于 download</translation>
    </message>
    <message>
        <source>%1 needs json or text</source>
        <translation>%1 后面需要 json 或 text</translation>
    </message>
    <message>
        <source>%1 belongs to show</source>
        <translation>%1 只用于 show</translation>
    </message>
    <message>
        <source>%1 belongs to the commands that scan: detect, upload, download, monitor and diff</source>
        <translation>%1 只用于需要扫描串口的命令：detect、upload、download、monitor 和 diff</translation>
    </message>
    <message>
        <source>%1 belongs to convert</source>
        <translation>%1 只用于 convert</translation>
    </message>
    <message>
        <source>%1 needs zh or en</source>
        <translation>%1 后面需要 zh 或 en</translation>
    </message>
</context>
<context>
    <name>hb362-params</name>
    <message>
        <source>a folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>a FIFO (named pipe)</source>
        <translation>命名管道（FIFO）</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>套接字</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>%1 is %2, not a regular file</source>
        <translation>%1 是%2，不是普通文件</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true 或 false</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>字符串</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>数组</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>对象</translation>
    </message>
    <message>
        <source>unexpected text after the end of the document</source>
        <translation>文档结束后还有多余的文字</translation>
    </message>
    <message>
        <source>the document ends too early</source>
        <translation>文档提前结束</translation>
    </message>
    <message>
        <source>expected &quot;%1&quot;</source>
        <translation>这里应为 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>nested too deeply</source>
        <translation>嵌套太深</translation>
    </message>
    <message>
        <source>a value was expected</source>
        <translation>这里应有一个值</translation>
    </message>
    <message>
        <source>a member name in double quotes was expected</source>
        <translation>这里应有带双引号的成员名</translation>
    </message>
    <message>
        <source>this form has no member &quot;%1&quot;</source>
        <translation>此格式没有成员 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the member &quot;%1&quot; appears twice</source>
        <translation>成员 &quot;%1&quot; 出现了两次</translation>
    </message>
    <message>
        <source>an array of more than %1 values is no part of a set</source>
        <translation>超过 %1 个值的数组不属于参数</translation>
    </message>
    <message>
        <source>a number was expected</source>
        <translation>这里应为数字</translation>
    </message>
    <message>
        <source>a digit was expected after the decimal point</source>
        <translation>小数点后应为数字</translation>
    </message>
    <message>
        <source>a digit was expected in the exponent</source>
        <translation>指数部分应为数字</translation>
    </message>
    <message>
        <source>\u needs four hexadecimal digits</source>
        <translation>\u 后面需要四位十六进制数字</translation>
    </message>
    <message>
        <source>a string has no closing quote</source>
        <translation>字符串缺少结尾的引号</translation>
    </message>
    <message>
        <source>a control character inside a string must be written as an escape</source>
        <translation>字符串中的控制字符必须写成转义形式</translation>
    </message>
    <message>
        <source>a lone surrogate in a \u escape</source>
        <translation>\u 转义中有不成对的代理项</translation>
    </message>
    <message>
        <source>an unknown escape in a string</source>
        <translation>字符串中有未知的转义</translation>
    </message>
    <message>
        <source>the text is not valid UTF-8</source>
        <translation>文字不是有效的 UTF-8</translation>
    </message>
    <message>
        <source>GBK cannot hold this text</source>
        <translation>GBK 无法表示这段文字</translation>
    </message>
    <message>
        <source>page %1 (%2) entry %3</source>
        <translation>第%1页（%2）第%3项</translation>
    </message>
    <message>
        <source>baud rate %1</source>
        <translation>波特率%1</translation>
    </message>
    <message>
        <source>serial flag</source>
        <translation>串口标志</translation>
    </message>
    <message>
        <source>keyboard flag</source>
        <translation>键盘标志</translation>
    </message>
    <message>
        <source>line %1: a quoted cell has no closing quote</source>
        <translation>第%1行：带引号的单元格缺少结尾的引号</translation>
    </message>
    <message>
        <source>line %1: text after the closing quote of a cell</source>
        <translation>第%1行：单元格结尾的引号后面还有文字</translation>
    </message>
    <message>
        <source>line %1: more than %2 rows, far more than a set has</source>
        <translation>第%1行：超过 %2 行，远多于一套参数的行数</translation>
    </message>
    <message>
        <source>line %1: a quote inside a cell that does not begin with one</source>
        <translation>第%1行：不以引号开头的单元格中有引号</translation>
    </message>
    <message>
        <source>the entry &quot;%1&quot; is not a number</source>
        <translation>项号 &quot;%1&quot; 不是数字</translation>
    </message>
    <message>
        <source>a flag is 0, 1 or 2</source>
        <translation>标志只能是 0、1 或 2</translation>
    </message>
    <message>
        <source>the page is 1 to %1, &quot;baud&quot; or &quot;flag&quot;</source>
        <translation>页只能是 1 到 %1、&quot;baud&quot; 或 &quot;flag&quot;</translation>
    </message>
    <message>
        <source>line %1: the text is not valid UTF-8 (nor GBK); save it from the spreadsheet as &quot;CSV UTF-8&quot;</source>
        <translation>第%1行：文字既不是有效的 UTF-8，也不是 GBK；请在表格软件中另存为 &quot;CSV UTF-8&quot;</translation>
    </message>
    <message>
        <source>read as GBK (the file is not UTF-8)</source>
        <translation>已按 GBK 读取（该文件不是 UTF-8）</translation>
    </message>
    <message>
        <source>line 1: the header row must be &quot;%1&quot;</source>
        <translation>第1行：表头必须是 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>line %1: a row has four cells (page, entry, name, code), this one %2</source>
        <translation>第%1行：每行应有四个单元格（page、entry、name、code），这一行有 %2 个</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>第%1行：%2</translation>
    </message>
    <message>
        <source>a line break cannot stand in a parameter file</source>
        <translation>参数文件中不能有换行</translation>
    </message>
    <message>
        <source>GBK cannot hold the character U+</source>
        <translation>GBK 无法表示字符 U+</translation>
    </message>
    <message>
        <source>there is no baud rate %1 (1 to %2)</source>
        <translation>没有波特率%1（只有 1 到 %2）</translation>
    </message>
    <message>
        <source>baud rate %1 is given twice</source>
        <translation>波特率%1给了两次</translation>
    </message>
    <message>
        <source>there is no flag %1 (1 to %2)</source>
        <translation>没有标志%1（只有 1 到 %2）</translation>
    </message>
    <message>
        <source>flag %1 is given twice</source>
        <translation>标志%1给了两次</translation>
    </message>
    <message>
        <source>a flag is 0, 1 or 2, not %1</source>
        <translation>标志只能是 0、1 或 2，不能是 %1</translation>
    </message>
    <message>
        <source>there is no page %1 (1 to %2)</source>
        <translation>没有第%1页（只有 1 到 %2）</translation>
    </message>
    <message>
        <source>there is no entry %1 (1 to %2)</source>
        <translation>没有第%1项（只有 1 到 %2）</translation>
    </message>
    <message>
        <source>page %1 entry %2 is given twice</source>
        <translation>第%1页第%2项给了两次</translation>
    </message>
    <message>
        <source>baud rate %1 (%2) is missing</source>
        <translation>缺少波特率%1（%2）</translation>
    </message>
    <message>
        <source>flag %1 (%2) is missing</source>
        <translation>缺少标志%1（%2）</translation>
    </message>
    <message>
        <source>page %1 entry %2 is missing</source>
        <translation>缺少第%1页第%2项</translation>
    </message>
    <message>
        <source>%1 (line %2): %3</source>
        <translation>%1（第%2行）：%3</translation>
    </message>
    <message>
        <source>%1 was expected, not %2</source>
        <translation>这里应为%1，而不是%2</translation>
    </message>
    <message>
        <source>the member &quot;%1&quot; is missing</source>
        <translation>缺少成员 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>a whole number was expected</source>
        <translation>这里应为整数</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>it is %1, not a regular file</source>
        <translation>它是%1，不是普通文件</translation>
    </message>
    <message>
        <source>too large to be a parameter set</source>
        <translation>文件太大，不可能是参数文件</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>warning: %1 line %2 was skipped: %3</source>
        <translation>警告：%1 第%2行被跳过：%3</translation>
    </message>
    <message>
        <source>a flag line must end in 0, 1 or 2; the flag stays %1</source>
        <translation>标志行必须以 0、1 或 2 结尾；标志保持为 %1</translation>
    </message>
    <message>
        <source>a code line needs its 5-character label; the entry stays empty</source>
        <translation>代码行需要 5 个字符的标签；该项保持为空</translation>
    </message>
    <message>
        <source>文件格式错误！ %1 does not begin with &quot;%2&quot;</source>
        <translation>文件格式错误！ %1 不是以 &quot;%2&quot; 开头</translation>
    </message>
    <message>
        <source>读取失败 %1 does not exist</source>
        <translation>读取失败 %1 不存在</translation>
    </message>
    <message>
        <source>读取失败 %1 cannot be read: no permission</source>
        <translation>读取失败 %1 无法读取：没有权限</translation>
    </message>
    <message>
        <source>读取失败 %1 is not a whole parameter file: it is too short or has a line too long</source>
        <translation>读取失败 %1 不是完整的参数文件：文件太短或有一行太长</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes: not a settings file this program keeps; left as it is</source>
        <translation>%1 超过 %2 字节，不是本程序保存的设置文件；保持原样</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 无法读取</translation>
    </message>
    <message>
        <source>%1 is UTF-16 text, which is not rewritten</source>
        <translation>%1 是 UTF-16 文本，不会被改写</translation>
    </message>
    <message>
        <source>%1: the folder does not exist</source>
        <translation>%1：文件夹不存在</translation>
    </message>
    <message>
        <source>the log is not open</source>
        <translation>记录文件没有打开</translation>
    </message>
</context>
<context>
    <name>hb362-protocol</name>
    <message>
        <source>%1 port(s) opened but no controller answered: check the wiring of the serial cable and the controller&apos;s power</source>
        <translation>打开了%1个串口，但中控都没有应答：请检查串口线的接线和中控的电源</translation>
    </message>
    <message>
        <source>the ports are held by another program: close it and try again</source>
        <translation>串口被其他程序占用：请关闭其他串口程序后再试</translation>
    </message>
    <message>
        <source>no permission to open the ports: on Linux add the user to the dialout group and log in again</source>
        <translation>没有串口的使用权限：Linux 上请把当前用户加入 dialout 组并重新登录</translation>
    </message>
    <message>
        <source>no serial port found: check that the USB-serial cable is plugged in and its driver installed</source>
        <translation>没有找到串口：请检查 USB 转串口线是否插好、驱动是否已安装</translation>
    </message>
    <message>
        <source>; %1 more port(s) are held by another program</source>
        <translation>；另有%1个串口被其他程序占用</translation>
    </message>
    <message>
        <source>the system block</source>
        <translation>系统块</translation>
    </message>
    <message>
        <source>page %1 (%2)</source>
        <translation>第%1页（%2）</translation>
    </message>
    <message>
        <source>no answer to the version request (F5 BB)</source>
        <translation>查询版本（F5 BB）没有应答</translation>
    </message>
    <message>
        <source>no answer to the download announcement (F5 08)</source>
        <translation>下载请求（F5 08）没有应答</translation>
    </message>
    <message>
        <source>%1 not acknowledged</source>
        <translation>%1没有得到确认</translation>
    </message>
    <message>
        <source>read-back short at %1</source>
        <translation>读回%1时数据不全</translation>
    </message>
    <message>
        <source>%1 fields differ after the download</source>
        <translation>下载后有%1处不同</translation>
    </message>
    <message>
        <source>stopped after the download, before the read-back</source>
        <translation>下载后、读回前被停止</translation>
    </message>
    <message>
        <source>%1: expected &quot;%2&quot; got &quot;%3&quot;</source>
        <translation>%1：应为 &quot;%2&quot;，实际为 &quot;%3&quot;</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
</context>
</TS>
