#pragma once
// The display form of a stored value by its browser column: the value hooks
// of table wrappers call DecodeWizardValue for the columns they do not
// answer themselves. The decoding asks services of many subsystems above
// the database layer (code books, companies, users, layers), so it installs
// itself here at start-up; until one is installed values stay as stored.
#include "kernel/base/IdaDefs.h"

#include <QVariant>
#include <cstdint>
#include <functional>

using TWizardDecodeProc = std::function<void(const TWizardField& Field, QVariant& Value)>;

// Replaces Value by its display form for Field (or leaves it).
void DecodeWizardValue(const TWizardField& Field, QVariant& Value);
// Installs the decoding; an empty one leaves values as stored. Returns the
// one it replaces.
TWizardDecodeProc SetWizardDecoder(TWizardDecodeProc Proc);

// The decoding's word on a column's display form: a stamp, other than 0,
// while the form follows from the value alone, changing whenever the
// decoding may show a value otherwise (a code book read anew); 0 when it
// asks the world (users, layers, companies) at every value.
// A plain function: it is asked at every field of every record archived.
using TWizardStampProc = uint64_t (*)(const TWizardField& Field);
// The stamp of Field's display form (TidaShownByValue's sense). Without a
// decoding values stay as stored, which is a form of the value alone; a
// decoding without a stamp installed gives 0.
uint64_t WizardShownStamp(const TWizardField& Field);
// Installs the stamp of the installed decoding; SetWizardDecoder forgets it.
void SetWizardShownStamp(TWizardStampProc Proc);

// A run over many records of a list in a row (an export), open on the
// calling thread while the object lives: the values that a table computes
// for each record from elsewhere (the locks of its records, decoded texts)
// may then be read once for the run or for a block of its records rather
// than once for every record. The block changes each time the run reads the
// next records from the store, so that what others changed meanwhile shows
// from there on.
class TRowsRun
{
public:
    TRowsRun();
    ~TRowsRun();
    TRowsRun(const TRowsRun&) = delete;
    TRowsRun& operator=(const TRowsRun&) = delete;
    // The run reads the next block of records.
    void NextBlock();

private:
    uint64_t FOuterRun, FOuterBlock;
};
// The run and the block open on the calling thread: numbers that no other
// run or block had; 0 outside a run.
uint64_t RowsRunNumber();
uint64_t RowsRunBlock();
