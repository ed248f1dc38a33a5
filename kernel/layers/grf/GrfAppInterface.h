#pragma once
// The application interface as the graphic-file layer asks it: the levels
// and their sections that a new application file gets, whether an action
// may run and on which object, the bracket around an action and the steps
// after the application's activation. TGrfAppInterface gives the kernel's
// answers (no levels, everything allowed, nothing done); the application
// derives from it and installs its own in the layer. A new layer takes its
// first interface from a factory that the application may replace.
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfAppLevel.h"
#include "kernel/base/MapServices.h"

#include <QStringList>
#include <functional>
#include <memory>

class IGrfFile;

class IGrfLayerApp : public IGrfAppInterface
{
public:
    // The application's levels in their order are the base interface's
    // GetLevelCount and GetLevelRec.
    // The sections of the levels, each once, in the order of the levels.
    virtual QStringList GetLevelSections() = 0;
    // Whether Action may start now; false with the reason in LogText.
    virtual bool PrepareAction(TDBAction Action, QString& LogText) = 0;
    // Whether Action may work on GrfObj; false with the reason in LogText.
    virtual bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText) = 0;
    virtual void BeginAction(TDBAction Action) = 0;
    virtual void EndAction(TDBAction Action) = 0;
    // Writes the application's default link table into a new file; false
    // when the application has none.
    virtual bool SetDefaultLinkTable(IGrfFile& File) = 0;
    virtual void DoRegisterStyles() = 0;
    virtual void DoRegisterLabels() = 0;
    virtual void AfterActivateApp() = 0;
};
using IGrfLayerAppPtr = std::shared_ptr<IGrfLayerApp>;

class TGrfAppInterface : public IGrfLayerApp
{
public:
    int GetCodeBookCount() override { return 0; }
    bool GetCodeBook(int Index, TGrfAppCodeBookRec& Rec) override;
    int GetCodeBookIndex(const QString& Name) override { return (void)Name, -1; }
    QString CodeBookDataText(const QString& CodeBookName, const IStreamPtr& Data) override;

    int GetLevelCount() override { return 0; }
    bool GetLevelRec(int Index, TGrfAppLevelRec& Rec) override;
    QStringList GetLevelSections() override;
    bool PrepareAction(TDBAction Action, QString& LogText) override;
    bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override;
    void BeginAction(TDBAction Action) override { (void)Action; }
    void EndAction(TDBAction Action) override { (void)Action; }
    bool SetDefaultLinkTable(IGrfFile& File) override { return (void)File, false; }
    void DoRegisterStyles() override {}
    void DoRegisterLabels() override {}
    void AfterActivateApp() override {}
};

// Makes the interface a new graphic-file layer starts with.
using TGrfAppInterfaceFactory = std::function<IGrfLayerAppPtr()>;
// Replaces the factory; an empty one restores the kernel's.
void SetGrfAppInterfaceFactory(const TGrfAppInterfaceFactory& Factory);
IGrfLayerAppPtr NewGrfAppInterface();
