#include "kernel/layers/grf/GrfAppInterface.h"

namespace {

TGrfAppInterfaceFactory& Factory()
{
    static TGrfAppInterfaceFactory factory;
    return factory;
}

} // namespace

bool TGrfAppInterface::GetCodeBook(int Index, TGrfAppCodeBookRec& Rec)
{
    (void)Index;
    Rec = TGrfAppCodeBookRec();
    return false;
}

QString TGrfAppInterface::CodeBookDataText(const QString& CodeBookName, const IStreamPtr& Data)
{
    (void)CodeBookName, (void)Data;
    return QString();
}

bool TGrfAppInterface::GetLevelRec(int Index, TGrfAppLevelRec& Rec)
{
    (void)Index;
    Rec = TGrfAppLevelRec();
    return false;
}

// The sections of the levels an application defines, each once, first seen
// first; a derived interface that lists levels gets this for free.
QStringList TGrfAppInterface::GetLevelSections()
{
    QStringList sections;
    TGrfAppLevelRec rec;
    for (int i = 0; i < GetLevelCount(); ++i)
        if (GetLevelRec(i, rec) && !sections.contains(rec.Section))
            sections.append(rec.Section);
    return sections;
}

bool TGrfAppInterface::PrepareAction(TDBAction Action, QString& LogText)
{
    (void)Action;
    LogText.clear();
    return true;
}

bool TGrfAppInterface::AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText)
{
    (void)Action, (void)GrfObj;
    LogText.clear();
    return true;
}

void SetGrfAppInterfaceFactory(const TGrfAppInterfaceFactory& Factory_)
{
    Factory() = Factory_;
}

IGrfLayerAppPtr NewGrfAppInterface()
{
    if (Factory())
        if (IGrfLayerAppPtr app = Factory()())
            return app;
    return std::make_shared<TGrfAppInterface>();
}
