#pragma once
// Maker notes: the camera maker's own directory inside the EXIF data.
#include "kernel/documents/metadata/ExifReader.h"

// Decodes Note (found at NoteOffset from the TIFF header) by the make in
// Info into maker-note entries (TID 1) and the lines of msTraceStr; false
// for a make without a table. Nothing is read from outside the note.
bool ReadMakerNote(TImageInfo& Info, const QByteArray& Note, uint32_t NoteOffset);
// The maker note of TIFF-structured data: its bytes, offset, type and count.
bool FindMakerNote(const QByteArray& Tiff, QByteArray& Note, uint32_t& NoteOffset, uint16_t& Format, uint32_t& Count);
