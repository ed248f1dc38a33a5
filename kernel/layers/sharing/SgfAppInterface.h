#pragma once
// The application interface of the sharing layer: it names sharing objects
// and opens their database records (through the mask viewer) and their
// documents (through the document link browser), both run by class name.
// Main thread.
#include "kernel/layers/sharing/LayerSgfIntf.h"

#include <QVariantMap>

#include <functional>

class TSgfAppInterface : public ISgfAppInterface
{
public:
    static inline const QString MaskViewerClass = QStringLiteral("TfrmMaskViewer");
    static inline const QString NoDocumentsWarning = QStringLiteral("Jméno dokumentačního souboru není zadáno!");
    // All document types.
    static constexpr uint32_t AllDocumentTypes = 4095;

    void Activate() override {}
    bool CanDbShow(const QString& SharingName, const QString& MaskName, const QString& DatabaseName,
                   const QString& TableName, const QString& Password, const TGrfIdt& Idt) override;
    void DoDbShow(const QString& SharingName, const QString& MaskName, const std::shared_ptr<IGrfObject>& Obj,
                  const QString& Password, const QString& TableName, const QString& DatabaseName) override;
    void DocumentsShow(const QString& DatabaseName, const QString& TableName, uint32_t DocumentTypes,
                       const TGrfIdt& Idt, const QString& Password) override;
    QString ObjectName(const IMapObject& Obj) override;
    void InfoObject(const QString& TableName, const std::shared_ptr<IGrfObject>& Obj) override;
    virtual void AfterIdent(const IMapObjects& Objects) { (void)Objects; }

    // The documents of the object of the last DoDbShow: the "Documents"
    // table of its sharing (every "*" its table's name).
    void ShowDocumentsOfShown(const TGrfIdt& Idt);
    // The HTML lines of InfoObject.
    QStringList InfoLines(const QString& TableName, const std::shared_ptr<IGrfObject>& Obj);

    // Runs a piece by class name with its parameters; tests answer for the
    // mask viewer and the document browser here.
    static inline std::function<bool(const QString& ClassName, QVariantMap& Params)> RunPiece;

private:
    QString FSharingName;
    std::shared_ptr<IGrfObject> FObject;
};
