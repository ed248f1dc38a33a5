#pragma once
// What the print preview asks of the running print-area mode: the mode keeps
// the template of the print, which it may have to build anew after the
// user's print configuration or the printer changed.
#include <QString>

class IPrintAreaTemplate
{
public:
    virtual ~IPrintAreaTemplate() = default;
    // Builds the template anew from the mode's area and settings.
    virtual void RefreshTemplate() = 0;
    // The XML text of the template.
    virtual QString GetTemplate() = 0;
};
