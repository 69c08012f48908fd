#pragma once

#include "parameter_values.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

namespace hb362 {

constexpr int kParameterFileLines = 403;
inline const QString kParameterFileExtension = QStringLiteral("HB362");
inline const QString kParameterFileHeader = QStringLiteral("HB362协议");

// The captions of the page selectors, which the file also writes as page headings.
QString pageCaption(int page);

// The 403 lines of a parameter file, each followed by CR LF.
QString composeParameterFile(const ParameterValues& values);

// Writes text and one more CR LF (so a parameter file ends with an empty line) as
// GBK, replacing the file in one step. False, with the reason in error, when the
// text cannot be written in GBK or the file cannot be written; the old file is then
// untouched.
bool WriteTextFile(const QString& path, const QString& text, QString* error = nullptr);

enum class LoadStatus { Ok, FormatError, ReadFailed };

// Reads a parameter file's bytes into values, which hold the current set on entry.
// On Ok, values is the set the file describes (fields the file cannot give keep
// their current value); on any other status values is unchanged. skippedLines, when
// given, receives the numbers (from 1) of the lines that gave nothing: a flag line
// that does not end in 0, 1 or 2, a code line of fewer than 5 characters.
LoadStatus parseParameterFile(const QByteArray& bytes, ParameterValues& values,
                              QList<int>* skippedLines = nullptr);

// The most of a file's first 403 lines that is read: 30 times what the longest codes
// the controller can take would fill, far beyond any file a person keeps.
constexpr qint64 kMaxParameterFileBytes = 8 * 1024 * 1024;

// The same for a file on disk; a file that cannot be opened, that is not a regular
// file, or whose first 403 lines hold more than kMaxParameterFileBytes is a read
// failure.
LoadStatus readParameterFileAt(const QString& path, ParameterValues& values,
                               QList<int>* skippedLines = nullptr);

// The reading of readParameterFileAt from a device open for reading.
LoadStatus readParameterFile(QIODevice& device, ParameterValues& values,
                             QList<int>* skippedLines = nullptr);

// The save dialog's rule: append "." + ext unless the path already ends so exactly.
QString withParameterExtension(const QString& path, const QString& ext = kParameterFileExtension);

} // namespace hb362
