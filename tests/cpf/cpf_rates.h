#pragma once
// Rate rows for the CPF tests, holding the published contribution rates from 1 January 2014
// for private sector employees (citizens and permanent residents from the third year) and the
// graduated rates of permanent residents in their first and second year.
//
// Bands: TW up to $50 nothing (band 0); above $50 to $500 the employer rate on TW (band 1);
// above $500 to $750 the employer rate on TW plus the employee phase-in part
// factor x (TW - 500) (band 2); above $750 the full rates (band 3).

#include "cpf/cpf_rules.h"

namespace ye::cpf::test {

struct PublishedRate {
    const char* Key;
    const char* AgeType;
    double AgeFrom;
    double AgeTo;
    double Employer;  // % of TW
    double Employee;  // % of TW from $750
    double PhaseIn;   // employee factor on (TW - 500) between $500 and $750
};

// Citizens ("S") by age band, and permanent residents in their first, second and third year
// (aged 50 and below).
inline const PublishedRate PublishedRates2014[] = {
    {"S", "1", 0, 50, 16, 20, 0.6},        {"S", "2", 50.01, 55, 14, 18.5, 0.555},
    {"S", "3", 55.01, 60, 10.5, 13, 0.39}, {"S", "4", 60.01, 65, 7, 7.5, 0.225},
    {"S", "5", 65.01, 0, 6.5, 5, 0.15},    {"PR1", "1", 0, 50, 4, 5, 0.15},
    {"PR2", "1", 0, 50, 9, 15, 0.45},      {"PR3", "1", 0, 50, 16, 20, 0.6},
};

inline RateRow MakeRateRow(const PublishedRate& p, const QString& year) {
    RateRow r;
    r.Year = year;
    r.Category = QString::fromLatin1(p.Key);
    r.AgeType = QString::fromLatin1(p.AgeType);
    r.AgeFrom = p.AgeFrom;
    r.AgeTo = p.AgeTo;
    r.SalaryTo[0] = Money::Dollars(50);
    r.SalaryTo[1] = Money::Dollars(500);
    r.SalaryTo[2] = Money::Dollars(750);
    r.SalaryTo[3] = Money::Dollars(9999999);
    r.SalaryTo[4] = Money::Dollars(9999999);
    r.Er[0] = r.Er[1] = r.Er[2] = p.Employer;
    r.Ee[1] = p.PhaseIn;
    r.MinusEe[1] = Money::Dollars(500);
    r.Ee[2] = p.Employee;
    r.S5ErOw = p.Employer;
    r.S5AwEe = p.Employee;
    r.S5MaxWageEe = Money::Dollars(1000);
    return r;
}

}  // namespace ye::cpf::test
