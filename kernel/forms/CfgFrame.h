#pragma once
// The base of every page of the configuration dialog: the section it edits,
// its place in the dialog's tree and its heading, the handler that fills it
// on first show, and the protocol its host drives (activate, load, default,
// select, validate, save, deactivate). The base does nothing but show its
// heading; pages replace the operations they need. Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"

class QLabel;

class TCfgFrame : public TxFrame, public virtual ICfgFrame
{
    Q_OBJECT

public:
    explicit TCfgFrame(QWidget* Owner = nullptr);

    // The panel across the top that shows the page's heading.
    QLabel* HeadPnl = nullptr;
    // The owner of the page's actions, for pages that need some.
    QObject* Actions = nullptr;

    QString GetSection() const override { return FSection; }
    void SetSection(const QString& Value) override { FSection = Value; }
    QString GetDescription() const override { return FDescription; }
    void SetDescription(const QString& Value) override { FDescription = Value; }
    QString GetCaption() const override { return FCaption; }
    void SetCaption(const QString& Value) override { FCaption = Value; }
    const TOnActivateCfgFrame& GetOnActivate() const { return FOnActivate; }
    void SetOnActivate(const TOnActivateCfgFrame& Value) { FOnActivate = Value; }

    // Runs the activation handler, then shows the heading.
    void Activate() override;
    void Deactivate() override {}
    void Load(const IMapCfgStoragePtr& Cfg) override { (void)Cfg; }
    void Default(const IMapCfgStoragePtr& Cfg) override { (void)Cfg; }
    void Select() override {}
    void Save(const IMapCfgStoragePtr& Cfg) override { (void)Cfg; }
    // Whether the entered values are acceptable; when not, Msg says why and
    // Focus is the control to focus. The base accepts every page.
    virtual bool Validate(QWidget*& Focus, QString& Msg)
    {
        (void)Focus;
        (void)Msg;
        return true;
    }

    // A page is deactivated before anything of it is freed.
    void DoOnDestroy() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QString FSection;
    QString FDescription;
    QString FCaption;
    TOnActivateCfgFrame FOnActivate;
};
