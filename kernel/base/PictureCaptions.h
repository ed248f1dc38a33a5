#pragma once
// The names of the picture types as the user reads them ("Png obrázek"),
// for the labels of pictures shown and the format lists of the web maps.
#include "kernel/base/PictureTypes.h"

QString ImagePictureCaption(TImagePictureType Type);
