#pragma once
// What the map base's dialogs show and ask, answered without a person: the
// messages kept in order, questions answered from a queue (No when it is
// empty), modal dialogs run through a handler, input dialogs filled, and a
// second application-server client of the same stores.
#include "MapBaseFixture.h"

#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace mapbasetest {

class TAnswers
{
public:
    TAnswers()
        : FScope([this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                        bool& Checked) {
              Texts << Msg;
              if (Kind != dtQST && Kind != dtTSQ)
                  return true;
              const bool yes = !Yes.isEmpty() && Yes.takeFirst();
              Checked = yes;
              return yes;
          })
    {
    }
    QStringList Texts;
    QList<bool> Yes;

private:
    TMessagePresenterScope FScope;
};

// Runs every modal dialog through Handler (its answer is the modal
// result) while the object lives.
class TModalAnswer
{
public:
    explicit TModalAnswer(std::function<int(QDialog&)> Handler) : FPrevious(TAplikRes::ExecDialog)
    {
        TAplikRes::ExecDialog = [Handler](QDialog& D) {
            D.show();
            QCoreApplication::processEvents();
            const int result = Handler(D);
            D.hide();
            return result;
        };
    }
    ~TModalAnswer() { TAplikRes::ExecDialog = FPrevious; }

private:
    std::function<int(QDialog&)> FPrevious;
};

// The next input dialogs, one answer each: the texts of its rows, confirmed
// (or cancelled when Confirm is false); the titles are kept.
class TInputAnswers
{
public:
    struct TAnswer
    {
        QStringList Texts;
        bool Confirm = true;
    };
    explicit TInputAnswers(QList<TAnswer> Answers) : FAnswers(std::move(Answers))
    {
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            Titles << d.windowTitle();
            const TAnswer a = FAnswers.isEmpty() ? TAnswer{{}, false} : FAnswers.takeFirst();
            for (int i = 0; i < a.Texts.size() && i < d.RowCount(); ++i) {
                if (auto* e = qobject_cast<QLineEdit*>(d.RowControl(i)))
                    e->setText(a.Texts[i]);
                else if (auto* e2 = d.RowControl(i)->findChild<QLineEdit*>())
                    e2->setText(a.Texts[i]);
            }
            QTest::mouseClick(a.Confirm ? d.OkBtn() : d.CancelBtn(), Qt::LeftButton);
        };
    }
    ~TInputAnswers() { TInputEditDlg::OnShownForTest = nullptr; }
    QStringList Titles;

private:
    QList<TAnswer> FAnswers;
};

// A progress display that interrupts the run after Steps increments.
class TInterruptingProgress : public TProgressPresenter
{
public:
    explicit TInterruptingProgress(int Steps) : FSteps(Steps) {}
    std::unique_ptr<IProgressDialog> CreateDialog() override
    {
        class TDialog : public IProgressDialog
        {
        public:
            explicit TDialog(int& Left) : FLeft(Left) {}
            void ProgressInit(TProgressMode, int, const QString&, const QString&) override {}
            void ProgressDone() override {}
            void ProgressMessage(const QString& Text) override { Lines << Text; }
            bool ProgressMessagesExists() const override { return !Lines.isEmpty(); }
            void ProgressMessagesClear() override { Lines.clear(); }
            void ProgressIncrement(int) override
            {
                if (--FLeft == 0)
                    ::ProgressInterrupt();
            }
            void ProgressSetTo(int) override {}
            void ProgressUpdate() override {}
            QStringList Lines;

        private:
            int& FLeft;
        };
        return std::make_unique<TDialog>(FSteps);
    }

private:
    int FSteps;
};

// Another client of the same server and stores, logged in as user8.
class TSecondClient
{
public:
    explicit TSecondClient(TWorld& World)
    {
        Ida = std::make_shared<TidaManager>();
        Asc = std::make_shared<TStandInAsc>(Ida, World.Server);
        QString message;
        Connected = Asc->Connect(apMap, QStringLiteral("applic"), QString(), QStringLiteral("<dll>"), 0,
                                 World.App.AppName, World.App.AppName, QStringLiteral("10.0.0.2"), message);
        uint32_t id = 0;
        TMsgType type = mtSec;
        bool change = false;
        if (Connected)
            Asc->Login(u("user8"), u("pwd"), QString(), id, type, message, change);
        if (Connected)
            Asc->SetReceiveMessage(mtUpdateDigInfo, [this](uint32_t, const QString&) { ++Updates; });
    }
    ~TSecondClient()
    {
        if (Connected)
            Asc->SetReceiveMessage(mtUpdateDigInfo, nullptr);
        Asc->Disconnect();
    }
    // A table of the configuration database opened by this client.
    std::shared_ptr<TIdaFile> OpenCfgTable(const QString& Table, const TidaFields& Fields,
                                           const TidaIndices& Indices, const TidaTableInfo& Info,
                                           const QString& Database)
    {
        TIdaError error;
        return TIdaFile::Open<TIdaFile>(Ida->GetSession(QStringLiteral("applic")), Database, Table, QString(), Fields,
                                        Indices, Info, IdaTableChecks(), error);
    }

    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TStandInAsc> Asc;
    bool Connected = false;
    int Updates = 0;
};

} // namespace mapbasetest
