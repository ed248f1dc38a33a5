#pragma once
// The poppler tools (poppler-utils, which scripts/setup.sh installs) that read
// back a PDF a test wrote: its page count and the text of its pages.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace karbo::test {

// The standard output of a poppler tool; fails the test when the tool
// cannot run.
inline QString Poppler(const QString& Tool, const QStringList& Args)
{
    QProcess p;
    p.start(Tool, Args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << Tool.toStdString() << " (poppler-utils, installed by scripts/setup.sh) did not run";
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PdfPages(const QString& File)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Poppler(QStringLiteral("pdfinfo"), {File}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of each page of a PDF, in order.
inline QStringList PdfPageTexts(const QString& File)
{
    QStringList pages = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace karbo::test
