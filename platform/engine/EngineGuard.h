#pragma once
// Internal to the engine layer: runs a piece of work and turns what it raises
// into the result code of the call, keeping the text for LastEngineMessage().
#include "platform/engine/EngineTypes.h"

void SetLastEngineMessage(const QString& text);
// The column that numbers the records of every data table.
extern const QString EngineRidColumn;

template <typename F>
TnxResult EngineGuarded(F&& f)
{
    try {
        f();
        return nxOK;
    } catch (const EEngineError& e) {
        SetLastEngineMessage(e.Message());
        return e.Code();
    } catch (const Exception& e) {
        SetLastEngineMessage(e.Message());
        return nxeGeneral;
    } catch (const std::exception& e) {
        SetLastEngineMessage(QString::fromUtf8(e.what()));
        return nxeGeneral;
    }
}
