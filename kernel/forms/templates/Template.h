#pragma once
// The settings-template manager: private templates in the configuration
// database's "PrivateTemplate" under the logged-in user's number, common
// ones in the template module's "Template" under user 0, and the factory
// templates that come with the program as resources (plus those the
// application registers; they live in memory only).
//
// Created and activated by the database tools with the application server
// connected; used on the main thread.
#include "kernel/base/MapServices.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/forms/templates/TemplateFile.h"

#include <array>

class TTemplate : public ITemplateMgr
{
public:
    // The factory templates built into the program, in their order.
    static const TFactoryTemplates& BuiltInFactoryTemplates();

    void Activate() override;
    void Deactivate() override;
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;
    bool HasRight(TTemplateMode Mode, TTemplateAccess Access) override;
    bool HasRight(TTemplateMode Mode) override;
    bool Exists(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name) override;
    bool Read(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name,
              QString& TemplateData) override;
    bool Read(TTemplateMode Mode, const QString& GroupName, TTemplateCfg& Template) override;
    bool Write(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name,
               const QString& TemplateData, bool Default) override;
    bool Delete(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name) override;
    void ListNames(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, QStringList& Names) override;
    int Count(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access) override;
    QString Default(TTemplateMode Mode, const QString& GroupName) override;
    QString DefaultFactory(TTemplateMode Mode, const QString& GroupName) override;
    void RegisterTemplate(TTemplateMode Mode, const QString& GroupName, const QString& Name, const QString& ResName,
                          bool Default) override;
    QString ReadFailure() const override { return FReadFailure; }
    QString WriteFailure() const override { return FWriteFailure; }

    // For tests: the attached tables and the factory list.
    ITemplateFilePtr PrivateFile() const { return FPrivate; }
    ITemplateFilePtr PublicFile() const { return FPublic; }
    const TFactoryTemplates& FactoryTemplates() const { return FFactoryTemplate; }
    // The right's name of a mode and access ("Settings\Templates\Edit\Filter").
    static QString RightName(TTemplateMode Mode, TTemplateAccess Access);

private:
    // The table and the user number of a private or common access; a null
    // table for the factory access.
    ITemplateFilePtr File(TTemplateAccess Access, uint32_t& User) const;
    // The factory template of that mode, group and name; null when none.
    const TFactoryTemplate* FindFactory(TTemplateMode Mode, const QString& GroupName, const QString& Name) const;
    bool ReadFactory(const TFactoryTemplate& Factory, QString& TemplateData);

    ITemplateFilePtr FPrivate;
    ITemplateFilePtr FPublic;
    TFactoryTemplates FFactoryTemplate;
    QString FReadFailure;
    QString FWriteFailure;
    std::array<std::array<TRightCache, 2>, TemplateModeCount> FRightCache;
};
