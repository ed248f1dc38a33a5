#pragma once
// A print that goes into a PDF file (the print dialog's file printer, or the
// PDF printer offered where the machine has none) is kept only whole. Qt's
// PDF printer ends a print as done when the disk took only part of it; the
// cut file would stand under the name the user chose, in place of an
// earlier one of the name.
#include "kernel/base/OutputFiles.h"

#include <QString>

class QPrinter;

// Made before the painter begins on Printer; a print that is no file print
// passes untouched. The earlier file of the name is put aside and comes back
// unless Keep finds the new one whole.
class TPrintFile
{
public:
    explicit TPrintFile(const QPrinter& Printer);
    ~TPrintFile();
    TPrintFile(const TPrintFile&) = delete;
    TPrintFile& operator=(const TPrintFile&) = delete;

    // After the painter has ended: true when the print was no file print or
    // its file is whole; else the cut file is removed, an earlier file of the
    // name given back, and Why says so in the user's words.
    bool Keep(QString* Why);
    // The file a file print goes into; empty for a printer.
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    bool FEarlier = false;
    bool FDone = false;
    TOutputFiles FOutput;
};
