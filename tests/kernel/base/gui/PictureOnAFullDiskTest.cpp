// A map picture written onto a disk without room for its last byte (files
// may not grow past it), as a PDF and as a raster file: the writer says so
// with the cause and an older file of the name stays as it was; with room
// again the file is whole.
#include "kernel/base/gui/PictureFiles.h"

#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <ostream>

namespace pictureonafulldisktest {

namespace {

QByteArray Bytes(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Two pages of a picture into Path; Commit's answer, its error in Error.
bool WritePdf(const QString& Path, QString& Error)
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    TPdfPictureWriter pdf(Path, picture.size());
    if (!pdf.Open(Error))
        return false;
    pdf.AddPage(picture);
    pdf.AddPage(picture);
    return pdf.Commit(Error);
}

} // namespace

// Writes the picture into Path; its answer, the error in Error.
using TWrite = bool (*)(const QString& Path, QString& Error);

bool WritePng(const QString& Path, QString& Error)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return SaveMapPicture(picture, Path, 90, Error) == mpsSaved;
}

struct TPictureCase
{
    const char* Name;
    const char* File;
    TWrite Write;
};
void PrintTo(const TPictureCase& c, std::ostream* os) { *os << c.Name; }

class PictureOnAFullDisk : public testing::TestWithParam<TPictureCase>
{
};

TEST_P(PictureOnAFullDisk, IsSaidAndTheOlderFileStays)
{
    karbo::test::TempDir dir;
    const QString path = dir.file(QString::fromLatin1(GetParam().File));
    const TWrite write = GetParam().Write;
    QString error;
    ASSERT_TRUE(write(path, error)) << error.toStdString();
    const qint64 whole = QFileInfo(path).size();
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly | QIODevice::Truncate));
        older.write("older");
    }
    bool done = true;
    {
        karbo::test::TFileSizeLimit full{rlim_t(whole - 1)};
        ASSERT_TRUE(full.Set());
        done = write(path, error);
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(error, QStringLiteral("disk je plný"));
    EXPECT_EQ(Bytes(path), QByteArray("older"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    ASSERT_TRUE(write(path, error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), whole);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureOnAFullDisk,
                         testing::Values(TPictureCase{"Pdf", "tisk.pdf", WritePdf},
                                         TPictureCase{"Png", "mapa.png", WritePng}),
                         [](const testing::TestParamInfo<TPictureCase>& I) { return std::string(I.param.Name); });

} // namespace pictureonafulldisktest
