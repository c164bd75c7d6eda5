#pragma once
// "IR8S FORM" ("Modify IR8S "): an employee's monthly IR8S rows of the year and his CPF refund
// rows, generated from the payroll and edited by hand.

#include "app/session.h"
#include "ir8a/ir8s.h"
#include "util/prompter.h"

#include <QDialog>

class QComboBox;
class QTableWidget;

namespace ye::gui {

class TFormIr8s : public QDialog {
    Q_OBJECT
public:
    TFormIr8s(Connection& c, const SessionContext& session, Prompter& prompter,
              QWidget* parent = nullptr);

    void ShowEmployee(const QString& empNo);
    void Generate();
    bool SaveIr8s();
    void DeleteIr8s();
    void InsertRefund();
    bool SaveRefunds();
    void DeleteRefund();
    void DeleteAllRefunds();

    QComboBox* Employees() const { return employees_; }
    QTableWidget* Ir8sGrid() const { return ir8s_; }
    QTableWidget* RefundGrid() const { return refunds_; }

private:
    std::vector<ir8a::Ir8sMonth> Ir8sRows(QString* error) const;
    std::vector<ir8a::RefundRow> RefundRows(QString* error) const;
    void FillIr8s(const std::vector<ir8a::Ir8sMonth>& months);
    void FillRefunds(const std::vector<ir8a::RefundRow>& rows);

    Connection& c_;
    const SessionContext& session_;
    Prompter& prompter_;
    QComboBox* employees_;
    QTableWidget* ir8s_;
    QTableWidget* refunds_;
    QString empNo_;
};

}  // namespace ye::gui
