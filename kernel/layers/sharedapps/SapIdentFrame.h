#pragma once
// The panel of the identification tool window for an object of a file of
// another application: the pages of a shared graphic object, the title of
// the application that owns its database (red when the server knows none),
// and the commands that open the other application's form of the object's
// database record (through its sharing library) and the object's documents
// in the file's document-link table. Main thread.
#include "kernel/layers/sharing/SgfIdentFrame.h"

class TSapIdentFrame : public TSgfIdentFrame
{
    Q_OBJECT

public:
    explicit TSapIdentFrame(QWidget* Owner = nullptr);

    void Update(const std::shared_ptr<IMapObject>& MapObject) override;
    // "Prohlížení databáze": the other application's form; nothing without
    // its entry on the server.
    void DbShow() override;
    // "Prohlížení dokumentace": the documents of the object, read-only.
    void DocumentsShow() override;

    // The application entry found by the last Update.
    const QString& AppEntry() const { return FAppEntry; }

    QLineEdit* AppTitileEdi = nullptr;

private:
    QString FAppEntry;
};

// Registers the class name "TSapIdentFrame": run for ltSap it puts the frame
// into the identification tool window.
void RegisterSapIdentFrameClass();
