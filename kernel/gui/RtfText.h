#pragma once
// Rich text in the RTF form, as far as the program's logs need it: bold,
// italic, underline, strike-out, size, font face and colour, and any Unicode
// character through \uN escapes. The reader takes what the writer writes
// (and plain RTF of the same kinds), so a saved log opens again.
#include <QString>

class QTextDocument;

// The document as RTF 1 text (pure ASCII).
QString DocumentToRtf(const QTextDocument& Document);
// Replaces the document's content with the RTF text; false when Rtf is no
// RTF group.
bool RtfToDocument(const QString& Rtf, QTextDocument& Document);
