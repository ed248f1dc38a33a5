// A print into a PDF file on a disk that takes only part of it (files may not
// grow past a size): Qt's printer ends such a print as done. The print's file
// is kept only whole; a cut one is removed, an earlier file of the name comes
// back, and the user is told with the cause. With room the file is whole.
#include "kernel/controls/PrintFile.h"

#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <ostream>

namespace printfiletest {

namespace {

QByteArray Bytes(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Three pages of a picture that does not pack small, as the map window's
// print and the report's pages give the printer.
void PrintPages(QPrinter& Printer)
{
    QImage picture(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * y) & 255, (x ^ y) & 255, (x + 7 * y) & 255));
    QPainter painter(&Printer);
    ASSERT_TRUE(painter.isActive());
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            Printer.newPage();
        painter.drawImage(QRect(0, 0, 2000, 1400), picture);
    }
}

// The print into Path, its file kept or not: Keep's answer, Why its text.
bool PrintInto(const QString& Path, QString& Why)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path);
    TPrintFile file(printer);
    PrintPages(printer);
    return file.Keep(&Why);
}

bool WholePdf(const QString& Path)
{
    const QByteArray bytes = Bytes(Path);
    return bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF");
}

} // namespace

struct TCutCase
{
    const char* name;
    bool Earlier;
    const char* Said;
};
void PrintTo(const TCutCase& c, std::ostream* os) { *os << c.name; }

class CutPrint : public testing::TestWithParam<TCutCase>
{
};

TEST_P(CutPrint, IsSaidWithItsCauseLeavesNoCutFileAndWithRoomIsWhole)
{
    karbo::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("tisk.pdf"));
    QString why;
    ASSERT_TRUE(PrintInto(path, why)) << why.toStdString();
    const qint64 whole = QFileInfo(path).size();
    ASSERT_TRUE(WholePdf(path));
    QFile::remove(path);
    if (GetParam().Earlier) {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    bool kept = true;
    {
        karbo::test::TFileSizeLimit full{rlim_t(whole / 2)};
        ASSERT_TRUE(full.Set());
        kept = PrintInto(path, why);
    }
    EXPECT_FALSE(kept);
    EXPECT_EQ(why, QStringLiteral("Tisk do souboru %1 se nezdařil (disk je plný). ").arg(path) +
                       QString::fromUtf8(GetParam().Said));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (GetParam().Earlier) {
        EXPECT_EQ(Bytes(path), QByteArray("older"));
        EXPECT_EQ(left, QStringList{QStringLiteral("tisk.pdf")});
    } else {
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    }
    // With room again the print goes in whole, over the earlier file too.
    ASSERT_TRUE(PrintInto(path, why)) << why.toStdString();
    EXPECT_TRUE(WholePdf(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tisk.pdf")});
}

INSTANTIATE_TEST_SUITE_P(Files, CutPrint,
                         testing::Values(TCutCase{"New", false, "Žádný soubor nezůstal zapsán."},
                                         TCutCase{"OverAnEarlier", true, "Soubor zůstal, jak byl před tiskem."}),
                         karbo::test::CaseName());

// A print broken off before its painter ended (a page that failed to draw)
// gives the earlier file of the name back.
TEST(PrintFile, APrintBrokenOffGivesTheEarlierFileBack)
{
    karbo::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("tisk.pdf"));
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        TPrintFile file(printer);
        QPainter painter(&printer);
        ASSERT_TRUE(painter.isActive());
        painter.drawLine(0, 0, 100, 100);
        printer.abort();
    }
    EXPECT_EQ(Bytes(path), QByteArray("older"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tisk.pdf")});
}

} // namespace printfiletest
