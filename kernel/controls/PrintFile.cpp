#include "kernel/controls/PrintFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <cerrno>

namespace {

// A PDF ends with its end-of-file mark; one cut short lacks it.
bool WholePdf(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 8)
        return false;
    const qint64 tail = std::min<qint64>(f.size(), 64);
    if (!f.seek(f.size() - tail))
        return false;
    return f.read(tail).trimmed().endsWith("%%EOF");
}

// Why the print's file was cut: the same write tried once more, whose failure
// tells the cause the printer kept to itself.
QString CutCause(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::Append))
        return WriteFailureText(f, errno);
    QString why;
    if (WriteWhole(f, QByteArray(4096, ' '), &why))
        return WriteFailureText(0);
    return why;
}

} // namespace

TPrintFile::TPrintFile(const QPrinter& Printer)
{
    if (Printer.outputFormat() != QPrinter::PdfFormat || Printer.outputFileName().isEmpty())
        return;
    FFileName = Printer.outputFileName();
    FEarlier = QFileInfo(FFileName).isFile();
    FOutput.Claim(FFileName);
    FOutput.Replacing(FFileName);
}

TPrintFile::~TPrintFile()
{
    if (!FDone && !FFileName.isEmpty())
        FOutput.Undo();
}

bool TPrintFile::Keep(QString* Why)
{
    FDone = true;
    if (FFileName.isEmpty())
        return true;
    if (WholePdf(FFileName)) {
        FOutput.Clear();
        return true;
    }
    const QString cause = QFileInfo::exists(FFileName) ? CutCause(FFileName) : WriteFailureText(0);
    FOutput.Undo();
    if (Why)
        *Why = QStringLiteral("Tisk do souboru %1 se nezdařil (%2). ").arg(FFileName, cause) +
               (FEarlier ? QStringLiteral("Soubor zůstal, jak byl před tiskem.")
                         : QStringLiteral("Žádný soubor nezůstal zapsán."));
    return false;
}
