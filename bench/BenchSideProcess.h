#pragma once
// One side of a benchmark that compares two paths, each run in a process of
// its own (a path through the program's dialogs beside its controller
// alone): the side's program started with its arguments, what it wrote to
// stderr passed on, and the words of the last line it printed.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <optional>

// Runs Program (a benchmark of the same folder; this one when empty) with
// Arguments, whose first names the side; the words of its last printed line,
// which must begin with that name and have Words words. None, with the
// reason on stderr, when it failed or answered otherwise.
inline std::optional<QStringList> RunSideProcess(const QString& Program, const QStringList& Arguments, int Words)
{
    const QString side = Arguments.value(0);
    QProcess p;
    p.start(Program.isEmpty() ? QCoreApplication::applicationFilePath()
                              : QDir(QCoreApplication::applicationDirPath()).filePath(Program),
            Arguments);
    const bool finished = p.waitForFinished(-1);
    // What the run said, without the offscreen platform's notes on what it
    // cannot do (raise a window, grab the keyboard).
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(QStringLiteral("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(line));
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "the %s run ended with %d\n", qPrintable(side), p.exitCode());
        return std::nullopt;
    }
    const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\n').last().split(u' ');
    if (out.size() != Words || out[0] != side) {
        std::fprintf(stderr, "the %s run answered \"%s\"\n", qPrintable(side), qPrintable(out.join(u' ')));
        return std::nullopt;
    }
    return out;
}
