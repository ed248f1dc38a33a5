#pragma once
// The poppler tools (poppler-utils, which scripts/setup.sh installs) that read
// back a PDF a test wrote: its page count, sizes, pictures and the text of
// its pages.
#include <QDir>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>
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

// The size of each page of a PDF in points (1/72 inch), in order.
inline QList<QSizeF> PdfPageSizes(const QString& File)
{
    const int pages = PdfPages(File);
    QList<QSizeF> sizes;
    if (pages <= 0)
        return sizes;
    const QString info = Poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QString::number(pages), File});
    static const QRegularExpression size(QStringLiteral("Page\\s+\\d+\\s+size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

// The pages of a PDF drawn at Dpi, in order.
inline QList<QImage> PdfPageImages(const QString& File, int Dpi)
{
    QTemporaryDir dir;
    QList<QImage> images;
    if (!dir.isValid())
        return images;
    Poppler(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"), File, dir.filePath(QStringLiteral("p"))});
    QStringList names = QDir(dir.path()).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        images << QImage(dir.filePath(name));
    return images;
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
