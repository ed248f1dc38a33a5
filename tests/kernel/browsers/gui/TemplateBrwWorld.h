#pragma once
// The template world of the template browser's tests, set up where the
// grid's headers are not included (the registry's headers declare values of
// the same names): the real template manager over the engine's store files,
// the registry with the stand-in client and system administration (user 5,
// "user5", logged in).
#include "kernel/base/TemplateIntf.h"

#include <memory>

class TemplateBrwWorld
{
public:
    TemplateBrwWorld();
    ~TemplateBrwWorld();
    TemplateBrwWorld(const TemplateBrwWorld&) = delete;
    TemplateBrwWorld& operator=(const TemplateBrwWorld&) = delete;

    ITemplateMgrPtr Templates() const;
    // Writes a row of another user into the common table itself.
    bool WriteUserRow(TTemplateMode Mode, const QString& Group, uint32_t User, const QString& Name,
                      const QString& Data);
    int CommonTableRows() const;
    // Takes the logged-in user's right of that mode and access away.
    void Deny(TTemplateMode Mode, TTemplateAccess Access);

private:
    struct TData;
    std::unique_ptr<TData> D;
};
