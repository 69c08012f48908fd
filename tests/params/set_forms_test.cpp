// The set as JSON and as CSV: every text carried exactly, and strict reading that
// names the place of a fault.
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/set_csv.h"
#include "params/set_json.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace hb362;

namespace {

// Texts a spreadsheet or a JSON writer could lose or mangle.
ParameterValues awkwardSet() {
    ParameterValues v;
    v.baudRates = {QStringLiteral("57600"), QStringLiteral(" 9600 "), QStringLiteral("abc,\"d\"")};
    v.serialFlag = 2;
    v.keyboardFlag = 0;
    // Fifteen texts with blanks at the ends, formula-like starts, quotes, commas, a tab, an escape
    // character and Chinese, spread over every page.
    const QStringList codes = {
        QStringLiteral("0a 0B"),       QStringLiteral("123"),    QStringLiteral("01 02 "),
        QStringLiteral("F5  "),        QStringLiteral(""),       QStringLiteral("=1+2"),
        QStringLiteral("'quoted"),     QStringLiteral("-5"),     QStringLiteral("@x"),
        QStringLiteral("a,b\"c\""),    QStringLiteral("\t01"),   QStringLiteral("中文 码"),
        QStringLiteral("\\u0041 \\n"), QStringLiteral("x\x1by"), QStringLiteral("''"),
    };
    for (int page = 1; page <= kPages; ++page) {
        // (entry + page) mod 15 shifts the cycle on each page, so each text lands on different
        // entries per page; page 1 entry 1 takes codes[2], which is 01 02 with a trailing blank.
        for (int entry = 1; entry <= kEntries; ++entry)
            v.code(entry, page) = codes[(entry + page) % codes.size()];
    }
    return v;
}

EntryNames awkwardNames() {
    // Names start from the default captions, and four are made awkward: a formula, a comma, an
    // empty name, and one holding U+202E and U+0085.
    EntryNames names = defaultEntryCaptions();
    names[0] = QStringLiteral("=HYPERLINK(\"x\")");
    names[1] = QStringLiteral("灯光, 左");
    names[2] = QStringLiteral("");
    names[3] = QStringLiteral("a\u202Eb\u0085c");
    return names;
}

} // namespace

TEST(SetForms, JsonAndCsvCarryEveryTextExactly) {
    const struct {
        const char* what;
        ParameterValues values;
    } cases[] = {
        {"start values", ParameterValues{}},
        {"awkward texts", awkwardSet()},
    };
    // Both forms are written with the awkward names and read back. Names are not part of the
    // values, so only the values must match.
    for (const auto& c : cases) {
        const SetRead json = setFromJson(setToJson(c.values, awkwardNames()));
        ASSERT_TRUE(json.values) << c.what << ": " << json.error.toStdString();
        EXPECT_EQ(*json.values, c.values) << c.what;
        const SetRead csv = setFromCsv(setToCsv(c.values, awkwardNames()));
        ASSERT_TRUE(csv.values) << c.what << ": " << csv.error.toStdString();
        EXPECT_EQ(*csv.values, c.values) << c.what;
    }
}

TEST(SetForms, JsonHasAStableReadableShape) {
    ParameterValues v;
    v.code(1, 4) = QStringLiteral("04 ");
    v.code(2, 4) = QStringLiteral("zz");
    const QString json = QString::fromUtf8(setToJson(v, awkwardNames()));
    // Baud slots carry a name and the rate as a string, flags carry a number, and each page names
    // its caption.
    EXPECT_TRUE(json.startsWith(QStringLiteral("{\n  \"bauds\": [\n    {\"slot\": 1, \"name\": "
                                               "\"Link485波特率\", \"value\": \"1200\"},")));
    EXPECT_TRUE(
        json.contains(QStringLiteral("{\"slot\": 2, \"name\": \"中控键盘到VOD\", \"value\": 1}")));
    EXPECT_TRUE(
        json.contains(QStringLiteral("\"page\": 4,\n      \"caption\": \"中控键盘到VOD\"")));
    // The keyboard page names the key a code stands for, and only where it stands for one.
    EXPECT_TRUE(json.contains(QStringLiteral("{\"number\": 1, \"name\": \"=HYPERLINK(\\\"x\\\")\", "
                                             "\"code\": \"04 \", \"key\": \"F3\"}")))
        << json.toStdString();
    // The output names the key for code 04 as F3 and adds a key member; zz stands for no key, so
    // its entry gets none.
    EXPECT_TRUE(
        json.contains(QStringLiteral("{\"number\": 2, \"name\": \"灯光, 左\", \"code\": \"zz\"}")));
    // Format and line-breaking characters are written as escapes in lower-case hex.
    EXPECT_TRUE(json.contains(QStringLiteral("\"name\": \"a\\u202eb\\u0085c\"")))
        << "nothing in the document reorders or breaks a line";
    // Writing the same set twice gives identical bytes.
    EXPECT_EQ(setToJson(v, awkwardNames()), json.toUtf8()) << "the same set, the same bytes";
}

TEST(SetForms, CsvOpensRightInASpreadsheet) {
    ParameterValues v;
    v.code(1, 1) = QStringLiteral("=cmd");
    const QByteArray csv = setToCsv(v, awkwardNames());
    // The CSV opens with a UTF-8 byte-order mark, ends rows with CRLF and puts the baud rows right
    // after the header row.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBFpage,entry,name,code\r\nbaud,1,\"Link485"));
    const QString text = QString::fromUtf8(csv);
    // No cell starts like a formula; quotes are doubled; blanks at the ends stay.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n1,1,\"'=HYPERLINK(\"\"x\"\")\",\"'=cmd\"\r\n")))
        << text.toStdString();
    // The CSV writes the flag value as quoted text, while JSON writes it as a number.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nflag,2,\"中控键盘到VOD\",\"1\"\r\n")));
    // The last row is page 7 entry 55, whose default name is 预留 55.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n7,55,\"预留 55\",\"\"\r\n")));
}

TEST(SetForms, ReadingNamesTheLineOrJsonPathOfAFault) {
    const QByteArray good = setToJson(ParameterValues{}, defaultEntryCaptions());
    // Replaces the first occurrence of one piece of the good document, and fails the test when
    // that piece is absent.
    auto edited = [&](const char* from, const char* to) {
        QByteArray bytes = good;
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return bytes.replace(at, qsizetype(strlen(from)), to);
    };
    const struct {
        QByteArray json;
        const char* said;
    } jsonCases[] = {
        {edited("{\"number\": 7, \"name\": \"预留 7\", ", "{"),
         "$.pages[0].entries[6] (line 22): the member \"number\" is missing"},
        {edited("\"code\": \"\"}", "\"code\": \"\", \"colour\": 1}"),
         "$.pages[0].entries[0].colour (line 16): this form has no member"},
        {edited("\"page\": 3,", "\"page\": 8,"), "$.pages[2].page (line"},
        {edited("{\"number\": 12,", "{\"number\": 56,"), "there is no entry 56"},
        {edited("{\"number\": 12,", "{\"number\": 11,"),
         "$.pages[0].entries[11] (line 27): page 1 entry 11 is given twice"},
        {edited("{\"number\": 12,", "{\"number\": 12, \"number\": 12,"),
         "line 27: the member \"number\" appears twice"},
        {edited("\"value\": \"9600\"", "\"value\": \"96\\r00\""),
         "$.bauds[1] (line 4): a line break"},
        {edited("\"value\": \"9600\"", "\"value\": \"\xF0\x9F\x98\x80\""),
         "GBK cannot hold the character U+1F600"},
        {edited("\"value\": 1}", "\"value\": 3}"), "a flag is 0, 1 or 2, not 3"},
        {edited("\"value\": 1}", "\"value\": \"1\"}"), "$.flags[0].value (line 8): a whole number"},
        {edited("\"slot\": 3,", "\"slot\": 2,"), "baud rate 2 is given twice"},
        {edited("\"bauds\": [", "\"bauds\": {"), "line"},
        {good.left(good.size() - 3), "the document ends too early"},
        {edited("预留 9", "\xFF\xFE"), "line 24: the text is not valid UTF-8"},
        {good + "x", "unexpected text after the end"},
    };
    // Each broken document must be refused with no values. Its error must contain the expected
    // words, which give the JSON path and line where these are known.
    for (const auto& c : jsonCases) {
        const SetRead read = setFromJson(c.json);
        EXPECT_FALSE(read.values) << c.said;
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.said))) << read.error.toStdString();
    }

    const QByteArray table = setToCsv(ParameterValues{}, defaultEntryCaptions());
    auto row = [&](const char* from, const char* to) {
        QByteArray bytes = table;
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return bytes.replace(at, qsizetype(strlen(from)), to);
    };
    const struct {
        QByteArray csv;
        const char* said;
    } csvCases[] = {
        {row("page,entry,name,code", "page,entry,code"), "line 1: the header row"},
        {row("\r\n2,5,\"预留 5\",\"\"", ""), "page 2 entry 5 is missing"},
        {row("\r\n2,5,", "\r\n2,4,"), "line 66: page 2 entry 4 is given twice"},
        {row("\r\n2,5,", "\r\n9,5,"), "line 66: there is no page 9"},
        {row("\r\n2,5,", "\r\nx,5,"), "line 66: the page is 1 to 7"},
        {row("\r\n2,5,\"预留 5\",\"\"", "\r\n2,5,\"预留 5\""), "line 66: a row has four cells"},
        {row("\r\nflag,1,", "\r\nflag,3,"), "line 5: there is no flag 3"},
        {row("\r\nbaud,2,\"VOD串口波特率\",\"9600\"", "\r\nbaud,2,\"VOD\",\"96\n00\""),
         "line 3: a line break"},
        {row("\r\n3,1,\"预留 1\",\"\"", "\r\n3,1,\"预留 1\",\"\xE2\x82\xAC\xF0\x9F\x98\x80\""),
         "GBK cannot hold"},
        {row("\r\n3,1,\"预留 1\",\"\"", "\r\n3,1,\"预留 1\",\"\xC0\""),
         "line 117: the text is not valid UTF-8"},
        {row("\r\n3,1,\"预留 1\",\"\"", "\r\n3,1,\"预留 1\",\"x"),
         "line 118: text after the closing quote"},
    };
    for (const auto& c : csvCases) {
        const SetRead read = setFromCsv(c.csv);
        EXPECT_FALSE(read.values) << c.said;
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.said))) << read.error.toStdString();
    }
}

TEST(SetForms, CsvAsASpreadsheetSavesIt) {
    // No byte-order mark, LF line ends, cells unquoted where nothing needs quoting.
    QByteArray table = setToCsv(ParameterValues{}, defaultEntryCaptions()).mid(3);
    table.replace("\r\n", "\n");
    table.replace("\"", "");
    // The one quoted cell gives page 1 entry 1 a code with a trailing blank, and the reader keeps
    // that blank.
    table.replace("\n1,1,预留 1,\n", "\n1,1,预留 1,\"01 02 \"\n");
    const SetRead read = setFromCsv(table);
    ASSERT_TRUE(read.values) << read.error.toStdString();
    EXPECT_EQ(read.values->code(1, 1), QStringLiteral("01 02 "));
    EXPECT_EQ(read.values->baudRates[1], QStringLiteral("9600"));
}

TEST(SetForms, ACsvChineseExcelSavedInGbkReadsLikeItsUtf8Twin) {
    ParameterValues values;
    values.code(1, 1) = QStringLiteral("0A 0B ");
    values.code(9, 4) = QStringLiteral("1C ");
    EntryNames names = defaultEntryCaptions();
    names[0] = QStringLiteral("灯光");
    const QByteArray utf8 = setToCsv(values, names);
    // Encodes the table as GBK without its byte-order mark, as a spreadsheet saving in that code
    // page would.
    const auto gbkTable = toGbk(QString::fromUtf8(utf8.mid(3)));
    ASSERT_TRUE(gbkTable);
    ASSERT_NE(*gbkTable, utf8.mid(3)) << "the Chinese captions differ in GBK";

    const SetRead twin = setFromCsv(utf8);
    const SetRead read = setFromCsv(*gbkTable);
    ASSERT_TRUE(read.values) << read.error.toStdString();
    // When the bytes are not valid UTF-8, reading falls back to GBK, gives the same values and
    // says so in note. The UTF-8 twin gets no note.
    EXPECT_EQ(*read.values, *twin.values);
    EXPECT_EQ(read.note, QStringLiteral("read as GBK (the file is not UTF-8)"));
    EXPECT_TRUE(twin.note.isEmpty());

    // Bytes that are neither: refused with what to do.
    QByteArray broken = *gbkTable;
    // Bytes valid in neither encoding are refused, and the error says how to save the file
    // instead.
    broken.append("\x81\x20");
    const SetRead bad = setFromCsv(broken);
    EXPECT_FALSE(bad.values);
    EXPECT_TRUE(bad.error.contains(QStringLiteral("save it from the spreadsheet as \"CSV UTF-8\"")))
        << bad.error.toStdString();
}
