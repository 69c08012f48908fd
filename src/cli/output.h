#pragma once

#include <QString>
#include <functional>

namespace hb362::cli {

// The console's output: one place keeps whether standard output has closed and
// whether a progress line stands on standard error, so every line leaves the
// terminal tidy.

// Both print their line through printable(): a text from the controller or from a
// file must not steer the terminal.
// A line on standard output (a result), flushed at once so a pipe sees it as it comes.
// Once standard output is closed (the reader of a pipe has gone) nothing more is
// written there and the handler given to whenOutputCloses runs once.
void printResult(const QString& line);
void whenOutputCloses(std::function<void()> handler);
// A line on standard error (for people); ends a progress line first.
void printMessage(const QString& line);

// A progress line on standard error: text replaces the line shown so far, and stays
// until endProgress() or the next printed line wipes it.
void showProgress(const QString& text);
void endProgress();

// Outside text made safe for a terminal: control characters (C0, DEL, C1) and the
// characters that reorder or break lines become escapes like \x1B or \u{202E}.
QString printable(const QString& text);
// printable() in double quotes, with a quote inside shown as \".
QString quotedText(const QString& text);

} // namespace hb362::cli
