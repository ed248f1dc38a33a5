/*
 * Pins the tables behind TImagePictureType: extension, MIME type and the file-dialog filter text,
 * a run of "description|masks|" entries. GetImagePictureFilter builds that text from a set of
 * types, and GetPictureFilterIndex searches it for an entry by a piece of text.
 */
#include "kernel/base/PictureTypes.h"

#include <gtest/gtest.h>

namespace picturetypestest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(PictureTypes, ByExtensionIgnoresCase)
{
    // One extension stands for each type here: .jpeg gives itUnknown although the JPEG filter
    // entry lists *.jpeg.
    struct Case
    {
        const char* ext;
        TImagePictureType type;
    } cases[] = {{".PNG", itPng}, {".png", itPng}, {".jpeg", itUnknown}, {".jpg", itJpeg}, {".Tif", itTiff},
                 {".tiff", itUnknown}, {".ico", itIcon}, {".exif", itExif}, {"", itUnknown}, {".*", itUnknown}};
    for (const Case& c : cases)
        EXPECT_EQ(GetImagePictureTypeByExt(u(c.ext)), c.type) << c.ext;
}

TEST(PictureTypes, ByMimeIsExact)
{
    // Listed in the order of the enum, since the loop casts the index to the type; a new type
    // needs its text at the same place.
    const char* mimes[] = {"image/unknown", "image/bmp", "image/png", "image/gif", "image/jpeg",
                           "image/tiff", "image/wmf", "image/emf", "image/exif", "image/icon"};
    for (int i = 0; i < ImagePictureTypeCount; ++i) {
        const auto t = static_cast<TImagePictureType>(i);
        EXPECT_EQ(ImagePictureMime(t), u(mimes[i]));
        EXPECT_EQ(GetImagePictureTypeByMime(u(mimes[i])), t);
        EXPECT_TRUE(IsImagePictureMime(u(mimes[i])));
    }
    EXPECT_EQ(GetImagePictureTypeByMime(u("IMAGE/PNG")), itUnknown);
    EXPECT_FALSE(IsImagePictureMime(u("image/PNG")));
    EXPECT_FALSE(IsImagePictureMime(u("image/webp")));
}

TEST(PictureTypes, FilterWithBothExtras)
{
    EXPECT_EQ(GetImagePictureFilter({itBmp, itPng}, true, true),
              u("Všechny obrázky (*.bmp;*.png)|*.bmp;*.png|Bitmaps (*.bmp)|*.bmp|"
                "Portable network graphic (*.png)|*.png|Všechny soubory (*.*)|*.*|"));
    // Entries follow the enum, not the order given: itBmp comes before itJpeg.
    EXPECT_EQ(GetImagePictureFilter({itJpeg, itBmp}, false, false),
              u("Bitmaps (*.bmp)|*.bmp|JPEG image file (*.jpg;*.jpeg;*.jpe;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jfif|"));
    // The all-pictures entry names the masks from itBmp on only.
    EXPECT_EQ(GetImagePictureFilter({itUnknown}, true, false), u("Všechny obrázky ()||Unknown| *.*|"));
    // Each type is the bit of its number: itBmp is 1 and itIcon 9, so 0x0002 + 0x0200.
    EXPECT_EQ(TImagePictureTypes({itBmp, itIcon}).ToMask(), 0x0202u);
}

TEST(PictureTypes, FilterIndex)
{
    const QString filter = GetImagePictureFilter({itBmp, itPng, itGif}, true, true);
    EXPECT_EQ(GetPictureFilterIndex(filter, u("*.bmp")), 1);   // the all-pictures entry holds every mask
    // Entries count from 1, and case matters: the PNG entry at 3 says "graphic", so the search
    // goes on to the GIF entry at 4.
    EXPECT_EQ(GetPictureFilterIndex(filter, u("Graphic")), 4);
    EXPECT_EQ(GetPictureFilterIndex(filter, u("soubory")), 5);
    EXPECT_EQ(GetPictureFilterIndex(filter, u(".tif")), -1);
    // A last entry without its closing bar is not examined.
    EXPECT_EQ(GetPictureFilterIndex(u("Bitmaps|*.bmp|Png|*.png"), u("*.png")), -1);
    EXPECT_EQ(GetPictureFilterIndex(u("Bitmaps|*.bmp|Png|*.png"), u("*.bmp")), 1);
}

} // namespace

} // namespace picturetypestest
