// A PDF written onto a disk without room for its last byte (files may not
// grow past it): Commit says so with the cause and an older file of the
// name stays as it was; with room again the document is whole.
#include "kernel/base/gui/PictureFiles.h"

#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace pdfpicturewritertest {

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

TEST(PdfPictureWriter, AFullDiskIsSaidAndTheOlderFileStays)
{
    karbo::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("tisk.pdf"));
    QString error;
    ASSERT_TRUE(WritePdf(path, error)) << error.toStdString();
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
        done = WritePdf(path, error);
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(error, QStringLiteral("disk je plný"));
    EXPECT_EQ(Bytes(path), QByteArray("older"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tisk.pdf")});
    ASSERT_TRUE(WritePdf(path, error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), whole);
}

} // namespace pdfpicturewritertest
