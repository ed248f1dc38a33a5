/*
 * Forwards the world's calls to the template manager and the rights held in a private struct.
 * Writing a user's row and counting rows bypass the manager's own methods and go to its public
 * file.
 */
#include "TemplateBrwWorld.h"

#include "support/TemplateWorld.h"

struct TemplateBrwWorld::TData
{
    karbo::test::TTemplateWorld World;
};

TemplateBrwWorld::TemplateBrwWorld() : D(std::make_unique<TData>()) {}

// Defined here because the unique_ptr can delete TData only where the type is complete.
TemplateBrwWorld::~TemplateBrwWorld() = default;

ITemplateMgrPtr TemplateBrwWorld::Templates() const { return D->World.Mgr; }

bool TemplateBrwWorld::WriteUserRow(TTemplateMode Mode, const QString& Group, uint32_t User, const QString& Name,
                                    const QString& Data)
{
    return D->World.Mgr->PublicFile()->Write(Mode, Group, User, Name, Data, false);
}

int TemplateBrwWorld::CommonTableRows() const { return D->World.Mgr->PublicFile()->RecordCount(); }

void TemplateBrwWorld::Deny(TTemplateMode Mode, TTemplateAccess Access)
{
    D->World.SysAdmin->Granted->Deny(TTemplate::RightName(Mode, Access));
}
