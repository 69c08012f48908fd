#include "set_csv.h"

#include "gbk_text.h"
#include "set_fields.h"
#include "text_controls.h"
#include "text_lines.h"

#include <QCoreApplication>

#include <QStringList>
#include <utility>

namespace hb362 {

namespace {

const QString kHeader = QStringLiteral("page,entry,name,code");
const QString kBaudRow = QStringLiteral("baud");
const QString kFlagRow = QStringLiteral("flag");
constexpr char16_t kGuard = u'\'';

bool startsLikeFormula(QStringView text) {
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r' ||
           c == kGuard;
}

QString unguarded(QStringView cell) {
    return (cell.startsWith(kGuard) ? cell.mid(1) : cell).toString();
}

// A row's cells point into the text read, or into a text of splitRows' own for a
// quoted cell that holds a doubled quote.
struct Row {
    int line = 0;
    QList<QStringView> cells;
};

// RFC 4180 records: cells split at commas, quoted cells may hold commas, quotes
// ("") and line breaks. Rows end with CR LF, LF or a lone CR (what some spreadsheet
// programs on the Mac write).
// A set's table has 391 rows; a spreadsheet may add some empty ones, never thousands.
constexpr int kMaxCsvRows = 10000;

// The rows of text; unquoted keeps the cells that lost doubled quotes, for as long
// as the rows are used.
std::optional<QList<Row>> splitRows(const QString& text, QList<QString>& unquoted, QString& error) {
    QList<Row> rows;
    const auto newRow = [](int line) {
        Row row{line, {}};
        row.cells.reserve(4);
        return row;
    };
    Row row = newRow(1);
    QStringView cell;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto endCell = [&] { row.cells << std::exchange(cell, QStringView()); };
    while (i < n) {
        if (text[i] == u'"' && cell.isEmpty()) {
            // A quoted cell, up to its closing quote: the text itself unless a doubled
            // quote in it must become one.
            const int startLine = line;
            ++i;
            qsizetype from = i;
            QString built;
            bool doubled = false;
            for (;;) {
                // Up to the next quote, counting the line breaks on the way.
                const qsizetype quote = text.indexOf(u'"', i);
                const qsizetype to = quote < 0 ? n : quote;
                line += int(QStringView(text).sliced(i, to - i).count(u'\n'));
                i = to;
                if (i >= n) {
                    error = QCoreApplication::translate(
                                "hb362-params", "line %1: a quoted cell has no closing quote")
                                .arg(startLine);
                    return std::nullopt;
                }
                if (i + 1 < n && text[i + 1] == u'"') {
                    built += QStringView(text).sliced(from, i + 1 - from);
                    doubled = true;
                    i += 2;
                    from = i;
                    continue;
                }
                if (doubled) {
                    built += QStringView(text).sliced(from, i - from);
                    unquoted.append(std::move(built));
                    cell = unquoted.back();
                } else {
                    cell = QStringView(text).sliced(from, i - from);
                }
                ++i;
                break;
            }
            if (i < n && text[i] != u',' && text[i] != u'\n' && text[i] != u'\r') {
                error = QCoreApplication::translate(
                            "hb362-params", "line %1: text after the closing quote of a cell")
                            .arg(line);
                return std::nullopt;
            }
            if (i >= n)
                break;
        }
        const QChar c = text[i];
        if (c == u',') {
            endCell();
            ++i;
        } else if (c == u'\n' || c == u'\r') {
            endCell();
            rows << std::exchange(row, Row{});
            if (rows.size() > kMaxCsvRows) {
                error = QCoreApplication::translate(
                            "hb362-params", "line %1: more than %2 rows, far more than a set has")
                            .arg(line)
                            .arg(kMaxCsvRows);
                return std::nullopt;
            }
            i += c == u'\r' && i + 1 < n && text[i + 1] == u'\n' ? 2 : 1;
            row = newRow(++line);
        } else if (c == u'"') {
            error =
                QCoreApplication::translate(
                    "hb362-params", "line %1: a quote inside a cell that does not begin with one")
                    .arg(line);
            return std::nullopt;
        } else {
            // Up to the next comma, line break or quote: the cell's text.
            const qsizetype from = i;
            while (i < n && text[i] != u',' && text[i] != u'\n' && text[i] != u'\r' &&
                   text[i] != u'"')
                ++i;
            cell = QStringView(text).sliced(from, i - from);
        }
    }
    // The last row, when the text does not end with a line break.
    if (!cell.isEmpty() || !row.cells.isEmpty()) {
        endCell();
        rows << row;
    }
    return rows;
}

// A number as a spreadsheet writes it: plain decimal digits.
std::optional<int> number(QStringView cell) {
    if (cell.isEmpty() || cell.size() > 3)
        return std::nullopt;
    for (const QChar c : cell) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return cell.toInt();
}

QString readRow(const Row& row, SetFields& fields) {
    const QStringView kind = row.cells[0];
    const auto entry = number(row.cells[1]);
    if (!entry)
        return QCoreApplication::translate("hb362-params", "the entry \"%1\" is not a number")
            .arg(row.cells[1].left(20));
    const QString code = unguarded(row.cells[3]);
    if (kind == kBaudRow)
        return fields.setBaud(*entry, code);
    if (kind == kFlagRow) {
        const auto value = number(code);
        if (!value || code.size() != 1)
            return QCoreApplication::translate("hb362-params", "a flag is 0, 1 or 2");
        return fields.setFlag(*entry, *value);
    }
    const auto page = number(kind);
    if (!page)
        return QCoreApplication::translate("hb362-params",
                                           "the page is 1 to %1, \"baud\" or \"flag\"")
            .arg(kPages);
    return fields.setCode(*page, *entry, code);
}

// Appends text as a quoted cell: a guard in front of what a spreadsheet would take
// for a formula, quotes doubled.
void appendCsvCell(QString& out, QStringView text) {
    out += u'"';
    if (startsLikeFormula(text))
        out += kGuard;
    for (qsizetype from = 0;;) {
        const qsizetype quote = text.indexOf(u'"', from);
        if (quote < 0) {
            out += text.sliced(from);
            break;
        }
        out += text.sliced(from, quote + 1 - from);
        out += u'"';
        from = quote + 1;
    }
    out += u'"';
}

} // namespace

QString csvCell(const QString& text) {
    QString cell;
    appendCsvCell(cell, text);
    return cell;
}

QByteArray setToCsv(const ParameterValues& values, const EntryNames& names) {
    // Written into one text: a row per baud, flag and entry, each ending with CR LF.
    QString text = kHeader + QLatin1StringView("\r\n");
    text.reserve(96 * kPages * kEntries);
    const auto row = [&text](QStringView kind, int number, QStringView name, QStringView value) {
        text += kind;
        text += u',';
        text += QString::number(number);
        text += u',';
        appendCsvCell(text, name);
        text += u',';
        appendCsvCell(text, value);
        text += QLatin1StringView("\r\n");
    };
    for (int slot = 1; slot <= kBaudSlots; ++slot)
        row(kBaudRow, slot, baudCaption(slot), values.baudRates[slot - 1]);
    for (int flag = 1; flag <= kFlagCount; ++flag)
        row(kFlagRow, flag, flagCaption(flag), QString::number(flagValue(values, flag)));
    for (int page = 1; page <= kPages; ++page) {
        const QString kind = QString::number(page);
        for (int entry = 1; entry <= kEntries; ++entry)
            row(kind, entry, escapedControls(names[entry - 1]), values.code(entry, page));
    }
    return kUtf8Mark + text.toUtf8();
}

SetRead setFromCsv(const QByteArray& bytes) {
    QString text;
    QString note;
    if (const int bad =
            decodeUtf8(bytes.startsWith(kUtf8Mark) ? bytes.mid(kUtf8Mark.size()) : bytes, text)) {
        // Chinese Excel saves "CSV" in GBK unless told "CSV UTF-8": such a file is read
        // as GBK when every byte of it is GBK, and says so.
        text = fromGbk(bytes);
        const auto back = toGbk(text);
        if (bytes.startsWith(kUtf8Mark) || !back || *back != bytes)
            return {std::nullopt,
                    QCoreApplication::translate(
                        "hb362-params",
                        "line %1: the text is not valid UTF-8 (nor GBK); save it from "
                        "the spreadsheet as \"CSV UTF-8\"")
                        .arg(bad)};
        note = QCoreApplication::translate("hb362-params", "read as GBK (the file is not UTF-8)");
    }
    QString error;
    QList<QString> unquoted;
    const auto rows = splitRows(text, unquoted, error);
    if (!rows)
        return {std::nullopt, error};
    const auto header = [&rows] {
        const QList<QStringView>& cells = rows->front().cells;
        QString joined;
        for (qsizetype k = 0; k < cells.size(); ++k) {
            if (k > 0)
                joined += u',';
            joined += cells[k];
        }
        return joined;
    };
    if (rows->isEmpty() || header() != kHeader)
        return {std::nullopt,
                QCoreApplication::translate("hb362-params", "line 1: the header row must be \"%1\"")
                    .arg(kHeader)};

    SetFields fields;
    for (qsizetype i = 1; i < rows->size(); ++i) {
        const Row& row = (*rows)[i];
        if (row.cells.size() != 4)
            return {std::nullopt, QCoreApplication::translate(
                                      "hb362-params", "line %1: a row has four cells (page, entry, "
                                                      "name, code), this one %2")
                                      .arg(row.line)
                                      .arg(row.cells.size())};
        if (const QString problem = readRow(row, fields); !problem.isEmpty())
            return {std::nullopt, QCoreApplication::translate("hb362-params", "line %1: %2")
                                      .arg(row.line)
                                      .arg(problem)};
    }
    if (const QString missing = fields.missing(); !missing.isEmpty())
        return {std::nullopt, missing};
    return {fields.values(), QString(), note};
}

} // namespace hb362
