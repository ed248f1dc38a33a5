// The metadata details dialog offscreen: a photo's entries listed by caption
// in the Czech collation, equal captions side by side, and nothing for a
// picture without EXIF.
#include "../ExifFixtures.h"

#include "kernel/base/AnsiText.h"
#include "kernel/documents/metadata/ImageMetadata.h"
#include "kernel/documents/metadata/gui/FrmExif.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace frmexiftest {

namespace {

using namespace exiffixtures;

QString u(const char* s) { return QString::fromUtf8(s); }

// Tag 0x010F stands in the first list twice, as "Canon" and as "Nikon". The first test relies on
// this to have two entries with one caption.
QByteArray Photo()
{
    const TTiffWriter w(false);
    return Jpeg({App1(w.Tiff({w.Ascii(0x010F, "Canon"), w.Ascii(0x0110, "EOS"), w.Ascii(0x010F, "Nikon"), w.Ascii(0x0132, "2024:06:01 12:30:15")},
                             {w.Rational(0x829D, 28, 10), w.Ascii(0x9003, "2024:05:31 08:00:01"),
                              w.Short(0xA217, 2), w.Undefined(0xA300, QByteArray(1, '\3'))},
                             {w.Ascii(0x01, "N"), w.Rationals(0x02, {{50, 1}, {5, 1}, {1234, 100}})}))});
}

QList<QPair<QString, QString>> Shown(tImgMetaData& Meta)
{
    QList<QPair<QString, QString>> rows;
    QString title;
    // Execute returns only once the dialog is closed, so the timer is set beforehand and fires
    // inside the dialog's own event loop. Title and rows are copied into locals before the click
    // that closes the form.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TfrmExif*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "no details dialog";
            return;
        }
        title = form->windowTitle();
        rows = form->Rows();
        form->sbtClose->click();
    });
    TfrmExif::Execute(Meta);
    EXPECT_EQ(title, u("Podrobnosti"));
    return rows;
}

TEST(FrmExif, APhotosEntriesAreListedByCaptionWithEqualCaptionsSideBySide)
{
    tImgMetaData meta;
    ASSERT_TRUE(meta.ReadFromStream(itJpeg, NewMemoryIStream(Photo())));
    ASSERT_TRUE(meta.ExifObj);
    const auto rows = Shown(meta);
    ASSERT_EQ(rows.size(), meta.ExifObj->TagCount());
    QStringList captions;
    for (const auto& r : rows)
        captions << r.first;
    // Neighbours may compare as 0, which lets equal captions pass.
    for (qsizetype i = 0; i + 1 < captions.size(); ++i)
        EXPECT_LE(AnsiCompareText(captions[i], captions[i + 1]), 0) << captions[i].toStdString();
    // Every entry of the list is shown with its value.
    for (int i = 0; i < meta.ExifObj->TagCount(); ++i) {
        const TTagEntry e = meta.ExifObj->GetTagElement(i);
        EXPECT_TRUE(rows.contains(qMakePair(e.Desc, e.Data))) << e.Desc.toStdString();
    }
    // Equal captions stand next to each other.
    int pairs = 0;
    // A caption met again at j must also stand at j - 1. With A, B, A the pair i = 0, j = 2 finds
    // B between them and fails.
    for (qsizetype i = 0; i < captions.size(); ++i) {
        for (qsizetype j = i + 2; j < captions.size(); ++j) {
            if (captions[i] == captions[j]) {
                EXPECT_EQ(captions[j - 1], captions[i]);
            }
        }
        if (i + 1 < captions.size() && captions[i] == captions[i + 1])
            ++pairs;
    }
    // At least one equal pair must exist, or the neighbour check above would pass without having
    // compared anything.
    EXPECT_GE(pairs, 1) << captions.join(u("|")).toStdString();
}

TEST(FrmExif, APictureWithoutExifListsNothing)
{
    tImgMetaData meta;
    // The read answers false for a JPEG without EXIF, yet the dialog must still open on the same
    // object: Shown also expects its title.
    EXPECT_FALSE(meta.ReadFromStream(itJpeg, NewMemoryIStream(QtJpeg())));
    EXPECT_TRUE(Shown(meta).isEmpty());
}

} // namespace

} // namespace frmexiftest
