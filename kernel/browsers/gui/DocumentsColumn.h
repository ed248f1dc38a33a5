#pragma once
// The documents column of a browser: the count of a row's documents, and
// the picture that marks the rows that have some.
#include "kernel/ida/gui/IdaBrowser.h"

// The picture of a row with documents in the program's shared strip.
inline constexpr int DocumentsColumnImage = 137;

// The documents count of the record in the browser's last documents
// column; 0 without one.
int RowDocuments(TidaBrowser& Browser, const void* Record);
// The picture of the node's cell in Column: for a documents column the
// picture when the count is above 0, else none; other columns keep ImageIndex.
void DocumentsPicture(TidaBrowser& Browser, PVirtualNode Node, int Column, int& ImageIndex);
// Shows the picture in every documents column of the rows whose count is
// above 0; the other columns keep theirs.
void ShowDocumentsPictures(TidaBrowser& Browser);
