#pragma once
// What the road and the street network's layers share in reading their
// objects: a read that logs a failure instead of passing it on, and the text
// search over one of their tables. Header only, so that the layers need not
// link the networks' forms. Main thread only.
#include "kernel/base/Log.h"
#include "kernel/layers/LayerComm.h"

#include <QString>
#include <exception>

namespace netlayer {

// Runs Body; any exception is logged as an error with Format (its %s the
// exception's text) and the answer is the empty one of Body's type.
template <class F>
auto Guarded(const QString& Format, F&& Body) -> decltype(Body())
{
    try {
        return Body();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, Format, {LayerExceptionText(e)});
    } catch (...) {
        WriteLogLineFmt(mtErr, Format, {QStringLiteral("unknown exception")});
    }
    return {};
}

// The objects of the records of File whose texts hold Text (at most Most),
// each read as a TRec and added to Objects as ObjectOf gives it, when it
// gives one.
template <class TRec, class TFile, class TObjectOf>
void AddFound(TFile& File, const QString& Text, const TWizardFields& Wizards, int Most, IMapObjects& Objects,
              TObjectOf ObjectOf)
{
    File.FindText(Text, Wizards, Most, false, [&](void* Record) {
        TRec rec;
        File.RecordToRec(Record, rec);
        if (const IGrfObjectPtr obj = ObjectOf(rec))
            Objects.Add(obj);
    });
}

} // namespace netlayer
