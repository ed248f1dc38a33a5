#pragma once
// The picture types of the system: file extensions, file-dialog masks and
// entries and MIME types, used by every picture import, export and dialog.
#include "kernel/base/Set.h"

#include <QString>

enum TImagePictureType { itUnknown, itBmp, itPng, itGif, itJpeg, itTiff, itWmf, itEmf, itExif, itIcon };
constexpr int ImagePictureTypeCount = itIcon + 1;

// Stored and passed as a 16-bit mask, bit n for type n.
using TImagePictureTypes = TSet<TImagePictureType, 16>;

QString ImagePictureExt(TImagePictureType Type);        // ".png"
QString ImagePictureMask(TImagePictureType Type);       // "*.png"
QString ImagePictureDlgEntry(TImagePictureType Type);   // "Portable network graphic (*.png)|*.png|"
QString ImagePictureMime(TImagePictureType Type);       // "image/png"

// The type with this extension, compared without regard to case; itUnknown when none.
TImagePictureType GetImagePictureTypeByExt(const QString& Ext);
// A file-dialog filter ("description|masks|" entries) of the types, optionally
// led by an entry of all of them and closed by an entry of all files.
QString GetImagePictureFilter(TImagePictureTypes Types, bool AllPictures, bool AllFiles);
// The 1-based number of the first complete filter entry whose text contains
// Ext; -1 when none.
int GetPictureFilterIndex(const QString& Filter, const QString& Ext);
// The type with exactly this MIME type; itUnknown when none.
TImagePictureType GetImagePictureTypeByMime(const QString& Mime);
bool IsImagePictureMime(const QString& Mime);
