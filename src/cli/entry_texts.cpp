/*
 * Builds the texts that messages use to name an entry and to explain why a code cannot be sent.
 */
#include "entry_texts.h"

#include "params/blocks.h"
#include "params/parameter_file.h"

#include <QCoreApplication>

namespace hb362::cli {

QString entryName(int page, int entry) {
    return QCoreApplication::translate("hb362-cli", "page %1 (%2) entry %3")
        .arg(page)
        .arg(pageCaption(page))
        .arg(entry);
}

QString refusalText(const UnsendableCode& code, const QString& text) {
    // Any problem other than TooLong is reported as a character that is not a hexadecimal digit.
    QString what = code.problem == CodeProblem::TooLong
                       ? QCoreApplication::translate(
                             "hb362-cli",
                             "is longer than %1 bytes (%2 digits), more than the controller keeps")
                             .arg(kCodeBytes)
                             .arg(2 * kCodeBytes)
                       : QCoreApplication::translate(
                             "hb362-cli", "holds a character that is not a hexadecimal digit");
    // A code of megabytes would flood the terminal: its start and its length do.
    constexpr qsizetype kShown = 64;
    QString quoted;
    // A text longer than 64 characters is cut: a 100-character code shows its first 64 and "(100
    // characters)". A null text shows no quote at all, while an empty one shows "".
    if (text.size() > kShown)
        quoted = QCoreApplication::translate("hb362-cli", " \"%1\u2026\" (%2 characters)")
                     .arg(text.left(kShown), QString::number(text.size()));
    else if (!text.isNull())
        quoted = QStringLiteral(" \"%1\"").arg(text);
    return QCoreApplication::translate("hb362-cli", "%1: the code%2 %3")
        .arg(entryName(code.page, code.entry), quoted, what);
}

} // namespace hb362::cli
