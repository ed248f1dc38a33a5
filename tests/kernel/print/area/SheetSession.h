#pragma once
// The application's session "applic" of the embedded engine with its
// configuration database "cfg" in a folder of the test: where the sheet
// table of the print-area mode lives.
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaSession.h"

#include <QString>

namespace karbo::test {

// False when the session or the database cannot be made.
inline bool AddSheetSession(TidaManager& Ida, const QString& Folder)
{
    TidaNexusSession::RegisterDriver();
    TidaSessionConfig cfg;
    cfg.Name = QStringLiteral("applic");
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalServer;
    if (!Ida.SessionAdd(cfg))
        return false;
    const IidaSessionPtr session = Ida.SessionOpen(cfg.Name);
    if (!session || !session->DatabaseCreate(QStringLiteral("cfg"), {Folder}))
        return false;
    Ida.SetDefaultSession(cfg.Name);
    return true;
}

} // namespace karbo::test
