#include "gui/app/gui_front_end.h"

#include "data/connection.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ye::gui {

bool GuiFrontEnd::RunLogin(Connection&, SessionContext& session) {
    session.UserId = "MASTER";
    session.PrintDate = clock_.Today();
    return true;
}

void GuiFrontEnd::PrepareUserEmployees(Connection&, SessionContext&, Progress&) {}

void GuiFrontEnd::OpenParameterSetup(Connection&, SessionContext& session) {
    prompter_.Information(QStringLiteral("The IRAS parameters of %1 are incomplete.").arg(session.IncomeYearText));
}

void GuiFrontEnd::ShowMainWindow(Connection& data, SessionContext& session) {
    QDialog window;
    window.setWindowTitle("Year End Program");
    auto* form = new QFormLayout;
    form->addRow("Company", new QLabel(session.CompanyCode + "  " + session.CompanyName));
    form->addRow("Income year", new QLabel(session.IncomeYearText));
    form->addRow("Year of assessment", new QLabel(session.AssessmentYearText));
    form->addRow("Data", new QLabel(data.Description()));
    form->addRow("Temp folder", new QLabel(session.TempFolder));
    auto* status = new QStatusBar;
    status->addWidget(new QLabel("User ID :" + session.UserId));
    status->addWidget(new QLabel("Query: " + session.SelectionName));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    auto* layout = new QVBoxLayout(&window);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->addWidget(status);
    window.exec();
}

}  // namespace ye::gui
